/*
 * Every look change goes through Paint. Paint gets an id from CurrentBitmapId, loads that bitmap,
 * sizes the window to it, stretches it over the client area and copies it straight onto the
 * window, outside any paint message, then has the partner label redrawn. The mouse handlers only
 * flip the hover and pressed flags and invalidate. Auto-repeat runs a timer from left press to
 * release, and each tick posts a rising count to the parent.
 */
#include "controls/XPButton.h"

#include <QApplication>

#include "controls/ButtonSupport.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Diagnostics.h"
#include "platform/ui/WindowDC.h"
#include "res/MessageIds.h"

CXPButton::CXPButton()
{
    // The hand cursor is loaded once here; OnSetCursor shows it or the arrow on each cursor query,
    // following m_bUseHandCursor.
    m_hCursor = buttons::LoadHandCursor();
}

void CXPButton::SetBitmaps(
    UINT checkedNormal, UINT checkedHover, UINT checkedPressed, UINT normal, UINT hover, UINT pressed)
{
    m_nCheckedBitmaps[0] = checkedNormal;
    m_nCheckedBitmaps[1] = checkedHover;
    m_nCheckedBitmaps[2] = checkedPressed;
    m_nBitmaps[0] = normal;
    m_nBitmaps[1] = hover;
    m_nBitmaps[2] = pressed;
    Paint();
}

void CXPButton::SetCheck(BOOL check)
{
    m_bChecked = check;
    // The button's state as its base reports it too (BM_GETCHECK, readers through CButton).
    CButton::SetCheck(check ? BST_CHECKED : BST_UNCHECKED);
    Paint();
}

void CXPButton::SetDisabledBitmaps(UINT checked, UINT unchecked)
{
    m_nDisabledCheckedBitmap = checked;
    m_nDisabledBitmap = unchecked;
}

void CXPButton::SetDisabledLook(BOOL on)
{
    m_bDisabledLook = on;
    Paint();
    // Painting comes first so the disabled bitmap shows, and the window is then disabled as well,
    // so it takes no mouse input.
    if (GetSafeHwnd() != nullptr)
        EnableWindow(on ? FALSE : TRUE);
}

void CXPButton::SetFixedBitmaps(UINT checked, UINT unchecked)
{
    m_nFixedCheckedBitmap = checked;
    m_nFixedBitmap = unchecked;
    Paint();
}

void CXPButton::SetFixed(BOOL on)
{
    // The values are compared as booleans, so two different nonzero values count as the same state
    // and do not repaint.
    if ((on != FALSE) == (m_bFixed != FALSE))
        return;
    m_bFixed = on;
    Paint();
}

void CXPButton::SetSoundName(BOOL on, const std::string& name)
{
    m_bSoundName = on;
    m_strSoundName = name;
}

void CXPButton::SetTextColor(COLORREF color)
{
    m_crText = color;
    Paint();
}

void CXPButton::SetHoverTextColor(COLORREF color)
{
    m_crHoverText = color;
    Paint();
}

void CXPButton::SetPressedTextColor(COLORREF color)
{
    m_crPressedText = color;
    Paint();
}

UINT CXPButton::CurrentBitmapId() const
{
    // The disabled look outranks the fixed look, which outranks hover and press. For example,
    // checked, fixed and hovered gives m_nFixedCheckedBitmap. Pressed without hover gives the
    // normal bitmap.
    if (m_bDisabledLook)
        return m_bChecked ? m_nDisabledCheckedBitmap : m_nDisabledBitmap;
    if (m_bFixed)
        return m_bChecked ? m_nFixedCheckedBitmap : m_nFixedBitmap;
    const UINT* trio = m_bChecked ? m_nCheckedBitmaps : m_nBitmaps;
    if (!m_bHover)
        return trio[0];
    return m_bPressed ? trio[2] : trio[1];
}

void CXPButton::DrawItem(LPDRAWITEMSTRUCT)
{
    Paint();
}

