/*
 * Up to six bitmaps (normal, down, over, focus, disabled, mask) come from LoadSkin, and DrawItem
 * picks one from the owner-draw state plus the button's own flags. m_bDown and m_bCursorOver
 * follow a held press, m_bTracking marks hover and m_bChecked the check. The mouse handlers
 * capture on press, request leave notices and keep the pushed look matched to the cursor.
 * BM_SETCHECK and BM_GETCHECK are answered from m_bChecked. Type 2 toggles on space; type 4 checks
 * on release or space and posts an uncheck to the group's other skin buttons.
 */
#include "controls/xSkinButton.h"

#include <QWidget>
#include <algorithm>

#include "controls/ButtonSupport.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Diagnostics.h"
#include "platform/ui/WindowGroup.h"
#include "res/MessageIds.h"

namespace
{
constexpr UINT kCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

QString CssColor(COLORREF c)
{
    // The colour as a "#rrggbb" name, for use in a style sheet.
    return ToQColor(c).name();
}
} // namespace

CxSkinButton::CxSkinButton()
{
    m_hCursor = buttons::LoadHandCursor();
    m_font.CreateFont(18, FW_MEDIUM, "Arial");
}

BOOL CxSkinButton::RegionFromMask(const CBitmap& mask, COLORREF outside, CRgn* region)
{
    if (!mask.IsCreated() || region == nullptr)
        return FALSE;
    const QImage& image = mask.Image();
    // The region starts empty, so an all-outside mask yields an empty region and still returns
    // TRUE.
    region->CreateRectRgn(0, 0, 0, 0);
    // Each horizontal run of non-outside pixels becomes a one-pixel-high rectangle. x runs one
    // past the width so that a run reaching the right edge is closed; for example, row 3 inside
    // for x = 2..5 adds (2, 3, 6, 4).
    for (int y = 0; y < image.height(); ++y) {
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool inside = x < image.width() && FromQColor(image.pixelColor(x, y)) != outside;
            if (inside && start < 0)
                start = x;
            else if (!inside && start >= 0) {
                region->AddRect(CRect(start, y, x, y + 1));
                start = -1;
            }
        }
    }
    return TRUE;
}

void CxSkinButton::LoadSkin(UINT normal, UINT down, UINT over, UINT disabled, UINT focus, UINT mask, short drawMode,
    short border, short focusMargin)
{
    // All six bitmaps are released first, so an id of 0 leaves that state with no bitmap instead
    // of the previous skin's.
    for (CBitmap* b : { &m_bNormal, &m_bDownBmp, &m_bDisabled, &m_bMask, &m_bOver, &m_bFocus })
        b->DeleteObject();
    if (normal != 0)
        m_bNormal.LoadBitmap(normal);
    if (down != 0)
        m_bDownBmp.LoadBitmap(down);
    if (over != 0)
        m_bOver.LoadBitmap(over);
    if (focus != 0)
        m_bFocus.LoadBitmap(focus);
    // Without a disabled bitmap, the normal one stands in.
    if (disabled != 0)
        m_bDisabled.LoadBitmap(disabled);
    else if (normal != 0)
        m_bDisabled.LoadBitmap(normal);
    // Draw mode 0 copies unscaled, 1 stretches and 2 tiles; other values are clamped, so 5 becomes
    // 2.
    m_nDrawMode = std::clamp<short>(drawMode, 0, 2);
    m_nBorder = border;
    m_nFocusMargin = std::max<short>(focusMargin, 0);
    // White mask pixels fall outside the window shape. The mask stays loaded for DrawBitmap even
    // when no window exists yet, but the region and, in mode 0, the resize to the mask's size
    // apply only to an existing window.
    if (mask != 0 && m_bMask.LoadBitmap(mask)) {
        CRgn region;
        if (RegionFromMask(m_bMask, RGB(255, 255, 255), &region) && GetSafeHwnd() != nullptr) {
            SetWindowRgn(&region, TRUE);
            m_bHasRegion = true;
            if (m_nDrawMode == 0) {
                const CSize size = m_bMask.GetSize();
                SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
            }
        }
    }
    // The parent repaints with erasing, so areas the new shape no longer covers show the parent
    // again.
    if (GetParent() != nullptr)
        GetParent()->Invalidate(TRUE);
}

COLORREF CxSkinButton::SetTextColor(COLORREF color)
{
    // Returns the previous colour; nothing repaints until the next draw.
    const COLORREF old = m_crText;
    m_crText = color;
    return old;
}

