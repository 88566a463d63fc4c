/*
 * Turns a dialog template into real child controls and implements the keyboard rules that dialog
 * hosts share. Build keeps a copy of the template items in m_order, the factory-made windows in
 * m_windows and the template font. Find, DefaultId and the Tab walk all go through m_order, so
 * template order is also tab order. HandleDialogKey is fed from the host's PreTranslateMessage.
 * For each key message it decides whether the control keeps the key or the host consumes it as Tab
 * navigation or as a command.
 */
#include "platform/ui/DialogItems.h"

#include "platform/gdi/Diagnostics.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Wnd.h"

bool IsClass(const DialogItemTemplate& item, const char* lowerName)
{
    const std::string& name = item.className;
    size_t i = 0;
    // Walks both strings together, lowering only ASCII A-Z in the item's name. "Button" matches
    // "button", but "Buttons" fails because both strings must end at the same index.
    for (; i < name.size() && lowerName[i] != '\0'; ++i) {
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (c != lowerName[i])
            return false;
    }
    return i == name.size() && lowerName[i] == '\0';
}

namespace
{
// A push button by its template's class and the given style. Owner-drawn
// buttons are none: Enter on one presses the default button.
bool IsPushButton(const DialogItemTemplate& item, DWORD style)
{
    if (!IsClass(item, "button"))
        return false;
    const DWORD type = style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsInside(const CWnd* host, HWND hwnd)
{
    // Parents are climbed only while the window has WS_CHILD, so an owned top-level window such as
    // another dialog does not count as inside the host.
    for (CWnd* w = CWnd::FromHandle(hwnd); w != nullptr; w = (w->GetStyle() & WS_CHILD) ? w->GetParent() : nullptr)
        if (w == host)
            return true;
    return false;
}
} // namespace

bool DialogItems::Build(CWnd* host, const DialogTemplate& dialogTemplate)
{
    m_units = dialogTemplate.Units();
    m_order = dialogTemplate.items;
    m_windows.clear();
    // Deleting the old font first lets Build run again on the same object.
    m_font.DeleteObject();
    // CreatePointFont takes tenths of a point, so 8 points becomes 80.
    m_font.CreatePointFont(dialogTemplate.fontPoints * 10, dialogTemplate.fontFace);
    host->SetFont(Font(), FALSE);
    for (const DialogItemTemplate& item : m_order) {
        std::unique_ptr<CWnd> wnd = MakeControl(item.className);
        const CRect rect = m_units.ToPixels(RECT { item.x, item.y, item.x + item.cx, item.y + item.cy });
        // WS_CHILD is forced, so every item is a child of host whatever its template style says.
        if (!wnd->CreateEx(item.exStyle, item.text, item.style | WS_CHILD, rect, host, item.id)) {
            ReportError("dialog template " + std::to_string(dialogTemplate.id) + ": control " + std::to_string(item.id)
                + " of class " + item.className + " cannot be created");
            return false;
        }
        if (!(item.style & WS_VISIBLE))
            wnd->ShowWindow(SW_HIDE);
        wnd->SetFont(Font(), FALSE);
        m_windows.push_back(std::move(wnd));
    }
    return true;
}

const DialogItemTemplate* DialogItems::Find(UINT id) const
{
    for (const DialogItemTemplate& item : m_order)
        if (item.id == id)
            return &item;
    return nullptr;
}

int DialogItems::DefaultId() const
{
    // The first BUTTON item with BS_DEFPUSHBUTTON in template order wins. With none, IDOK is used
    // even when no control has that id.
    for (const DialogItemTemplate& item : m_order)
        if (IsPushButton(item, item.style) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return static_cast<int>(item.id);
    return IDOK;
}

void DialogItems::FocusNextTabStop(CWnd* host, CWnd* from, bool backwards) const
{
    std::vector<CWnd*> all;
    size_t at = 0;
    bool found = false;
    for (const DialogItemTemplate& item : m_order) {
        // Items without a live control are skipped, so positions index the live list, not the
        // template.
        if (CWnd* control = host->GetDlgItem(static_cast<int>(item.id))) {
            if (control == from) {
                at = all.size();
                found = true;
            }
            all.push_back(control);
        }
    }
    const size_t n = all.size();
    if (n == 0)
        return;
    // From no control, forwards starts at the first and backwards at the last.
    const size_t start = found ? at : (backwards ? 0 : n - 1);
    // At most n steps are taken, so the loop ends even when no control qualifies; the current
    // control itself is tried last.
    for (size_t step = 1; step <= n; ++step) {
        CWnd* c = all[backwards ? (start + n - step) % n : (start + step) % n];
        if ((c->GetStyle() & WS_TABSTOP) && c->IsWindowVisible() && c->IsWindowEnabled()) {
            c->SetFocus();
            return;
        }
    }
}

bool DialogItems::HandleDialogKey(CWnd* host, const MSG& msg) const
{
    const bool enter = msg.wParam == VK_RETURN;
    const bool escape = msg.wParam == VK_ESCAPE;
    const bool tab = msg.wParam == VK_TAB;
    // Only Enter, Escape and Tab, as key-down or WM_CHAR, are handled. Any other message, or one
    // for a window outside host, passes on untouched.
    if ((msg.message != WM_KEYDOWN && msg.message != WM_CHAR) || !(enter || escape || tab) || !IsInside(host, msg.hwnd))
        return false;
    CWnd* target = CWnd::FromHandle(msg.hwnd);
    // The host itself is not asked for a dialog code, so keys aimed at it always act as dialog
    // keys.
    const UINT code = target != nullptr && target != host ? static_cast<UINT>(target->SendMessage(WM_GETDLGCODE)) : 0;
    if ((code & DLGC_WANTALLKEYS) || (tab && (code & DLGC_WANTTAB)))
        return false;
    // The WM_CHAR of a handled key is swallowed so the control does not also get the character.
    if (msg.message == WM_CHAR)
        return true;
    if (tab) {
        FocusNextTabStop(host, target, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return true;
    }
    int id = IDCANCEL;
    if (enter) {
        const DialogItemTemplate* focused
            = target != nullptr && target != host ? Find(static_cast<UINT>(target->GetDlgCtrlID())) : nullptr;
        const bool onButton = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
            || (focused != nullptr && IsPushButton(*focused, target->GetStyle())); // the window's style now
        id = onButton ? target->GetDlgCtrlID() : DefaultId();
    }
    CWnd* button = host->GetDlgItem(id);
    // A disabled button swallows the key without a command. A missing button still gets the
    // command sent, with a null handle in lParam.
    if (button != nullptr && !button->IsWindowEnabled())
        return true;
    host->SendMessage(
        WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(button != nullptr ? button->GetSafeHwnd() : nullptr));
    return true;
}
