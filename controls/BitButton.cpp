/*
 * Owner-drawn bitmap button that keeps a bitmap id, a text colour and a font for each state
 * (normal, hover, pressed), in an unchecked set and a checked set, plus disabled and
 * alternative-normal pictures. CurrentLook picks one triple from the hover, pressed and checked
 * flags. Paint draws that bitmap sized to the window, or the button-face colour, and then the
 * caption, fitted onto one or more lines. Mouse handlers maintain m_bHover and m_bPressed and,
 * while the button is unchecked, pass hover on to up to two linked buttons. A right click on a
 * preset dialog's slot button posts the slot number to the open preset dialogs.
 */
#include "controls/BitButton.h"

#include <algorithm>

#include "controls/ButtonSupport.h"
#include "controls/PresetDialogs.h"
#include "controls/SharedDrawing.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Diagnostics.h"
#include "res/MessageIds.h"

namespace
{
constexpr int kSaveFirstSlot = 2401; // preset save dialog: slot buttons 2401..2406
constexpr int kLoadFirstSlot = 2419; // preset load dialog: slot buttons 2419..2424
constexpr int kSlots = 6;

// Climbs GetParent until it reaches a window with no parent; a window without a parent is returned
// as itself, and a null input gives nullptr.
CWnd* TopLevelOf(const CWnd* wnd)
{
    CWnd* top = const_cast<CWnd*>(wnd);
    while (top != nullptr && top->GetParent() != nullptr)
        top = top->GetParent();
    return top;
}
} // namespace

CBitButton::CBitButton()
{
    m_hCursor = buttons::LoadHandCursor();
}

void CBitButton::Repaint(BOOL erase)
{
    if (GetSafeHwnd() != nullptr)
        Invalidate(erase);
}

void CBitButton::SetBitmaps(
    UINT normal, UINT hover, UINT pressed, UINT checkedNormal, UINT checkedHover, UINT checkedPressed)
{
    m_nBitmaps[kNormal] = normal;
    m_nBitmaps[kHover] = hover;
    m_nBitmaps[kPressed] = pressed;
    // A zero checked id falls back to the unchecked id of the same state, so a button without
    // checked pictures looks the same either way. SetFonts falls back the same way; SetTextColors
    // does not.
    m_nCheckedBitmaps[kNormal] = checkedNormal != 0 ? checkedNormal : normal;
    m_nCheckedBitmaps[kHover] = checkedHover != 0 ? checkedHover : hover;
    m_nCheckedBitmaps[kPressed] = checkedPressed != 0 ? checkedPressed : pressed;
    Repaint(FALSE);
}

void CBitButton::SetTextColors(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF checkedNormal,
    COLORREF checkedHover, COLORREF checkedPressed)
{
    m_crText[kNormal] = normal;
    m_crText[kHover] = hover;
    m_crText[kPressed] = pressed;
    m_crCheckedText[kNormal] = checkedNormal;
    m_crCheckedText[kHover] = checkedHover;
    m_crCheckedText[kPressed] = checkedPressed;
}

void CBitButton::SetFonts(
    CFont* normal, CFont* hover, CFont* pressed, CFont* checkedNormal, CFont* checkedHover, CFont* checkedPressed)
{
    m_pFonts[kNormal] = normal;
    m_pFonts[kHover] = hover;
    m_pFonts[kPressed] = pressed;
    m_pCheckedFonts[kNormal] = checkedNormal != nullptr ? checkedNormal : normal;
    m_pCheckedFonts[kHover] = checkedHover != nullptr ? checkedHover : hover;
    m_pCheckedFonts[kPressed] = checkedPressed != nullptr ? checkedPressed : pressed;
}

void CBitButton::SetCheck(BOOL check)
{
    m_bChecked = check;
    // Unchecking clears the linked buttons' hover. Checking leaves them alone, because
    // SetLinkedHover does nothing while checked.
    if (!m_bChecked)
        SetLinkedHover(FALSE);
    Repaint(FALSE);
}