void CXPButton::Paint()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const UINT id = CurrentBitmapId();
    if (id == 0)
        return; // the window keeps what it showed
    CClientDC dc(this);
    SABRELI_ASSERT(dc.GetSafeHdc() != nullptr);
    CRect client;
    GetClientRect(&client);
    CBitmap bitmap;
    if (bitmap.LoadBitmap(id)) {
        const CSize size = bitmap.GetSize();
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        CBitmap stretched;
        buttons::StretchBitmap(bitmap, client.Width(), client.Height(), &stretched);
        // The loaded bitmap is freed once stretched, and only the stretched copy is drawn. Nothing
        // is drawn if stretching yields no bitmap or the device context is null.
        bitmap.DeleteObject();
        if (stretched.IsCreated() && dc.GetSafeHdc() != nullptr) {
            CDC memory;
            memory.CreateCompatibleDC(&dc);
            CBitmap* old = memory.SelectObject(&stretched);
            dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
            memory.SelectObject(old);
        }
    }
    // This runs even when the bitmap fails to load, so the partner is redrawn by its parent, with
    // erasing, after every paint that got an id.
    if (m_pPartner != nullptr && m_pPartner->GetSafeHwnd() != nullptr && m_pPartner->GetParent() != nullptr) {
        CRect rect;
        m_pPartner->GetWindowRect(&rect);
        m_pPartner->GetParent()->ScreenToClient(&rect);
        m_pPartner->GetParent()->InvalidateRect(&rect, TRUE);
    }
}

void CXPButton::PlayEnterSound()
{
    // No wave resource ships with the program: every entering sound is the
    // system beep.
    QApplication::beep();
}

void CXPButton::OnMouseMove(UINT flags, CPoint point)
{
    // Hover starts on the first move only, and TME_LEAVE requests the leave notice that clears it.
    // The sound needs both m_bSound and the SetSoundName flag.
    if (!m_bHover) {
        m_bHover = TRUE;
        Invalidate(FALSE);
        TrackMouseEvent(TME_LEAVE);
        if (m_bSound && m_bSoundName)
            PlayEnterSound();
    }
    CButton::OnMouseMove(flags, point);
}

void CXPButton::OnMouseLeave()
{
    m_bHover = FALSE;
    Invalidate(FALSE);
}

void CXPButton::OnMouseHover(UINT, CPoint) { }

void CXPButton::OnLButtonDown(UINT flags, CPoint point)
{
    m_bPressed = TRUE;
    if (m_bAutoRepeat) {
        // The count restarts at each press; the timer then posts 1, 2, ... until OnLButtonUp kills
        // it.
        m_nRepeatCount = 0;
        SetTimer(kRepeatTimer, kRepeatMs);
    }
    CButton::OnLButtonDown(flags, point);
}

void CXPButton::OnLButtonUp(UINT flags, CPoint point)
{
    m_bPressed = FALSE;
    if (m_bAutoRepeat) {
        KillTimer(kRepeatTimer);
        // The count is zeroed on release, so GetRepeatCount reads 0 while the button is up.
        m_nRepeatCount = 0;
    }
    CButton::OnLButtonUp(flags, point);
}

void CXPButton::OnTimer(UINT_PTR id)
{
    if (id != kRepeatTimer) {
        CButton::OnTimer(id);
        return;
    }
    // The count rises on each tick even without a parent; the control id goes in wParam and the
    // count in lParam.
    ++m_nRepeatCount;
    if (GetParent() != nullptr)
        GetParent()->PostMessage(WM_XPBUTTON_REPEAT, static_cast<WPARAM>(GetDlgCtrlID()), m_nRepeatCount);
}

BOOL CXPButton::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

BOOL CXPButton::OnSetCursor(CWnd*, UINT, UINT)
{
    buttons::SetHandOrArrow(m_bUseHandCursor != FALSE, m_hCursor);
    return TRUE;
}
