/*
 * Shows modal message boxes from a hidden child window. ShowMessage marks the window as showing,
 * records the box's index from the service, and blocks in AfxMessageBox. CloseMessage uses that
 * recorded index to close the box from code. PressEnter sends a key-down and key-up pair to
 * whichever widget has the focus.
 */
#include "controls/MsgBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ui/Styles.h"
#include "platform/ui/UiServices.h"

CMsgBox::CMsgBox(CWnd* parent)
{
    Create(parent);
}

BOOL CMsgBox::Create(CWnd* parent)
{
    if (m_bCreated)
        return TRUE;
    // The child gets an empty rectangle and no WS_VISIBLE, so it takes no space and is never seen.
    if (!CWnd::Create(WS_CHILD, CRect(0, 0, 0, 0), parent, kControlId, kWindowName))
        return FALSE;
    m_bCreated = TRUE;
    return TRUE;
}

void CMsgBox::ShowMessage(const std::string& text)
{
    // Failures reported while the box shows (the box's loop runs the events) add no second box.
    if (m_bShowing)
        return;
    const HWND self = GetSafeHwnd();
    if (self != nullptr)
        SetTimer(kTimerId, kTimerMs);
    m_bShowing = TRUE;
    m_nBox = UiServices().OpenMessageBoxes();
    AfxMessageBox(text, MB_OK);
    // The window may have gone while the box was open.
    if (self == nullptr || CWnd::FromHandle(self) == this) {
        m_bShowing = FALSE;
        m_nBox = -1;
    }
}

void CMsgBox::CloseMessage()
{
    if (!m_bShowing)
        return;
    UiServices().CloseMessageBox(m_nBox);
    m_bShowing = FALSE;
    m_nBox = -1;
}

void CMsgBox::OnTimer(UINT_PTR id)
{
    KillTimer(kTimerId);
    CWnd::OnTimer(id);
}

void CMsgBox::PressEnter()
{
    QPointer<QWidget> target = QApplication::focusWidget();
    if (target == nullptr)
        return;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target.data(), &down);
    // QPointer clears itself if the key-down handler deleted the widget, so the release is sent
    // only to a widget that still exists.
    if (target == nullptr)
        return;
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target.data(), &up);
}
