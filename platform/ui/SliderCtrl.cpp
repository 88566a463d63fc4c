/*
 * Keeps the slider's range, position, step sizes and drag state, maps positions to pixels along
 * the client area, paints the channel, ticks and thumb, and turns mouse, key and wheel input into
 * position changes reported to the parent. PosToPixel and PixelToPos both rest on Travel, so
 * painting, hit testing and dragging share one mapping. Input handlers move the position with
 * SetPos and then call Report. The parent may destroy the control while it handles a report, so
 * the handle is checked again before any further report or base-class call.
 */
#include "platform/ui/SliderCtrl.h"

#include <QWidget>
#include <algorithm>

#include "platform/ui/WindowDC.h"

namespace
{
constexpr int kThumbLength = 10; // along the channel
constexpr int kMargin = 8; // from the ends to the first and last thumb centre
} // namespace

// WM_CREATE gives the widget strong focus so a click or Tab can focus it and it gets the arrow
// keys. A style change may switch the orientation or the ticks, so the whole control is repainted.
LRESULT CSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE && GetWidget() != nullptr)
        GetWidget()->setFocusPolicy(Qt::StrongFocus);
    if (message == WM_STYLECHANGED)
        Invalidate(TRUE);
    return CWnd::WindowProc(message, wParam, lParam);
}

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw)
{
    m_min = minimum;
    // A maximum below the minimum collapses the range to the one value minimum: SetRange(10, 5)
    // gives 10..10.
    m_max = std::max(minimum, maximum);
    m_pos = std::clamp(m_pos, m_min, m_max);
    if (redraw)
        Invalidate(TRUE);
}

void CSliderCtrl::GetRange(int& minimum, int& maximum) const
{
    minimum = m_min;
    maximum = m_max;
}

void CSliderCtrl::SetPos(int pos)
{
    m_pos = std::clamp(pos, m_min, m_max);
    Invalidate(TRUE);
}

int CSliderCtrl::SetLineSize(int size)
{
    const int old = m_line;
    m_line = size;
    return old;
}

int CSliderCtrl::SetPageSize(int size)
{
    const int old = m_page;
    m_page = size;
    return old;
}

void CSliderCtrl::SetTicFreq(int frequency)
{
    // A frequency below 1 becomes 1, so the tick loop in OnPaint always advances.
    m_ticFreq = std::max(1, frequency);
    Invalidate(TRUE);
}

// The pixels between the first and last thumb centres, at least 1 so PixelToPos never divides by
// zero: a width of 200 gives 200 - 2 * 8 = 184.
int CSliderCtrl::Travel() const
{
    CRect rc;
    GetClientRect(&rc);
    return std::max(1, (Vertical() ? rc.Height() : rc.Width()) - 2 * kMargin);
}

int CSliderCtrl::PosToPixel(int pos) const
{
    // Done in long long so a span near the full int range and its product with Travel cannot
    // overflow. With range 0..100 and Travel 184, pos 50 maps to 8 + 50 * 184 / 100 = 100.
    const long long span = static_cast<long long>(m_max) - m_min;
    if (span <= 0)
        return kMargin;
    return kMargin + static_cast<int>((static_cast<long long>(pos) - m_min) * Travel() / span);
}

int CSliderCtrl::PixelToPos(int pixel) const
{
    const long long span = static_cast<long long>(m_max) - m_min;
    const int offset = std::clamp(pixel - kMargin, 0, Travel());
    // Adding half of Travel before dividing rounds to the nearest position. With range 0..100 and
    // Travel 184, pixel 100 gives offset 92, and (92 * 100 + 92) / 184 = 50.
    const long long pos = m_min + (offset * span + Travel() / 2) / Travel();
    return static_cast<int>(std::clamp<long long>(pos, m_min, m_max));
}

