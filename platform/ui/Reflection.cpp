// Control notifications at the parent and their reflection to the control
// that sent them (see Wnd.h).

#include "platform/ui/Wnd.h"

// Only these messages go through DispatchControlMessage; any other message returns false and is
// handled elsewhere.
bool CWnd::IsControlMessage(UINT message)
{
    switch (message) {
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
        return true;
    default:
        return false;
    }
}

// A message is reflected only to a direct child of this window, never to the window itself. The
// result is zeroed before the child's handler runs, and the return value tells whether the child
// handled the message.
bool CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWnd* control = FromHandle(child);
    if (control == nullptr || control == this || control->m_parent != this)
        return false;
    *result = 0;
    return control->OnChildNotify(message, wParam, lParam, result) != FALSE;
}

// Each message carries its sender differently. WM_NOTIFY and WM_DRAWITEM name the sender's handle
// in their structure. MEASUREITEMSTRUCT has only the control's ID, so the control is looked up
// among this window's dialog items. Scroll and control-colour messages carry the handle in lParam.
HWND CWnd::ControlMessageSender(UINT message, WPARAM, LPARAM lParam) const
{
    switch (message) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        return header != nullptr ? header->hwndFrom : nullptr;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return item != nullptr ? item->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
        const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        const CWnd* control = item != nullptr ? GetDlgItem(static_cast<int>(item->CtlID)) : nullptr;
        return control != nullptr ? control->GetSafeHwnd() : nullptr;
    }
    default:
        return reinterpret_cast<HWND>(lParam);
    }
}

bool CWnd::DispatchControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (!IsControlMessage(message))
        return false;
    // Without a structure there is no sender to find, so these messages are left unhandled.
    if ((message == WM_NOTIFY || message == WM_DRAWITEM || message == WM_MEASUREITEM) && lParam == 0)
        return false;
    if (ReflectToChild(ControlMessageSender(message, wParam, lParam), message, wParam, lParam, result)) {
        // An item that the control drew or measured itself still answers TRUE to the sender.
        if (message == WM_DRAWITEM || message == WM_MEASUREITEM)
            *result = TRUE;
        return true;
    }
    *result = 0;
    // A notification that was not reflected goes to the mapped notify handlers, and to Default
    // when none takes it.
    if (message == WM_NOTIFY) {
        if (!OnNotify(wParam, lParam, result))
            *result = Default();
        return true;
    }
    // Message-map entries come before the virtual handlers below.
    if (DispatchMappedMessage(message, wParam, lParam, result))
        return true;
    switch (message) {
    case WM_DRAWITEM:
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return true;
    case WM_MEASUREITEM:
        OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = TRUE;
        return true;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
        return true;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
        return true;
    // Subtracting WM_CTLCOLORMSGBOX gives the CTLCOLOR_ index, because the seven Win32
    // control-colour messages are consecutive and start at WM_CTLCOLORMSGBOX.
    default: // the control-colour messages
        *result = reinterpret_cast<LRESULT>(OnCtlColor(
            reinterpret_cast<CDC*>(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), message - WM_CTLCOLORMSGBOX));
        return true;
    }
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    return DispatchMappedNotify(reinterpret_cast<NMHDR*>(lParam), result) ? TRUE : FALSE;
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT)
{
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT)
{
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CWnd*)
{
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CWnd*)
{
    Default();
}

// The control's side of reflection: it returns TRUE when it handled the message itself.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_COMMAND:
        // Only the notification code in the high word reaches the control.
        return OnReflectedCommand(HIWORD(wParam));
    case WM_NOTIFY:
        return OnReflectedNotify(reinterpret_cast<NMHDR*>(lParam), result);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HBRUSH brush = CtlColor(reinterpret_cast<CDC*>(wParam), message - WM_CTLCOLORMSGBOX);
        *result = reinterpret_cast<LRESULT>(brush);
        // A null brush counts as unhandled, so the parent's OnCtlColor then chooses the colour.
        return brush != nullptr;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        return OnReflectedScroll(message, LOWORD(wParam), HIWORD(wParam));
    default:
        return FALSE;
    }
}

BOOL CWnd::OnReflectedCommand(UINT)
{
    return FALSE;
}

BOOL CWnd::OnReflectedNotify(NMHDR*, LRESULT*)
{
    return FALSE;
}

HBRUSH CWnd::CtlColor(CDC*, UINT)
{
    return nullptr;
}

BOOL CWnd::OnReflectedScroll(UINT, UINT, UINT)
{
    return FALSE;
}

// Sends WM_COMMAND with the control ID in the low word and the code in the high word; nothing is
// sent without a parent or a handle.
void CWnd::NotifyParent(UINT code)
{
    if (m_parent != nullptr && m_hWnd != nullptr)
        m_parent->SendMessage(
            WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), static_cast<int>(code)), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CWnd::NotifyParent(NMHDR* header, UINT code)
{
    if (header == nullptr || m_hWnd == nullptr)
        return 0;
    header->hwndFrom = m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header->code = code;
    // With no parent, the control gets the notification itself, as if it had been reflected back
    // to it.
    if (m_parent == nullptr) {
        LRESULT result = 0;
        OnReflectedNotify(header, &result);
        return result;
    }
    // The control ID goes in wParam, as WM_NOTIFY expects.
    return m_parent->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}
