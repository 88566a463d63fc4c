/*
 * Paints a static control either as a bitmap or as text with DrawText flags taken from its style.
 * The control passes mouse input through unless SS_NOTIFY is set; with it, clicks and
 * double-clicks reach the parent as notifications. WM_PAINT reaches PaintStatic through
 * DefWindowProc, and colours are first asked for with WM_CTLCOLORSTATIC.
 */
#include "platform/ui/Static.h"

#include <QWidget>

#include "platform/ui/ControlColor.h"
#include "platform/ui/WindowDC.h"

UINT StaticTextFormat(DWORD style)
{
    UINT format = DT_EXPANDTABS;
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_RIGHT)
        format |= DT_RIGHT;
    else if (type == SS_CENTER)
        format |= DT_CENTER;
    // SS_CENTERIMAGE makes the text a single vertically centred line.
    if (style & SS_CENTERIMAGE)
        format |= DT_VCENTER | DT_SINGLELINE;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // Any ellipsis style adds word ellipsis, plus end or path ellipsis when that exact value is
    // chosen.
    if (style & SS_ELLIPSISMASK) {
        format |= DT_WORD_ELLIPSIS;
        if ((style & SS_ELLIPSISMASK) == SS_ENDELLIPSIS)
            format |= DT_END_ELLIPSIS;
        if ((style & SS_ELLIPSISMASK) == SS_PATHELLIPSIS)
            format |= DT_PATH_ELLIPSIS;
    }
    // Word wrapping is added only when the style has none of these bits.
    if ((style & 0xC20C) == 0)
        format |= DT_WORDBREAK;
    return format;
}

CBitmap* CStatic::SetBitmap(CBitmap* bitmap)
{
    CBitmap* old = m_bitmap;
    m_bitmap = bitmap;
    Invalidate(TRUE);
    return old;
}

void CStatic::PreSubclassWindow()
{
    UpdateMouseTransparency();
}

void CStatic::UpdateMouseTransparency()
{
    // Without SS_NOTIFY the widget ignores the mouse, so clicks reach whatever lies beneath. This
    // runs at subclassing and on each style change.
    if (GetWidget() != nullptr)
        GetWidget()->setAttribute(Qt::WA_TransparentForMouseEvents, (GetStyle() & SS_NOTIFY) == 0);
}

LRESULT CStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_STYLECHANGED:
        UpdateMouseTransparency();
        Invalidate(TRUE);
        break;
    case WM_ENABLE:
        Invalidate(TRUE);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CStatic::OnLButtonDown(UINT flags, CPoint point)
{
    CWnd::OnLButtonDown(flags, point);
    // The base handler runs first, and the notification is sent only if the window still exists.
    if (GetSafeHwnd() != nullptr && (GetStyle() & SS_NOTIFY))
        NotifyParent(STN_CLICKED);
}

void CStatic::OnLButtonDblClk(UINT flags, CPoint point)
{
    CWnd::OnLButtonDblClk(flags, point);
    if (GetSafeHwnd() != nullptr && (GetStyle() & SS_NOTIFY))
        NotifyParent(STN_DBLCLK);
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        CPaintDC dc(this);
        PaintStatic(dc);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CStatic::PaintStatic(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    const ControlLook look = AskControlLook(this, dc, WM_CTLCOLORSTATIC);
    // The background is filled only for a custom look that is not transparent.
    if (look.custom && !look.transparent)
        dc.FillSolidRect(client, FromQColor(look.background));
    const DWORD style = GetStyle();
    if ((style & SS_TYPEMASK) == SS_BITMAP) {
        if (m_bitmap == nullptr || !m_bitmap->IsCreated())
            return;
        const CSize size = m_bitmap->GetSize();
        CPoint at(0, 0);
        if (style & SS_CENTERIMAGE)
            at = CPoint((client.Width() - size.cx) / 2, (client.Height() - size.cy) / 2);
        dc.DrawImage(at.x, at.y, m_bitmap->Image());
        return;
    }
    // The default look is button-text colour on a transparent background. A custom look keeps its
    // colours and is made transparent only without opaqueText.
    if (!look.custom) {
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        dc.SetBkMode(TRANSPARENT);
    } else if (!look.opaqueText) {
        dc.SetBkMode(TRANSPARENT);
    }
    // A disabled control always draws gray text, overriding any custom colour.
    if (!IsWindowEnabled())
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    std::string text = GetWindowText();
    dc.DrawText(&text, &client, StaticTextFormat(style));
}