// A null rect is ignored. The channel is 4 pixels across, centred in the control, and reaches 2
// pixels past each end thumb centre.
void CSliderCtrl::GetChannelRect(RECT* rect) const
{
    if (rect == nullptr)
        return;
    CRect rc;
    GetClientRect(&rc);
    if (Vertical()) {
        const int x = rc.Width() / 2;
        *rect = CRect(x - 2, kMargin - 2, x + 2, rc.Height() - kMargin + 2);
    } else {
        const int y = rc.Height() / 2;
        *rect = CRect(kMargin - 2, y - 2, rc.Width() - kMargin + 2, y + 2);
    }
}

// The thumb is kThumbLength long along the channel and 16 pixels across, centred on the position's
// pixel.
void CSliderCtrl::GetThumbRect(RECT* rect) const
{
    if (rect == nullptr)
        return;
    CRect rc;
    GetClientRect(&rc);
    const int at = PosToPixel(m_pos);
    if (Vertical())
        *rect = CRect(rc.Width() / 2 - 8, at - kThumbLength / 2, rc.Width() / 2 + 8, at + kThumbLength / 2);
    else
        *rect = CRect(at - kThumbLength / 2, rc.Height() / 2 - 8, at + kThumbLength / 2, rc.Height() / 2 + 8);
}

void CSliderCtrl::Report(UINT code)
{
    if (GetParent() == nullptr || GetSafeHwnd() == nullptr)
        return;
    // The position rides in the high word only for the two thumb codes; every other code carries
    // 0.
    const UINT pos = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<UINT>(m_pos) : 0u;
    GetParent()->SendMessage(Vertical() ? WM_VSCROLL : WM_HSCROLL,
        MAKEWPARAM(static_cast<int>(code), static_cast<int>(pos)), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CSliderCtrl::StepBy(int delta, UINT code)
{
    // The sum is clamped in long long, so a large delta cannot wrap around int.
    SetPos(static_cast<int>(std::clamp<long long>(static_cast<long long>(m_pos) + delta, m_min, m_max)));
    // The handle is saved because the parent's handler for the first report may destroy the
    // control. TB_ENDTRACK is sent only if this object still owns that handle.
    const HWND self = GetSafeHwnd();
    Report(code);
    if (CWnd::FromHandle(self) == this)
        Report(TB_ENDTRACK);
}

void CSliderCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CRect channel;
    GetChannelRect(&channel);
    dc.DrawEdge(&channel, EDGE_SUNKEN, BF_RECT);
    if (!(GetStyle() & TBS_NOTICKS) && m_max > m_min) {
        const COLORREF tick = GetSysColor(COLOR_BTNTEXT);
        // Ticks fall at m_min plus whole multiples of m_ticFreq, never past m_max: 0..100 with
        // frequency 30 gives 0, 30, 60 and 90. The loop counter is long long so the last step
        // cannot overflow int.
        for (long long v = m_min; v <= m_max; v += m_ticFreq) {
            const int at = PosToPixel(static_cast<int>(v));
            if (Vertical())
                dc.FillSolidRect(rc.Width() / 2 + 10, at, 3, 1, tick);
            else
                dc.FillSolidRect(at, rc.Height() / 2 + 10, 1, 3, tick);
        }
    }
    CRect thumb;
    GetThumbRect(&thumb);
    // The thumb is drawn lighter while it is being dragged.
    dc.FillSolidRect(thumb, GetSysColor(m_dragging ? COLOR_3DLIGHT : COLOR_BTNFACE));
    dc.DrawEdge(&thumb, EDGE_RAISED, BF_RECT);
    if (GetWidget() != nullptr && GetWidget()->hasFocus())
        dc.DrawFocusRect(rc);
}

void CSliderCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    if (GetWidget() != nullptr)
        GetWidget()->setFocus(Qt::MouseFocusReason);
    CRect thumb;
    GetThumbRect(&thumb);
    // A press on the thumb starts a drag. m_dragOffset keeps the press's distance from the thumb
    // centre so the thumb does not jump: a centre at 100 and a press at 103 give offset 3.
    const int along = Vertical() ? point.y : point.x;
    if (thumb.PtInRect(point)) {
        m_dragging = true;
        m_dragOffset = along - PosToPixel(m_pos);
        SetCapture();
        Invalidate(FALSE);
    } else {
        // A press beside the thumb moves one page toward the press and reports it at once. The
        // nonzero direction tells OnLButtonUp to send TB_ENDTRACK.
        m_pagingDirection = along < PosToPixel(m_pos) ? -1 : 1;
        SetPos(static_cast<int>(
            std::clamp<long long>(static_cast<long long>(m_pos) + m_pagingDirection * m_page, m_min, m_max)));
        Report(m_pagingDirection < 0 ? TB_PAGEUP : TB_PAGEDOWN);
        if (GetSafeHwnd() != nullptr)
            SetCapture();
    }
    if (GetSafeHwnd() != nullptr)
        CWnd::OnLButtonDown(flags, point);
}

void CSliderCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (m_dragging) {
        // Only a change of whole position is reported, so small moves within one step send
        // nothing.
        const int pos = PixelToPos((Vertical() ? point.y : point.x) - m_dragOffset);
        if (pos != m_pos) {
            SetPos(pos);
            Report(TB_THUMBTRACK);
        }
    }
    if (GetSafeHwnd() != nullptr)
        CWnd::OnMouseMove(flags, point);
}

void CSliderCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    // Both flags are read and cleared before the capture is released and reports go out, so
    // re-entrant handling sees the control idle. A drag ends with TB_THUMBPOSITION and
    // TB_ENDTRACK; a channel press, whose page code went out at the press, ends with TB_ENDTRACK
    // only.
    const bool dragged = m_dragging;
    const bool paged = m_pagingDirection != 0;
    m_dragging = false;
    m_pagingDirection = 0;
    if (GetCapture() == this)
        ReleaseCapture();
    if (dragged || paged) {
        const HWND self = GetSafeHwnd();
        Invalidate(FALSE);
        if (dragged)
            Report(TB_THUMBPOSITION);
        if (CWnd::FromHandle(self) == this)
            Report(TB_ENDTRACK);
    }
    if (GetSafeHwnd() != nullptr)
        CWnd::OnLButtonUp(flags, point);
}

void CSliderCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        StepBy(-m_line, TB_LINEUP);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        StepBy(m_line, TB_LINEDOWN);
        break;
    case VK_PRIOR:
        StepBy(-m_page, TB_PAGEUP);
        break;
    case VK_NEXT:
        StepBy(m_page, TB_PAGEDOWN);
        break;
    case VK_HOME:
        // Home and End pass the distance to an end, so StepBy lands exactly on m_min or m_max.
        StepBy(m_min - m_pos, TB_TOP);
        break;
    case VK_END:
        StepBy(m_max - m_pos, TB_BOTTOM);
        break;
    default:
        break;
    }
    if (GetSafeHwnd() != nullptr)
        CWnd::OnKeyDown(key, repeat, flags);
}

BOOL CSliderCtrl::OnMouseWheel(UINT, short delta, CPoint)
{
    // Partial wheel deltas build up across events: three deltas of 40 give one notch on the third.
    // The remainder keeps its sign, so -200 gives -1 notch and leaves -80.
    m_wheel += delta;
    const int notches = m_wheel / WHEEL_DELTA;
    m_wheel %= WHEEL_DELTA;
    if (notches != 0) // away from the user moves toward the minimum, as the up arrow does
        StepBy(-notches * m_line, notches > 0 ? TB_LINEUP : TB_LINEDOWN);
    return TRUE;
}

UINT CSliderCtrl::OnGetDlgCode()
{
    // The dialog leaves the arrow keys to the control.
    return DLGC_WANTARROWS;
}
