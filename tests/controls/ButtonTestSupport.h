#pragma once
// The Qt application of the button tests (made once, offscreen, when no other
// test made it), mouse input, and a parent window that records what its
// buttons post and report.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Wnd.h"
#include "tests/platform/ui/TestApp.h"

// The control tests' Qt application is made once for the whole program
// (ControlsTestApp.cpp); the button tests need it.
inline void EnsureQtApp()
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
}

inline void Mouse(
    CWnd& w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton, Qt::MouseButtons held = Qt::NoButton)
{
    QWidget* widget = w.GetWidget();
    QMouseEvent e(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}
inline void MoveTo(CWnd& w, QPoint pos, bool held = false)
{
    Mouse(w, QEvent::MouseMove, pos, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton);
}
inline void Press(CWnd& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(w, QEvent::MouseButtonPress, pos, button, button);
}
inline void Release(CWnd& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}
inline void Leave(CWnd& w)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.GetWidget(), &leave);
}

struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

// Records the program's own messages (WM_USER and above) and the clicks of its children.
class RecordingWnd : public CWnd
{
public:
    std::vector<Posted> posted;
    std::vector<int> clicks;
    // Called on each BN_CLICKED, before it is recorded.
    std::function<void(int id)> onClick;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER && message < WM_APP) {
            posted.push_back({ message, wParam, lParam });
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        if (HIWORD(wParam) == BN_CLICKED) {
            if (onClick)
                onClick(LOWORD(wParam));
            clicks.push_back(LOWORD(wParam));
        }
        return TRUE;
    }
};

inline COLORREF PixelOf(const QImage& image, int x, int y)
{
    return FromQColor(image.pixelColor(x, y));
}
