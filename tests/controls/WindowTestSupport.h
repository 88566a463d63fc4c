#pragma once
// A top-level frame for control tests that records the program's own
// notifications posted to it, and input helpers that go through Qt's events.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/Wnd.h"

struct Notice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Notice&) const = default;
};

// Records every message at or above WM_USER; paints its client area in one colour.
class NoticeFrame : public CWnd
{
public:
    std::vector<Notice> notices;
    COLORREF ground = RGB(200, 30, 30);

    // Delivers what was posted so far (no timers run) and returns the notices
    // since the last call.
    std::vector<Notice> Take()
    {
        QCoreApplication::sendPostedEvents();
        std::vector<Notice> out;
        out.swap(notices);
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER)
            notices.push_back({ message, wParam, lParam });
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(rc, ground);
    }
};

// Processes events (timers included) until done() or the time-out; returns done().
inline bool RunUntil(const std::function<bool()>& done, int timeoutMs = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Shows the frame and makes it the active window, so that focus changes are immediate.
inline void ShowActive(CWnd& frame)
{
    frame.ShowWindow(SW_SHOW);
    frame.GetWidget()->activateWindow();
    RunUntil([&] { return QApplication::activeWindow() == frame.GetWidget(); }, 500);
}

inline void Mouse(CWnd& w, QEvent::Type type, QPoint pos)
{
    QWidget* widget = w.GetWidget();
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

inline void Key(CWnd& w, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w.GetWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w.GetWidget(), &release);
}

inline void Wheel(CWnd& w, int delta)
{
    const QPoint pos(2, 2);
    QWheelEvent e(QPointF(pos), QPointF(w.GetWidget()->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.GetWidget(), &e);
}

// The pixel (x, y) of what the window shows with its children.
inline COLORREF Shown(const QImage& image, int x, int y)
{
    return FromQColor(image.pixelColor(x, y));
}
