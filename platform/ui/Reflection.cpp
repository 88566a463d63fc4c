// Control notifications at the parent and their reflection to the control
// that sent them (see Wnd.h).

#include "platform/ui/Wnd.h"

bool CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWnd* control = FromHandle(child);
    if (control == nullptr || control == this || control->m_parent != this)
        return false;
    *result = 0;
    return control->OnChildNotify(message, wParam, lParam, result) != FALSE;
}

bool CWnd::DispatchControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header == nullptr)
            return false;
        if (ReflectToChild(header->hwndFrom, message, wParam, lParam, result))
            return true;
        *result = 0;
        if (!OnNotify(wParam, lParam, result))
            *result = Default();
        return true;
    }
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (item == nullptr)
            return false;
        if (!ReflectToChild(item->hwndItem, message, wParam, lParam, result))
            OnDrawItem(static_cast<int>(wParam), item);
        *result = TRUE;
        return true;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item == nullptr)
            return false;
        CWnd* control = GetDlgItem(static_cast<int>(item->CtlID));
        if (control == nullptr || !ReflectToChild(control->GetSafeHwnd(), message, wParam, lParam, result))
            OnMeasureItem(static_cast<int>(wParam), item);
        *result = TRUE;
        return true;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        if (ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result))
            return true;
        *result = reinterpret_cast<LRESULT>(OnCtlColor(
            reinterpret_cast<CDC*>(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), message - WM_CTLCOLORMSGBOX));
        return true;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        if (ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result))
            return true;
        CWnd* bar = FromHandle(reinterpret_cast<HWND>(lParam));
        if (message == WM_HSCROLL)
            OnHScroll(LOWORD(wParam), HIWORD(wParam), bar);
        else
            OnVScroll(LOWORD(wParam), HIWORD(wParam), bar);
        *result = 0;
        return true;
    }
    default:
        return false;
    }
}

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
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

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_COMMAND:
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
    if (m_parent == nullptr) {
        LRESULT result = 0;
        OnReflectedNotify(header, &result);
        return result;
    }
    return m_parent->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}