void CxSkinButton::SetTipText(const std::string& text)
{
    m_strTip = text;
    if (GetWidget() != nullptr)
        GetWidget()->setToolTip(QString::fromStdString(text));
}

void CxSkinButton::SetTipColors(COLORREF text, COLORREF background)
{
    // With no tip text or widget, the colours are dropped too, not kept for later.
    if (m_strTip.empty() || GetWidget() == nullptr)
        return; // no tooltip yet
    m_crTipText = text;
    m_crTipBack = background;
    GetWidget()->setStyleSheet(
        QStringLiteral("QToolTip { color: %1; background-color: %2; }").arg(CssColor(text), CssColor(background)));
}

void CxSkinButton::EnableAutoRepeat(int value)
{
    m_nAutoRepeat = 1;
    // value is posted unchanged as the lParam of every repeat notice; it is not a count.
    m_nRepeatValue = value;
}

void CxSkinButton::ResetCheck()
{
    // Clears the check and the held state without notifying the group or the parent.
    m_bChecked = false;
    m_bDown = false;
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CxSkinButton::CancelPress()
{
    // Capture is released only if this button holds it.
    if (CWnd::GetCapture() == this)
        CWnd::ReleaseCapture();
    m_bDown = false;
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CxSkinButton::PreSubclassWindow()
{
    // The type is read before the style is replaced below, because afterwards the style no longer
    // tells it.
    m_nType = buttons::DrawTypeFromStyle(GetStyle());
    CButton::PreSubclassWindow();
    // Owner-drawn whatever the template's type.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CxSkinButton::Blit(CDC* target, CDC* source, const CSize& size, const CRect& rect, DWORD rop) const
{
    // Blit is reached only in modes 0 and 1 (DrawBitmap tiles mode 2 itself). Mode 0 copies 1:1
    // from the bitmap's top-left, clipped to rect's size; mode 1 stretches the whole source over
    // rect.
    if (m_nDrawMode == 0)
        target->BitBlt(0, 0, rect.Width(), rect.Height(), source, 0, 0, rop);
    else
        target->StretchBlt(0, 0, rect.Width(), rect.Height(), source, 0, 0, size.cx, size.cy, rop);
}

void CxSkinButton::DrawBitmap(CDC* dc, CBitmap& bitmap, const CRect& rect)
{
    const CSize size = bitmap.GetSize();
    if (size.cx <= 0 || size.cy <= 0)
        return;
    CDC source;
    source.CreateCompatibleDC(dc);
    CBitmap* oldSource = source.SelectObject(&bitmap);
    if (m_nDrawMode == 2) {
        // Tiles from the top-left and cuts the last column and row to fit; for example, a 30-wide
        // tile in an 80-wide rect is drawn at x = 0, 30 and 60, the last one 20 wide.
        for (int y = 0; y < rect.Height(); y += size.cy)
            for (int x = 0; x < rect.Width(); x += size.cx)
                dc->BitBlt(x, y, std::min<int>(size.cx, rect.Width() - x), std::min<int>(size.cy, rect.Height() - y),
                    &source, 0, 0, SRCCOPY);
    } else if (!m_bMask.IsCreated()) {
        Blit(dc, &source, size, rect, SRCCOPY);
    } else {
        // Where the mask is white the screen behind stays, where it is black the bitmap shows.
        CBitmap composed;
        composed.CreateCompatibleBitmap(rect.Width(), rect.Height());
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* oldMemory = memory.SelectObject(&composed);
        memory.BitBlt(0, 0, rect.Width(), rect.Height(), dc, 0, 0, SRCCOPY);
        // XOR, AND with the mask, then XOR again. Where the mask is white, the two XORs cancel and
        // the copied background stays. Where it is black, the AND clears the pixel and the second
        // XOR leaves the bitmap.
        Blit(&memory, &source, size, rect, SRCINVERT);
        CDC maskDC;
        maskDC.CreateCompatibleDC(dc);
        CBitmap* oldMask = maskDC.SelectObject(&m_bMask);
        Blit(&memory, &maskDC, m_bMask.GetSize(), rect, SRCAND);
        maskDC.SelectObject(oldMask);
        Blit(&memory, &source, size, rect, SRCINVERT);
        // The composed picture is copied in one step, so the target never shows the XOR stages.
        dc->BitBlt(0, 0, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
        memory.SelectObject(oldMemory);
    }
    source.SelectObject(oldSource);
}

void CxSkinButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    if (dc == nullptr)
        return;
    // The pushed look follows the cursor while the button is held; a change repaints.
    if (m_bDown && CWnd::GetCapture() == this) {
        const bool pushed = (item->itemState & ODS_SELECTED) != 0;
        // For example, if the button is held and dragged outside, m_bCursorOver is false while
        // ODS_SELECTED is still set, so SetState(FALSE) is called and this pass draws nothing.
        if (m_bCursorOver != pushed) {
            SetState(m_bCursorOver ? TRUE : FALSE);
            return;
        }
    }
    const std::string caption = GetWindowText();
    dc->SetBkMode(TRANSPARENT);
    CRect rect(item->rcItem);
    CRect captionRect = rect;
    // The caption keeps 2 pixels plus the focus margin clear on the left and right.
    captionRect.DeflateRect(2 + m_nFocusMargin, 0);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);

    if (item->itemState & ODS_DISABLED) {
        if (m_bDisabled.IsCreated())
            DrawBitmap(dc, m_bDisabled, rect);
        else
            dc->FillSolidRect(rect, face);
        if (m_nBorder != 0) {
            CRect edge = rect;
            dc->DrawEdge(&edge, EDGE_RAISED, BF_RECT);
        }
        // The caption is drawn embossed: highlight first, then grey text one pixel up and left of
        // it, both one pixel further down-right when checked. This branch uses the device
        // context's font, not m_font.
        if (m_bChecked)
            captionRect.OffsetRect(1, 1);
        dc->SetTextColor(GetSysColor(COLOR_3DHILIGHT));
        dc->DrawText(caption, &captionRect, kCaptionFormat);
        captionRect.OffsetRect(-1, -1);
        dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        dc->DrawText(caption, &captionRect, kCaptionFormat);
        return;
    }
    // A checked button draws pushed whether or not it is held, with the caption shifted one pixel
    // down-right.
    if ((item->itemState & ODS_SELECTED) || m_bChecked) {
        if (m_bDownBmp.IsCreated())
            DrawBitmap(dc, m_bDownBmp, rect);
        else
            dc->FillSolidRect(rect, face);
        captionRect.OffsetRect(1, 1);
        if (m_nBorder != 0) {
            CRect edge = rect;
            dc->DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
        }
    } else {
        // When the button is up, a missing normal bitmap means a face-colour fill; otherwise hover
        // beats focus, which beats normal.
        if (!m_bNormal.IsCreated())
            dc->FillSolidRect(rect, face);
        else if (m_bTracking && m_bOver.IsCreated())
            DrawBitmap(dc, m_bOver, rect);
        else if ((item->itemState & ODS_FOCUS) && m_bFocus.IsCreated())
            DrawBitmap(dc, m_bFocus, rect);
        else
            DrawBitmap(dc, m_bNormal, rect);
        if (m_nBorder != 0) {
            CRect edge = rect;
            dc->DrawEdge(&edge, EDGE_RAISED, BF_RECT);
        }
    }
    // The focus rectangle appears only with a positive margin, inset by that margin.
    if ((item->itemState & ODS_FOCUS) && m_nFocusMargin > 0) {
        CRect focus = rect;
        focus.DeflateRect(m_nFocusMargin, m_nFocusMargin);
        dc->DrawFocusRect(focus);
    }
    CFont* oldFont = dc->SelectObject(&m_font);
    // The hot colour is used while hovered or held.
    dc->SetTextColor(m_bTracking || m_bDown ? m_crHot : m_crText);
    dc->DrawText(caption, &captionRect, kCaptionFormat);
    dc->SelectObject(oldFont);
}

void CxSkinButton::SetChecked(bool checked)
{
    // Type 0 cannot be checked: the request is asserted against and stored as unchecked.
    SABRELI_ASSERT(m_nType != 0 || !checked);
    const bool wasChecked = m_bChecked;
    m_bChecked = m_nType != 0 && checked;
    // Only a fresh check clears the group, so checking an already checked button posts nothing.
    if (m_bChecked && !wasChecked && m_nType == 4)
        UncheckGroup();
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CxSkinButton::UncheckGroup()
{
    // In group order from the control after this one; only skin buttons know the message.
    for (CWnd* other : OthersInGroup(this))
        if (dynamic_cast<CxSkinButton*>(other) != nullptr)
            other->PostMessage(WM_SKINBUTTON_UNCHECK, 0, 0);
}

LRESULT CxSkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_SETCHECK:
        // BM_SETCHECK never reaches the base, and any nonzero wParam checks.
        SetChecked(wParam != 0);
        return 0;
    case BM_GETCHECK:
        return m_bChecked ? BST_CHECKED : BST_UNCHECKED;
    // Unchecks without posting to the group again, so the clearing does not cascade.
    case WM_SKINBUTTON_UNCHECK:
        if (m_bChecked) {
            m_bChecked = false;
            Invalidate(TRUE);
        }
        return 0;
    default:
        return CButton::WindowProc(message, wParam, lParam);
    }
}

BOOL CxSkinButton::OnSetCursor(CWnd*, UINT, UINT)
{
    buttons::SetHandOrArrow(true, m_hCursor);
    return TRUE;
}

BOOL CxSkinButton::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CxSkinButton::OnLButtonDown(UINT flags, CPoint point)
{
    // Capture keeps mouse messages coming while the cursor is outside. Leave tracking is cancelled
    // and m_bTracking cleared, so the hover look drops while held.
    SetCapture();
    TrackMouseEvent(TME_CANCEL | TME_LEAVE);
    m_bTracking = false;
    m_bDown = true;
    CRect client;
    GetClientRect(&client);
    m_bCursorOver = client.PtInRect(point);
    if (m_nAutoRepeat)
        SetTimer(kRepeatTimer, kRepeatMs);
    CButton::OnLButtonDown(flags, point);
}

void CxSkinButton::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A double click counts as another press.
    OnLButtonDown(flags, point);
}

