/*
 * Collects, in order, what child controls report to their parent, so standard-control tests can
 * compare the results with expected lists. RecordingParent overrides the command, notify, scroll,
 * control-colour and draw-item handlers. Each handler appends to a public list or counter. When
 * onNotify or onCtlColor is set, it supplies the answer that goes back to the control. The input
 * helpers build Qt mouse and key events and deliver them straight to a control's widget with
 * sendEvent, so their effect can be seen as soon as they return.
 */
#pragma once
// A parent window that records what its controls report after reflection,
// and input helpers for the standard-control tests.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Wnd.h"

// One message from a control. Reports are compared whole with ==, so a test can match a complete
// expected sequence.
struct Report {
    UINT message; // WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_VSCROLL
    int id; // control id
    UINT code; // notification or scroll code
    bool operator==(const Report&) const = default;
};

class RecordingParent : public CWnd
{
public:
    std::vector<Report> reports;
    // CTLCOLOR type of each colour request, in order of arrival.
    std::vector<UINT> ctlColorTypes;
    // Number of WM_DRAWITEM calls.
    int drawItems = 0;
    // Answers WM_NOTIFY codes through this, when set.
    std::function<LRESULT(NMHDR*)> onNotify;
    // Answers control-colour messages through this, when set.
    std::function<HBRUSH(CDC*, CWnd*, UINT)> onCtlColor;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // LOWORD holds the control id and HIWORD the notification code; returning TRUE marks the
        // command as handled.
        reports.push_back({ WM_COMMAND, LOWORD(wParam), HIWORD(wParam) });
        return TRUE;
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // NM_CUSTOMDRAW is still answered below but is not recorded, so reports hold only the
        // other notifications.
        if (header->code != NM_CUSTOMDRAW)
            reports.push_back({ WM_NOTIFY, static_cast<int>(header->idFrom), header->code });
        *result = onNotify ? onNotify(header) : 0;
        return TRUE;
    }
    void OnVScroll(UINT code, UINT, CWnd* bar) override
    {
        // A scroll message that comes without a bar window is recorded with id 0.
        reports.push_back({ WM_VSCROLL, bar != nullptr ? bar->GetDlgCtrlID() : 0, code });
    }
    void OnHScroll(UINT code, UINT, CWnd* bar) override
    {
        reports.push_back({ WM_HSCROLL, bar != nullptr ? bar->GetDlgCtrlID() : 0, code });
    }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type) override
    {
        ctlColorTypes.push_back(type);
        // Without onCtlColor, CWnd's default brush is returned.
        return onCtlColor ? onCtlColor(dc, wnd, type) : CWnd::OnCtlColor(dc, wnd, type);
    }
    void OnDrawItem(int, LPDRAWITEMSTRUCT) override { ++drawItems; }
};

inline void SendMouse(CWnd& w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* widget = w.GetWidget();
    // On release no button is held any more, so buttons is empty; for any other type, the given
    // button counts as held.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The global position is the local pos mapped through the widget, so local and global agree.
    QMouseEvent e(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

inline void Click(CWnd& w, QPoint pos)
{
    SendMouse(w, QEvent::MouseButtonPress, pos);
    SendMouse(w, QEvent::MouseButtonRelease, pos);
}

inline void TypeText(CWnd& w, const QString& text)
{
    for (const QChar c : text) {
        // Only key presses are sent, with key code 0 and the character as text; no release
        // follows.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w.GetWidget(), &press);
    }
}
