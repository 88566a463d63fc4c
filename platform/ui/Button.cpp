/*
 * Builds a Qt button for the window's BS_ type: a check box, a radio button, a group box, or a
 * push button for every other type. Qt's own check toggling is replaced by a callback, so check
 * changes go only through NextCheckState, where the style decides. The Qt clicked signal reaches
 * Clicked, which reports BN_CLICKED. BM_ messages map onto GetCheck, SetCheck, GetState, SetState
 * and Click. Owner-drawn buttons build a DRAWITEMSTRUCT that goes to the parent, which reflects it
 * back through OnChildNotify to DrawItem. Check boxes and radio buttons read their state from the
 * Qt widget; other types keep it in m_check.
 */
#include "platform/ui/Button.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/ui/ControlColor.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/WindowDC.h"

namespace
{
// Qt buttons whose check changes are decided by the window.
template <class Base> class DecidedCheck : public Base
{
public:
    using Base::Base;
    // Runs in place of Qt's toggle; when it is empty a click leaves the check unchanged.
    std::function<void()> next;

protected:
    // Qt calls this when a click would change the check; without a base call, Qt never changes the
    // check itself.
    void nextCheckState() override
    {
        if (next)
            next();
    }
};

// The manual and automatic types share QCheckBox and differ only in NextCheckState.
bool IsCheckBoxType(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsRadioType(DWORD type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

Qt::CheckState ToQt(int check)
{
    // Any value other than checked or indeterminate becomes Unchecked.
    return check == BST_CHECKED ? Qt::Checked : check == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked;
}
} // namespace

QWidget* CButton::CreateHost(QWidget* parent, bool)
{
    const DWORD type = GetStyle() & BS_TYPEMASK;
    const QString text = QString::fromStdString(GetWindowText());
    if (IsCheckBoxType(type)) {
        auto* w = new HostWidget<DecidedCheck<QCheckBox>>(this, true, text, parent);
        w->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        // The window object is looked up from the widget at call time rather than captured, so a
        // member that takes over the window gets the call.
        w->next = [w] { // the widget's window object now, a bound member after SubclassWindow
            if (auto* button = dynamic_cast<CButton*>(CWnd::FromWidget(w)))
                button->NextCheckState();
        };
        return w;
    }
    if (IsRadioType(type)) {
        auto* w = new HostWidget<DecidedCheck<QRadioButton>>(this, true, text, parent);
        // With Qt's exclusivity off, UncheckGroup groups the radio buttons by WS_GROUP, and manual
        // radio buttons keep whatever their owner sets.
        w->setAutoExclusive(false);
        w->next = [w] { // the widget's window object now, a bound member after SubclassWindow
            if (auto* button = dynamic_cast<CButton*>(CWnd::FromWidget(w)))
                button->NextCheckState();
        };
        return w;
    }
    if (type == BS_GROUPBOX) {
        auto* w = new HostWidget<QGroupBox>(this, true, text, parent);
        w->setFocusPolicy(Qt::NoFocus);
        return w;
    }
    // Push, default push, owner-drawn and any other type become a QPushButton.
    auto* w = new HostWidget<QPushButton>(this, true, text, parent);
    w->setDefault(type == BS_DEFPUSHBUTTON);
    w->setFlat((GetStyle() & BS_FLAT) != 0);
    return w;
}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (auto* b = qobject_cast<QAbstractButton*>(GetWidget())) {
            // The handle is captured instead of this, and the click goes to whatever object owns
            // that handle when it fires.
            const HWND self = GetSafeHwnd();
            // The window's object at the time of the click: a member bound to
            // a template button takes the window over from the object made first.
            QObject::connect(b, &QAbstractButton::clicked, b, [self] {
                if (auto* button = dynamic_cast<CButton*>(CWnd::FromHandle(self)))
                    button->Clicked();
            });
        }
        break;
    case BM_GETCHECK:
        // The BM_ messages are answered here and do not reach the base procedure.
        return GetCheck();
    case BM_SETCHECK:
        SetCheck(static_cast<int>(wParam));
        return 0;
    case BM_GETSTATE:
        return GetState();
    case BM_SETSTATE:
        SetState(static_cast<BOOL>(wParam));
        return 0;
    case BM_CLICK:
        Click();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The base handles the focus change first; the handle is then checked again, and BN_ focus
        // notices go out only with BS_NOTIFY.
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        if (GetSafeHwnd() != nullptr && (GetStyle() & BS_NOTIFY))
            NotifyParent(message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        return r;
    }
    case WM_SETFONT: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // The base records the font first, and the widget then takes it from GetFont.
        ApplyControlFont(GetWidget(), GetFont());
        return r;
    }
    case WM_STYLECHANGED:
        Invalidate(TRUE);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM) {
        // The reflected WM_DRAWITEM is answered here with TRUE, so the parent's own handler does
        // not run.
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *result = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) { }