void CxSkinButton::OnLButtonUp(UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // A type-4 button checks only when released inside. The message goes through WindowProc to
    // SetChecked, which clears the group.
    if (m_nType == 4 && client.PtInRect(point))
        SendMessage(BM_SETCHECK, 1, 0);
    m_bDown = false;
    Invalidate(TRUE);
    if (m_nAutoRepeat)
        KillTimer(kRepeatTimer);
    CButton::OnLButtonUp(flags, point);
    // Capture is released last, after the base has handled the release.
    if (CWnd::GetCapture() == this)
        CWnd::ReleaseCapture();
}

void CxSkinButton::OnMouseMove(UINT flags, CPoint point)
{
    // While held with capture, only crossing the client edge changes the pushed state. Otherwise
    // the first move requests a leave notice and shows hover.
    if (m_bDown && CWnd::GetCapture() == this) {
        CRect client;
        GetClientRect(&client);
        const bool over = client.PtInRect(point);
        if (over != m_bCursorOver) {
            m_bCursorOver = over;
            SetState(over ? TRUE : FALSE);
        }
    } else if (!m_bTracking) {
        // m_bTracking is set only when the leave request succeeds, so hover is shown only with a
        // leave notice pending.
        if (TrackMouseEvent(TME_LEAVE)) {
            m_bTracking = true;
            Invalidate(TRUE);
        }
    }
    CButton::OnMouseMove(flags, point);
}

