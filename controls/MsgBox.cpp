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
    if (!CWnd::Create(WS_CHILD, CRect(0, 0, 0, 0), parent, kControlId, kWindowName))
        return FALSE;
    m_bCreated = TRUE;
    return TRUE;
}

void CMsgBox::ShowMessage(const std::string& text)
{
    if (GetSafeHwnd() != nullptr)
        SetTimer(kTimerId, kTimerMs);
    AfxMessageBox(text, MB_OK);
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
    if (target == nullptr)
        return;
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target.data(), &up);
}