BOOL CBitButton::ShowWindow(int cmdShow)
{
    // Hiding drops both links, and showing again does not restore them, so SetLinkedButtons must
    // be called again.
    if (cmdShow == SW_HIDE) {
        m_pLinked[0] = nullptr;
        m_pLinked[1] = nullptr;
    }
    return CWnd::ShowWindow(cmdShow);
}

void CBitButton::SetLinkedButtons(CBitButton* first, CBitButton* second)
{
    m_pLinked[0] = first;
    m_pLinked[1] = second;
}

void CBitButton::SetDisabledBitmaps(UINT unchecked, UINT checked)
{
    m_nDisabledBitmap = unchecked;
    m_nDisabledCheckedBitmap = checked;
    Repaint(FALSE);
}

void CBitButton::SetAltNormalBitmaps(UINT unchecked, UINT checked)
{
    m_nAltBitmap = unchecked;
    m_nAltCheckedBitmap = checked;
}

void CBitButton::SetAltNormal(BOOL on)
{
    // The values are compared as booleans, so any non-zero on counts as TRUE, and an unchanged
    // value skips the repaint.
    if ((on != FALSE) == (m_bAltNormal != FALSE))
        return;
    m_bAltNormal = on;
    Repaint(FALSE);
}

void CBitButton::SetMultiLine(BOOL on, int topMargin)
{
    m_bMultiLine = on;
    m_nTopMargin = topMargin;
}

CBitButton::Look CBitButton::CurrentLook(bool disabled) const
{
    if (disabled)
        return { m_bChecked ? m_nDisabledCheckedBitmap : m_nDisabledBitmap, m_crDisabled, m_pDisabledFont };
    // The pressed row only while the cursor is over the held button.
    const int state = !m_bHover ? kNormal : (m_bPressed ? kPressed : kHover);
    // The alternative picture replaces only the normal state; hover and pressed keep the regular
    // sets. For example, checked, hovered and not pressed gives kHover and
    // m_nCheckedBitmaps[kHover].
    if (m_bChecked) {
        const UINT id = state == kNormal && m_bAltNormal ? m_nAltCheckedBitmap : m_nCheckedBitmaps[state];
        return { id, m_crCheckedText[state], m_pCheckedFonts[state] };
    }
    const UINT id = state == kNormal && m_bAltNormal ? m_nAltBitmap : m_nBitmaps[state];
    return { id, m_crText[state], m_pFonts[state] };
}

// Maps a slot button id from either range to 1..6, for example 2403 to 3 and 2424 to 6; any other
// id gives 0.
int CBitButton::SlotOfId(int id)
{
    if (id >= kSaveFirstSlot && id < kSaveFirstSlot + kSlots)
        return id - kSaveFirstSlot + 1;
    if (id >= kLoadFirstSlot && id < kLoadFirstSlot + kSlots)
        return id - kLoadFirstSlot + 1;
    return 0;
}

// True only when the id lies in a slot range and the button's top-level window is the open dialog
// of that kind: save ids under g_pSourceSaveWnd, load ids under g_pSourceLoadWnd. A button without
// a parent never qualifies.
bool CBitButton::IsPresetSlotButton() const
{
    const int id = GetDlgCtrlID();
    const CWnd* top = TopLevelOf(this);
    if (top == nullptr || top == this)
        return false;
    if (id >= kSaveFirstSlot && id < kSaveFirstSlot + kSlots)
        return g_pSourceSaveWnd != nullptr && top == g_pSourceSaveWnd;
    if (id >= kLoadFirstSlot && id < kLoadFirstSlot + kSlots)
        return g_pSourceLoadWnd != nullptr && top == g_pSourceLoadWnd;
    return false;
}