void CxSkinButton::OnMouseLeave()
{
    m_bTracking = false;
    Invalidate(TRUE);
}

void CxSkinButton::OnKillFocus(CWnd* newWnd)
{
    // Losing focus mid-press drops the capture and the held state; no repaint is requested here.
    if (CWnd::GetCapture() == this) {
        CWnd::ReleaseCapture();
        m_bDown = false;
    }
    CButton::OnKillFocus(newWnd);
}

void CxSkinButton::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Space toggles a type-2 button and checks a type-4 one, and the base still gets the key.
    if (key == VK_SPACE) {
        if (m_nType == 2)
            SendMessage(BM_SETCHECK, m_bChecked ? 0 : 1, 0);
        else if (m_nType == 4)
            SendMessage(BM_SETCHECK, 1, 0);
    }
    CButton::OnKeyDown(key, repeat, flags);
}

void CxSkinButton::OnTimer(UINT_PTR id)
{
    if (id != kRepeatTimer) {
        CButton::OnTimer(id);
        return;
    }
    // Every tick posts the same EnableAutoRepeat value with the control id.
    if (GetParent() != nullptr)
        GetParent()->PostMessage(WM_SKINBUTTON_REPEAT, static_cast<WPARAM>(GetDlgCtrlID()), m_nRepeatValue);
}
