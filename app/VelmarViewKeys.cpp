// The surface's keyboard and focus rules: Enter and Escape commit the focused
// edit and press nothing; three Tab jumps join the surface and the
// equaliser panel; a left press commits the focused edit before the pressed
// control acts.

#include "app/VelmarView.h"

namespace
{
// The delay edit whose Tab goes to the panel's frame, and the panel's last
// gain edit, whose Tab comes back to the first strip.
constexpr int kLastDelayEdit = 2585;
constexpr int kPanelLastGainEdit = 5030;

// True when window lies inside ancestor, at any depth.
bool IsInside(const CWnd* window, const CWnd* ancestor)
{
    for (const CWnd* w = window != nullptr ? window->GetParent() : nullptr; w != nullptr; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}
} // namespace

BOOL CVelmarView::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
        // The focused edit commits as it loses the focus; the key goes on
        // without the dialog keys, so no button is pressed, nothing cancelled.
        SetFocus();
        return FALSE;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
        CWnd* focus = CWnd::GetFocus();
        CWnd* jump = nullptr;
        if (focus == &m_editDelay[kLastDelayEdit - 2580])
            jump = &m_tabPanel;
        else if (focus != nullptr && focus->GetDlgCtrlID() == kPanelLastGainEdit && focus->GetParent() != this
            && IsInside(focus, this))
            jump = &m_editLevel[0];
        else if (focus == &m_tabPanel)
            jump = PanelEntry();
        if (jump != nullptr) {
            jump->SetFocus();
            return TRUE;
        }
    }
    if (msg->message == WM_LBUTTONDOWN)
        SetFocus(); // the focused edit commits before the pressed control acts
    return CFormView::PreTranslateMessage(msg);
}