void CBitButton::PreSubclassWindow()
{
    const DWORD style = GetStyle();
    // The results 0, 1 and 2 equal DT_LEFT, DT_CENTER and DT_RIGHT, which Paint passes to DrawText
    // for multi-line captions. Any other value under 0x0F00, such as one with a vertical bit,
    // leaves m_nAlign unchanged.
    switch (style & 0x0F00) {
    case BS_LEFT:
        m_nAlign = 0;
        break;
    case BS_RIGHT:
        m_nAlign = 2;
        break;
    case BS_CENTER:
    case 0:
        m_nAlign = 1;
        break;
    default:
        break;
    }
    m_nDrawType = buttons::DrawTypeFromStyle(style);
    // Draw type 0 is painted by Paint and needs BS_OWNERDRAW, so the style changes before the base
    // PreSubclassWindow runs.
    if (m_nDrawType == 0)
        ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

void CBitButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    // m_pItem points at the caller's structure only during this call. Draw types other than 0 and
    // 2 paint nothing here.
    m_pItem = item;
    if (m_nDrawType == 0)
        Paint(item);
    else if (m_nDrawType == 2)
        CButton::DrawItem(item);
    m_pItem = nullptr;
}

void CBitButton::Paint(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    SABRELI_ASSERT(dc != nullptr);
    if (dc == nullptr)
        return;
    const std::string caption = GetWindowText();
    dc->SetBkMode(TRANSPARENT);
    CRect client;
    CRect window;
    GetClientRect(&client);
    GetWindowRect(&window);

    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    Look look = CurrentLook(disabled);
    // Without a disabled picture the face of its state is drawn dimmed, with its caption.
    const bool dimmed = disabled && look.bitmap == 0;
    if (dimmed) {
        look = CurrentLook(false);
        look.color = buttons::DimColor(look.color);
    }

    CBitmap bitmap;
    // A loaded picture resizes the whole window to the bitmap's size; the rectangles are then read
    // again and the bitmap is stretched to the new window size. A zero id or a failed load fills
    // the client with the button-face colour instead.
    if (look.bitmap != 0 && bitmap.LoadBitmap(look.bitmap)) {
        const CSize size = bitmap.GetSize();
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        GetClientRect(&client);
        GetWindowRect(&window);
        CBitmap stretched;
        buttons::StretchBitmap(bitmap, window.Width(), window.Height(), &stretched);
        bitmap.DeleteObject();
        if (dimmed)
            buttons::DimBitmap(stretched);
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* old = memory.SelectObject(&stretched);
        dc->BitBlt(0, 0, window.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        memory.SelectObject(old);
    } else {
        dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    }

    CFont* oldFont = nullptr;
    bool selected = false;
    // A disabled button draws its caption even when it is empty, shifted right by
    // m_nDisabledOffset in m_nDisabledFormat; an enabled button draws only a non-empty caption.
    if (disabled) {
        if (look.font != nullptr) {
            oldFont = dc->SelectObject(look.font);
            selected = true;
        }
        dc->SetTextColor(look.color);
        client.left += m_nDisabledOffset;
        dc->DrawText(caption, &client, m_nDisabledFormat | DT_VCENTER | DT_SINGLELINE);
    } else if (!caption.empty()) {
        if (look.font != nullptr) {
            oldFont = dc->SelectObject(look.font);
            selected = true;
        }
        dc->SetTextColor(look.color);
        if (m_bMultiLine) {
            // Multi-line text starts m_nTopMargin below the top and always gets DT_CENTER,
            // whatever m_nAlign holds.
            client.top += m_nTopMargin;
            dc->DrawText(caption, &client, static_cast<UINT>(m_nAlign) | DT_VCENTER | DT_CENTER);
        } else {
            DrawFittedCaption(*dc, caption, client);
        }
    }
    // The earlier font is restored only when one was selected here.
    if (selected)
        dc->SelectObject(oldFont);
}

void CBitButton::DrawFittedCaption(CDC& dc, const std::string& caption, CRect client)
{
    // A caption too long for the face is drawn narrower, smaller or on two lines, never cut.
    CFont fitted;
    // The room leaves kCaptionMargin on each side. FitTextInBox may build a smaller font into
    // fitted, which lives until the end of this method, after the old font is selected back.
    const CSize room(client.Width() - 2 * kCaptionMargin, client.Height());
    const FittedText fit = FitTextInBox(dc, *dc.GetCurrentFont(), caption, room, fitted);
    CFont* old = dc.SelectObject(fit.font);
    if (fit.lines.size() == 1) {
        // Centred 5 pixels left of the face's centre, as far as that leaves the caption whole.
        const int slack = client.Width() - 2 * kCaptionMargin - dc.GetTextExtent(caption).cx;
        // slack is the spare width. The shift is never negative and never more than kCaptionShift:
        // with 3 pixels spare and a limit of 5, left moves by 3; with no room, it does not move.
        client.left -= std::clamp(slack, 0, kCaptionShift);
        dc.DrawText(caption, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        CRect line = client;
        const int lines = static_cast<int>(fit.lines.size());
        // Lines split the height into equal integer bands; for example, height 31 with 2 lines
        // gives 0..15 and 15..31.
        for (int i = 0; i < lines; ++i) {
            line.top = client.top + client.Height() * i / lines;
            line.bottom = client.top + client.Height() * (i + 1) / lines;
            dc.DrawText(fit.lines[static_cast<std::size_t>(i)], &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    dc.SelectObject(old);
}

void CBitButton::SetLinkedHover(BOOL hover)
{
    // A checked button passes no hover to its linked buttons.
    if (m_bChecked)
        return;
    for (CBitButton* linked : m_pLinked) {
        if (linked == nullptr)
            continue;
        linked->m_bHover = hover;
        linked->Repaint(FALSE);
    }
}

void CBitButton::OnMouseMove(UINT flags, CPoint point)
{
    // Hover is set, spread and repainted once per entry, while tracking is requested on every
    // move.
    if (!m_bHover) {
        m_bHover = TRUE;
        SetLinkedHover(TRUE);
        Repaint(FALSE);
    }
    TrackMouseEvent(TME_HOVER | TME_LEAVE, 1);
    CButton::OnMouseMove(flags, point);
}

void CBitButton::OnMouseLeave()
{
    // Leaving clears hover but not m_bPressed, so the pressed face returns if the pointer comes
    // back while the button is still held.
    m_bHover = FALSE;
    Repaint(FALSE);
    SetLinkedHover(FALSE);
}

void CBitButton::OnMouseHover(UINT, CPoint) { }

void CBitButton::OnLButtonDown(UINT flags, CPoint point)
{
    m_bPressed = TRUE;
    // The press repaints with erasing before the base handler runs.
    Repaint(TRUE);
    CButton::OnLButtonDown(flags, point);
}

void CBitButton::OnLButtonUp(UINT flags, CPoint point)
{
    m_bPressed = FALSE;
    CButton::OnLButtonUp(flags, point);
}

void CBitButton::OnRButtonDown(UINT flags, CPoint point)
{
    const int slot = SlotOfId(GetDlgCtrlID());
    // Only a preset dialog's own slot buttons report; another window's
    // button with the same id does not act on the open preset dialogs.
    if (slot != 0 && IsPresetSlotButton()) {
        // The slot goes to both open preset dialogs, not only to the one that owns the button.
        if (g_pSourceLoadWnd != nullptr)
            g_pSourceLoadWnd->PostMessage(WM_PRESET_SLOT_RCLICK, static_cast<WPARAM>(slot), 0);
        if (g_pSourceSaveWnd != nullptr)
            g_pSourceSaveWnd->PostMessage(WM_PRESET_SLOT_RCLICK, static_cast<WPARAM>(slot), 0);
    }
    CButton::OnRButtonDown(flags, point);
}

BOOL CBitButton::OnSetCursor(CWnd*, UINT, UINT)
{
    // Returning TRUE keeps the parent from setting a cursor; m_bUseHandCursor is passed along with
    // the cursor loaded in the constructor.
    buttons::SetHandOrArrow(m_bUseHandCursor != FALSE, m_hCursor);
    return TRUE;
}