void CButton::OnPaint()
{
    if (!IsOwnerDraw()) {
        const DWORD type = GetStyle() & BS_TYPEMASK;
        const bool staticLook = IsCheckBoxType(type) || IsRadioType(type) || type == BS_GROUPBOX;
        {
            CPaintDC dc(this);
            // Static-looking buttons put the answered colour into the palette's Window role; push
            // buttons send the message but leave the palette as it is.
            const ControlLook look = AskControlLook(this, dc, staticLook ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN);
            if (staticLook)
                ApplyControlLook(GetWidget(), look, QPalette::Window);
        }
        // The paint DC is closed in its own block before Default lets Qt paint the widget.
        Default();
        return;
    }
    CPaintDC dc(this);
    AskControlLook(this, dc, WM_CTLCOLORBTN);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.itemAction = ODA_DRAWENTIRE;
    const UINT state = GetState();
    // Pushed maps to ODS_SELECTED, focus to ODS_FOCUS, and a disabled window to ODS_DISABLED.
    item.itemState = ((state & BST_PUSHED) ? ODS_SELECTED : 0u) | ((state & BST_FOCUS) ? ODS_FOCUS : 0u)
        | (IsWindowEnabled() ? 0u : ODS_DISABLED);
    item.hwndItem = GetSafeHwnd();
    item.hDC = &dc;
    GetClientRect(&item.rcItem);
    // With a parent, the message comes back to DrawItem through the parent's reflection; without
    // one, DrawItem is called directly.
    if (GetParent() != nullptr)
        GetParent()->SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    else
        DrawItem(&item);
}

void CButton::OnLButtonDblClk(UINT flags, CPoint point)
{
    const DWORD type = GetStyle() & BS_TYPEMASK;
    // These buttons report the second press of a double click instead of being pressed again.
    if ((GetStyle() & BS_NOTIFY) || type == BS_OWNERDRAW || IsRadioType(type)) {
        NotifyParent(BN_DOUBLECLICKED);
        return;
    }
    CWnd::OnLButtonDblClk(flags, point); // Qt presses the button again
}

void CButton::OnTextChanged()
{
    const QString text = QString::fromStdString(GetWindowText());
    if (auto* b = qobject_cast<QAbstractButton*>(GetWidget()))
        b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(GetWidget()))
        g->setTitle(text);
    Invalidate(TRUE);
}

int CButton::GetCheck() const
{
    const auto* b = qobject_cast<const QAbstractButton*>(GetWidget());
    // Check boxes and radio buttons read the widget; other types return the last value stored by
    // SetCheck.
    if (const auto* c = qobject_cast<const QCheckBox*>(b))
        return c->checkState() == Qt::Checked         ? BST_CHECKED
            : c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                      : BST_UNCHECKED;
    if (const auto* r = qobject_cast<const QRadioButton*>(b))
        return r->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    return m_check;
}

void CButton::SetCheck(int check)
{
    // Any other value counts as unchecked; SetCheck(5), for example, stores BST_UNCHECKED.
    if (check != BST_CHECKED && check != BST_INDETERMINATE)
        check = BST_UNCHECKED;
    m_check = check;
    QWidget* w = GetWidget();
    // The widget sends no signals while its check is set from code.
    const QSignalBlocker block(w);
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        if (check == BST_INDETERMINATE && !c->isTristate())
            check = BST_CHECKED;
        c->setCheckState(ToQt(check));
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        r->setChecked(check != BST_UNCHECKED);
    }
    Invalidate(FALSE);
}

UINT CButton::GetState() const
{
    // The check value fills the low bits, and the pushed and focus flags are added on top.
    UINT state = static_cast<UINT>(GetCheck());
    if (const auto* b = qobject_cast<const QAbstractButton*>(GetWidget()); b != nullptr && b->isDown())
        state |= BST_PUSHED;
    if (GetWidget() != nullptr && GetWidget()->hasFocus())
        state |= BST_FOCUS;
    return state;
}

void CButton::SetState(BOOL highlight)
{
    if (auto* b = qobject_cast<QAbstractButton*>(GetWidget()))
        b->setDown(highlight != FALSE);
    Invalidate(FALSE);
}

void CButton::SetButtonStyle(UINT style, BOOL redraw)
{
    // Only the low word is replaced; the window style bits in the high word stay as they are.
    ModifyStyle(0xFFFF, style & 0xFFFF, 0);
    if (redraw)
        Invalidate(TRUE);
}

void CButton::Click()
{
    // Without a window, or while it is disabled, the call does nothing.
    if (GetSafeHwnd() == nullptr || !IsWindowEnabled())
        return;
    const DWORD type = GetStyle() & BS_TYPEMASK;
    // The check changes before BN_CLICKED, so the parent reads the new state.
    if (IsCheckBoxType(type) || IsRadioType(type))
        NextCheckState();
    Clicked();
}

void CButton::NextCheckState()
{
    switch (GetStyle() & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
        SetCheck(GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked (0), checked (1), indeterminate (2), then back to 0.
        SetCheck((GetCheck() + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        SetCheck(BST_CHECKED);
        // This button is checked before the others in its group are cleared.
        UncheckGroup();
        break;
    default:
        break; // the owner decides
    }
}

void CButton::UncheckGroup()
{
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return;
    const std::vector<CWnd*> siblings = parent->GetChildren();
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end())
        return;
    // With siblings A (WS_GROUP), B, C, D (WS_GROUP), clicking C gives the range A up to C: first
    // walks back to the nearest WS_GROUP at or before this button, and last stops at the next
    // WS_GROUP after it.
    auto first = self;
    while (first != siblings.begin() && !((*first)->GetStyle() & WS_GROUP))
        --first;
    auto last = self + 1;
    while (last != siblings.end() && !((*last)->GetStyle() & WS_GROUP))
        ++last;
    for (auto it = first; it != last; ++it) {
        auto* radio = dynamic_cast<CButton*>(*it);
        // Only radio-type CButtons in the range are unchecked; other controls keep their state.
        if (radio != nullptr && radio != this && IsRadioType(radio->GetStyle() & BS_TYPEMASK))
            radio->SetCheck(BST_UNCHECKED);
    }
}

void CButton::Clicked()
{
    NotifyParent(BN_CLICKED);
}
