/*
 * Maps between positions and pixels along one axis, loads channel and thumb pictures with optional
 * colour-key masks, paints them and turns mouse, key, wheel and focus input into new positions.
 * Input handlers work out a position, MoveTo or SetPos holds it within the range and invalidates,
 * and OnPaint draws the channel, restores what lay under the previous thumb and draws the thumb at
 * ValueToPixel(m_nPos). The saved thumb background (m_bmThumbBg with m_nThumbBgX/Y) links one
 * paint to the next. The press flags and timer 5 link button down, mouse moves, timer ticks and
 * release or capture loss. Every notice to the parent is posted, never sent.
 */
#include "controls/BitmapSlider.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "image/Tables.h"
#include "platform/gdi/Diagnostics.h"
#include "platform/gdi/MemDC.h"
#include "platform/ui/WindowDC.h"

namespace
{

// One wheel notch in delta units; OnMouseWheel moves the position one step per notch.
constexpr int kWheelNotch = 120;
// Mode 2 of the frequency placement counts from this many points above max.
constexpr int kFreqMode2Offset = 192;

// The monochrome mask of source: white where source has the key colour (the
// colour of pixel (px, py) for CBitmapSlider::kPixelColour), black elsewhere;
// the key pixels of source become black, so that the mask ANDed onto the
// destination and the source ORed over it leave the destination there.
bool PrepareMask(CBitmap& source, CBitmap& mask, COLORREF colour, int px, int py)
{
    // The old mask goes first, so a failed create leaves no mask and DrawPicture falls back to a
    // plain copy.
    mask.DeleteObject();
    const CSize size = source.GetSize();
    if (!source.IsCreated() || !mask.CreateMonochromeBitmap(size.cx, size.cy))
        return false;
    CDC src;
    src.CreateCompatibleDC(nullptr);
    src.SelectObject(&source);
    // kPixelColour has a nonzero top byte, which no RGB() colour has, so it cannot clash with a
    // real key colour.
    if (colour == CBitmapSlider::kPixelColour)
        colour = src.GetPixel(px, py); // CLR_INVALID outside: no key pixel
    CDC dst;
    dst.CreateCompatibleDC(nullptr);
    dst.SelectObject(&mask);
    // A colour-to-monochrome blit makes pixels equal to the source's background colour white and
    // all others black.
    src.SetBkColor(colour);
    dst.BitBlt(0, 0, size.cx, size.cy, &src, 0, 0, SRCCOPY);
    // A monochrome-to-colour blit turns white mask pixels into the background colour (black) and
    // black ones into the text colour (white). ANDing that blackens only the key pixels.
    src.SetTextColor(RGB(255, 255, 255));
    src.SetBkColor(RGB(0, 0, 0));
    src.BitBlt(0, 0, size.cx, size.cy, &dst, 0, 0, SRCAND);
    return true;
}

// Draws part (sx, sy, w, h) of picture at (x, y): through its mask when
// transparent, else as a plain copy.
void DrawPicture(
    CDC& dc, int x, int y, int w, int h, CBitmap& picture, CBitmap& mask, bool transparent, int sx = 0, int sy = 0)
{
    // Empty parts do occur: DrawChannel cuts the channel at the thumb centre, which can be 0 or
    // the full length.
    if (!picture.IsCreated() || w <= 0 || h <= 0)
        return;
    CDC src;
    src.CreateCompatibleDC(&dc);
    src.SelectObject(&picture);
    if (transparent && mask.IsCreated()) {
        CDC maskDC;
        maskDC.CreateCompatibleDC(&dc);
        maskDC.SelectObject(&mask);
        // Explicit black and white keep the DC's current colours from tinting the mask. AND keeps
        // the destination only where the mask is white, and OR then adds the source, whose key
        // pixels are black. Both colours are restored afterwards.
        const COLORREF text = dc.SetTextColor(RGB(0, 0, 0));
        const COLORREF back = dc.SetBkColor(RGB(255, 255, 255));
        dc.BitBlt(x, y, w, h, &maskDC, sx, sy, SRCAND);
        dc.BitBlt(x, y, w, h, &src, sx, sy, SRCPAINT);
        dc.SetTextColor(text);
        dc.SetBkColor(back);
    } else {
        dc.BitBlt(x, y, w, h, &src, sx, sy, SRCCOPY);
    }
}

// Loads a picture and, when transparent, its mask; false when the id does not load.
bool LoadPicture(UINT id, CBitmap& picture, CBitmap& mask, bool transparent, COLORREF colour, int px, int py)
{
    // Both are emptied first, so a failed load leaves nothing stale. A failed mask is ignored and
    // the picture is then drawn as a plain copy.
    picture.DeleteObject();
    mask.DeleteObject();
    if (!picture.LoadBitmap(id))
        return false;
    if (transparent)
        PrepareMask(picture, mask, colour, px, py);
    return true;
}

} // namespace

CBitmapSlider::CBitmapSlider()
{
    // Cursors need the GUI application; without one the arrow is shown.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        m_hCursor = LoadCursorResource(kHandCursorId);
}

// The window is torn down in the body, while the bitmap members still exist; they are destroyed
// only after it.
CBitmapSlider::~CBitmapSlider()
{
    DestroyWindow();
}

// ---------------------------------------------------------------- range and position

void CBitmapSlider::SetRangeMin(int min, BOOL redraw)
{
    m_nMin = min;
    if (redraw)
        Invalidate();
}

void CBitmapSlider::SetRangeMax(int max, BOOL redraw)
{
    m_nMax = max;
    if (redraw)
        Invalidate();
}

void CBitmapSlider::SetRange(int min, int max, BOOL redraw)
{
    // The minimum goes in without a redraw, so at most one invalidate happens, after both ends are
    // set.
    SetRangeMin(min, FALSE);
    SetRangeMax(max, redraw);
}

// The ends are ordered first, so min 100 and max 0 still clamp to 0..100. The long long input lets
// callers add a page or wheel step to INT_MAX without overflowing before the clamp.
int CBitmapSlider::Clamp(long long pos) const
{
    const long long low = std::min(m_nMin, m_nMax);
    const long long high = std::max(m_nMin, m_nMax);
    return static_cast<int>(std::clamp(pos, low, high));
}

void CBitmapSlider::MoveTo(long long pos)
{
    m_nPos = Clamp(pos);
    Invalidate();
}

void CBitmapSlider::SetPos(int pos)
{
    MoveTo(pos);
}

void CBitmapSlider::SetValue(int value)
{
    // Indirect with max 100: value 30 gives position 70. UpdateWindow paints now instead of
    // waiting for the next paint.
    m_nPos = Clamp(m_bDirect ? value : static_cast<long long>(m_nMax) - value);
    Invalidate();
    UpdateWindow();
}

int CBitmapSlider::GetValue() const
{
    return m_bDirect ? m_nPos : m_nMax - m_nPos;
}

void CBitmapSlider::SetFreqValue(int hz)
{
    long long pos = m_nPos;
    // Example with max 100 and table index 30: mode 1 gives position 70, mode 2 gives 262, and
    // MoveTo then holds that within the range. Mode 0 keeps the position but still clamps and
    // invalidates.
    if (m_nFreqMode == 1)
        pos = static_cast<long long>(m_nMax) - FreqToIndex(hz);
    else if (m_nFreqMode == 2)
        pos = static_cast<long long>(m_nMax) + kFreqMode2Offset - FreqToIndex(hz);
    MoveTo(pos);
}

int CBitmapSlider::GetFreqValue() const
{
    // The inverse of SetFreqValue: position 70 with max 100 gives index 30. In mode 2, position
    // 262 gives 100 - 262 + 192 = 30.
    long long index = static_cast<long long>(m_nMax) - m_nPos;
    if (m_nFreqMode == 2)
        index += kFreqMode2Offset;
    index = std::clamp<long long>(index, 0, kFreqPoints - 1);
    return static_cast<int>(g_FreqTable[static_cast<std::size_t>(index)]);
}

void CBitmapSlider::SetInvertedPos(int v)
{
    // Clamped only to int, not to the range: max 100 and v = -50 leave the position at 150.
    m_nPos = static_cast<int>(std::clamp<long long>(static_cast<long long>(m_nMax) - v, INT32_MIN, INT32_MAX));
    Invalidate();
}

int CBitmapSlider::SetPageSize(int size)
{
    // Any value is taken. Zero makes Page Up and Page Down do nothing, and a negative value swaps
    // them.
    const int old = m_nPage;
    m_nPage = size;
    return old;
}

void CBitmapSlider::SetMargin(int left, int top, int right, int bottom)
{
    SetMarginLeft(left);
    SetMarginTop(top);
    SetMarginRight(right);
    SetMarginBottom(bottom);
}

// ---------------------------------------------------------------- geometry

CBitmapSlider::Axis CBitmapSlider::GetAxis() const
{
    if (m_bVertical)
        return { m_nHeight, m_nThumbHeight, m_nMarginTop, m_nMarginBottom };
    return { m_nWidth, m_nThumbWidth, m_nMarginLeft, m_nMarginRight };
}

int CBitmapSlider::TravelLow() const
{
    const Axis a = GetAxis();
    // The span the thumb centre may take. TravelHigh never drops below TravelLow, which std::clamp
    // needs (low <= high) when the thumb is longer than the room.
    return a.marginLow + a.thumb / 2;
}

int CBitmapSlider::TravelHigh() const
{
    const Axis a = GetAxis();
    return std::max(TravelLow(), a.length - a.marginHigh - a.thumb / 2);
}

int CBitmapSlider::ValueToPixel(int pos) const
{
    const Axis a = GetAxis();
    // Example: H 200, mT 10, mB 10, th 20 gives travel 160. With range 0..100, position 50 maps to
    // trunc(160 * 50 / 100) + 10 + 10 = 100. The ±1e9 clamp keeps the int cast defined for extreme
    // ratios.
    const double travel = static_cast<double>(a.length) - a.marginLow - a.marginHigh - a.thumb;
    const double range = static_cast<double>(m_nMax) - m_nMin;
    double offset = 0.0;
    if (travel > 0.0 && range != 0.0)
        offset = std::trunc(travel * (static_cast<double>(pos) - m_nMin) / range);
    return static_cast<int>(std::clamp(offset, -1e9, 1e9)) + a.marginLow + a.thumb / 2;
}

int CBitmapSlider::PixelToValue(int coordinate) const
{
    const Axis a = GetAxis();
    // Inverse, with the numbers above: coordinate 100 gives along 80 and value 80 * 100 / 160 =
    // 50. Truncation moves fractional results toward zero. When travel exceeds range, several
    // pixels map to one position.
    const double travel = static_cast<double>(a.length) - a.marginHigh - a.marginLow - a.thumb;
    if (travel <= 0.0)
        return m_nMin;
    const double range = static_cast<double>(m_nMax) - m_nMin;
    const double along = static_cast<double>(coordinate) - a.marginLow - a.thumb / 2;
    const double value = std::trunc(m_nMin + along * range / travel);
    return static_cast<int>(std::clamp(value, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// ---------------------------------------------------------------- pictures

void CBitmapSlider::DeleteChannel()
{
    // Clearing the flags makes DrawChannel skip the channel until pictures load again.
    m_bmChannel.DeleteObject();
    m_bmChannelMask.DeleteObject();
    m_bmChannelActive.DeleteObject();
    m_bmChannelActiveMask.DeleteObject();
    m_bChannel = 0;
    m_bChannelActive = 0;
}

void CBitmapSlider::DeleteThumb()
{
    m_bmThumb.DeleteObject();
    m_bmThumbMask.DeleteObject();
    m_bmThumbActive.DeleteObject();
    m_bmThumbActiveMask.DeleteObject();
    m_bThumb = 0;
    m_bThumbActive = 0;
}

BOOL CBitmapSlider::SetBitmapChannel(UINT id, UINT activeId, BOOL transparent, COLORREF transColour, int px, int py)
{
    DeleteChannel();
    // What lay under the thumb belongs to the old channel.
    m_nThumbBgX = m_nThumbBgY = -1;
    // Invalidated before loading, so removal and failure repaint too. After id 0, m_nWidth,
    // m_nHeight and the window size keep their last values.
    Invalidate();
    if (id == 0)
        return TRUE;
    if (!LoadPicture(id, m_bmChannel, m_bmChannelMask, transparent, transColour, px, py))
        return FALSE;
    if (activeId != 0) {
        if (!LoadPicture(activeId, m_bmChannelActive, m_bmChannelActiveMask, transparent, transColour, px, py)) {
            DeleteChannel();
            return FALSE;
        }
        m_bChannelActive = 1;
        // The active picture must match, because DrawChannel cuts both at the same coordinate with
        // the same width and height.
        SABRELI_ASSERT(m_bmChannelActive.GetSize() == m_bmChannel.GetSize());
    }
    m_nWidth = m_bmChannel.GetSize().cx;
    m_nHeight = m_bmChannel.GetSize().cy;
    // Sizes the window to the picture, then rereads the client rectangle so m_rcClient matches.
    SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(&m_rcClient);
    m_bTransparentChannel = transparent;
    m_bChannel = 1;
    return TRUE;
}

BOOL CBitmapSlider::SetBitmapThumb(UINT id, UINT activeId, BOOL transparent, COLORREF transColour, int px, int py)
{
    DeleteThumb();
    Invalidate();
    if (id == 0) {
        // With no thumb there is nothing left to erase, so the saved background goes too.
        m_bmThumbBg.DeleteObject();
        m_nThumbBgX = m_nThumbBgY = -1;
        return TRUE;
    }
    if (!LoadPicture(id, m_bmThumb, m_bmThumbMask, transparent, transColour, px, py))
        return FALSE;
    if (activeId != 0) {
        if (!LoadPicture(activeId, m_bmThumbActive, m_bmThumbActiveMask, transparent, transColour, px, py)) {
            DeleteThumb();
            return FALSE;
        }
        m_bThumbActive = 1;
        SABRELI_ASSERT(m_bmThumbActive.GetSize() == m_bmThumb.GetSize());
    }
    m_nThumbWidth = m_bmThumb.GetSize().cx;
    m_nThumbHeight = m_bmThumb.GetSize().cy;
    // Without a channel, the thumb's bounds come from the client area; otherwise the channel's
    // size stands.
    if (!m_bChannel) {
        GetClientRect(&m_rcClient);
        m_nWidth = m_rcClient.Width();
        m_nHeight = m_rcClient.Height();
    }
    SABRELI_ASSERT(m_nThumbWidth <= m_nWidth && m_nThumbHeight <= m_nHeight);
    m_bTransparentThumb = transparent;
    m_bThumb = 1;
    return TRUE;
}

// ---------------------------------------------------------------- state

void CBitmapSlider::SetActive(BOOL active)
{
    // Compared as truth values, so passing a different nonzero value does not repaint.
    if ((active != 0) == (m_bActive != 0))
        return;
    m_bActive = active != 0;
    Invalidate();
}

void CBitmapSlider::Enable(BOOL enable)
{
    m_bEnabled = enable;
    // m_bPressed is cleared before releasing the capture, so OnCaptureChanged does not call
    // EndPress. No WM_SLIDER_MOVED is posted.
    if (!enable && (m_bDragging || m_bPressed)) {
        m_bPressed = false;
        m_bDragging = 0;
        KillTimer(kMovingTimer);
        if (CWnd::GetCapture() == this)
            CWnd::ReleaseCapture();
    }
    Invalidate();
}

void CBitmapSlider::SetDrawFocusRect(BOOL draw, BOOL redraw)
{
    m_bDrawFocusRect = draw;
    if (redraw)
        Invalidate();
}

void CBitmapSlider::PostToParent(UINT message)
{
    // lParam carries the position, not the value; the parent converts it with GetValue.
    if (CWnd* parent = GetParent())
        parent->PostMessage(message, static_cast<WPARAM>(GetDlgCtrlID()), static_cast<LPARAM>(m_nPos));
}

// ---------------------------------------------------------------- messages

LRESULT CBitmapSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handled here and answered 0; it never reaches the base window procedure.
    if (message == WM_SLIDER_ACTIVATE) {
        SetFocus();
        m_bActive = 1;
        Invalidate();
        return 0;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

BOOL CBitmapSlider::OnEraseBkgnd(CDC*)
{
    // Background erasing is skipped; OnPaint covers the client area through its memory DC.
    return TRUE;
}

void CBitmapSlider::DrawChannel(CDC& dc)
{
    if (!m_bChannel)
        return;
    const bool transparent = m_bTransparentChannel != 0;
    // Horizontal example: W 200 and thumb centre 100 draw the active picture over 0..99 and the
    // plain one over 100..199. The plain part uses source offset c, so both stay aligned. A
    // disabled slider shows only the plain channel.
    if (m_bChannelActive && m_bEnabled) {
        const int c = ValueToPixel(m_nPos);
        if (m_bVertical) {
            DrawPicture(dc, 0, c, m_nWidth, m_nHeight - c, m_bmChannel, m_bmChannelMask, transparent, 0, c);
            DrawPicture(dc, 0, 0, m_nWidth, c, m_bmChannelActive, m_bmChannelActiveMask, transparent);
        } else {
            DrawPicture(dc, c, 0, m_nWidth - c, m_nHeight, m_bmChannel, m_bmChannelMask, transparent, c, 0);
            DrawPicture(dc, 0, 0, c, m_nHeight, m_bmChannelActive, m_bmChannelActiveMask, transparent);
        }
    } else {
        DrawPicture(dc, 0, 0, m_nWidth, m_nHeight, m_bmChannel, m_bmChannelMask, transparent);
    }
}

void CBitmapSlider::DrawThumb(CDC& dc)
{
    // A disabled slider shows no thumb at all.
    if (!m_bThumb || !m_bEnabled)
        return;
    const bool useActive = m_bThumbActive && (m_bDragging || m_bActive);
    CBitmap& picture = useActive ? m_bmThumbActive : m_bmThumb;
    CBitmap& mask = useActive ? m_bmThumbActiveMask : m_bmThumbMask;
    const int centre = ValueToPixel(m_nPos);
    const int x = m_bVertical ? m_nMarginLeft : centre - m_nThumbWidth / 2;
    const int y = m_bVertical ? centre - m_nThumbHeight / 2 : m_nMarginTop;
    // Only a missing or transparent channel needs the saved background. An opaque channel repaints
    // everything under the thumb on each paint.
    if (!m_bChannel || m_bTransparentChannel) {
        // Saved, so that the next paint can take the thumb away again.
        if (m_bmThumbBg.GetSize() != CSize(m_nThumbWidth, m_nThumbHeight)) {
            m_bmThumbBg.DeleteObject();
            m_bmThumbBg.CreateCompatibleBitmap(m_nThumbWidth, m_nThumbHeight);
        }
        CDC bg;
        bg.CreateCompatibleDC(&dc);
        bg.SelectObject(&m_bmThumbBg);
        bg.BitBlt(0, 0, m_nThumbWidth, m_nThumbHeight, &dc, x, y, SRCCOPY);
        m_nThumbBgX = x;
        m_nThumbBgY = y;
    }
    DrawPicture(dc, x, y, m_nThumbWidth, m_nThumbHeight, picture, mask, m_bTransparentThumb != 0);
}

void CBitmapSlider::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC dc(&paint, &client, m_bTransparentChannel);
    // The focus rectangle goes first, under the channel, so it shows only where no opaque channel
    // covers it. It is drawn once per pending mark.
    if (m_bFocusRectPending && (!m_bChannel || m_bTransparentChannel)) {
        dc.DrawFocusRect(client);
        m_bFocusRectPending = 0;
    }
    DrawChannel(dc);
    // Restores the area under the previous thumb before the new thumb is drawn. The coordinates
    // are reset so each save is restored only once.
    if (m_nThumbBgX != -1 && m_nThumbBgY != -1 && m_bmThumbBg.IsCreated()) {
        CDC bg;
        bg.CreateCompatibleDC(&dc);
        bg.SelectObject(&m_bmThumbBg);
        const CSize size = m_bmThumbBg.GetSize();
        dc.BitBlt(m_nThumbBgX, m_nThumbBgY, size.cx, size.cy, &bg, 0, 0, SRCCOPY);
        m_nThumbBgX = m_nThumbBgY = -1;
    }
    DrawThumb(dc);
    // Marked after this paint, so the rectangle appears on the following paint.
    if (m_bDrawFocusRect && m_bActive && m_bEnabled)
        m_bFocusRectPending = 1;
}

void CBitmapSlider::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_bEnabled) {
        m_bPressed = true;
        SetCapture();
        SetFocus();
        m_bDragging = 1;
        // A press within half a thumb of its centre keeps that offset, so the thumb does not jump.
        // Example: centre 100, th 20, press at 106 gives offset 6, and a later move to 126 aims at
        // 120.
        const int coordinate = m_bVertical ? point.y : point.x;
        const int thumb = m_bVertical ? m_nThumbHeight : m_nThumbWidth;
        const int d = coordinate - ValueToPixel(m_nPos);
        m_nDragOffset = std::abs(d) <= thumb / 2 ? d : 0;
        const int p = std::clamp(coordinate - m_nDragOffset, TravelLow(), TravelHigh());
        // A press on the thumb gives exactly its own pixel, so a drag starts without a move.
        // Beside the thumb, m_bDragging is cleared, so mouse moves do nothing. m_bMoved still lets
        // the timer report the step.
        if (p != ValueToPixel(m_nPos)) {
            // Beside the thumb: one step toward the press, no drag.
            MoveTo(static_cast<long long>(m_nPos) + (PixelToValue(p) < m_nPos ? -1 : 1));
            m_bMoved = 1;
            m_bDragging = 0;
        }
        // The timer turns m_bMoved into at most one WM_SLIDER_MOVING per tick.
        SetTimer(kMovingTimer, kMovingPeriodMs);
        Invalidate();
    }
    CStatic::OnLButtonDown(flags, point);
}

void CBitmapSlider::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_bDragging || !m_bEnabled)
        return;
    const int coordinate = m_bVertical ? point.y : point.x;
    const int p = std::clamp(coordinate - m_nDragOffset, TravelLow(), TravelHigh());
    // Compared in pixels, so moves that land on the thumb's current pixel do not move it again.
    // SetPos holds the result within the range.
    if (p != ValueToPixel(m_nPos)) {
        SetPos(PixelToValue(p));
        m_bMoved = 1;
    }
    CStatic::OnMouseMove(flags, point);
}

void CBitmapSlider::EndPress()
{
    // WM_SLIDER_MOVED is posted even when nothing moved. The timer stops, so no moving notice
    // follows it.
    m_bPressed = false;
    m_bDragging = 0;
    Invalidate();
    PostToParent(WM_SLIDER_MOVED);
    m_bMoved = 0;
    KillTimer(kMovingTimer);
}

void CBitmapSlider::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_bEnabled) {
        m_bPressed = false; // the capture change below is no loss
        if (CWnd::GetCapture() == this)
            CWnd::ReleaseCapture();
        EndPress();
    }
    CStatic::OnLButtonUp(flags, point);
}

void CBitmapSlider::OnCaptureChanged(CWnd* wnd)
{
    // Another window took the mouse (a message box, say) while the button was
    // held here: the release will never arrive, so the press ends now.
    if (m_bPressed && wnd != this)
        EndPress();
    CStatic::OnCaptureChanged(wnd);
}

void CBitmapSlider::OnTimer(UINT_PTR id)
{
    if (id == kMovingTimer) {
        // However many moves came since the last tick, one notice goes out.
        if (m_bMoved) {
            PostToParent(WM_SLIDER_MOVING);
            m_bMoved = 0;
        }
        return;
    }
    CStatic::OnTimer(id);
}

UINT CBitmapSlider::OnGetDlgCode()
{
    // While Tab is held, the base answer applies and the dialog can move the focus. Otherwise this
    // control asks for every key, arrows included.
    if (GetKeyState(static_cast<int>(VK_TAB)) & 0x8000)
        return CStatic::OnGetDlgCode();
    return DLGC_WANTALLKEYS;
}

void CBitmapSlider::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (m_bEnabled) {
        const long long pos = m_nPos;
        // With the defaults, Up lowers the position. On a vertical slider the thumb then rises
        // and, indirect, the value grows.
        const int arrow = m_bReverseArrows ? -1 : 1;
        bool handled = true;
        switch (key) {
        case VK_LEFT:
        case VK_UP:
            MoveTo(pos - arrow);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            MoveTo(pos + arrow);
            break;
        case VK_HOME:
            MoveTo(m_nMin);
            break;
        case VK_END:
            MoveTo(m_nMax);
            break;
        case VK_PRIOR:
            // Page Up and Page Down step by m_nPage (20 by default). MoveTo holds every result
            // within the range.
            MoveTo(pos - m_nPage);
            break;
        case VK_NEXT:
            MoveTo(pos + m_nPage);
            break;
        default:
            handled = false;
            break;
        }
        if (handled)
            PostToParent(WM_SLIDER_MOVED);
    }
    CStatic::OnKeyDown(key, repeat, flags);
}

BOOL CBitmapSlider::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (m_bEnabled) {
        // Whole notches step; smaller deltas (touchpads) add up until they
        // make one. A turn the other way starts over.
        if ((delta > 0 && m_nWheelRest < 0) || (delta < 0 && m_nWheelRest > 0))
            m_nWheelRest = 0;
        m_nWheelRest += delta;
        const int notches = m_nWheelRest / kWheelNotch;
        m_nWheelRest -= notches * kWheelNotch;
        if (notches != 0)
            MoveTo(static_cast<long long>(m_nPos) - notches);
        // Posted after every wheel message, even one that made no whole notch.
        PostToParent(WM_SLIDER_MOVED);
    }
    return CStatic::OnMouseWheel(flags, delta, point);
}

void CBitmapSlider::OnSetFocus(CWnd* oldWnd)
{
    CStatic::OnSetFocus(oldWnd);
    if (m_buddyHighlight)
        m_buddyHighlight(TRUE);
    m_bActive = 1;
    // Getting the focus also tells the parent, as a moving notice.
    PostToParent(WM_SLIDER_MOVING);
    Invalidate();
}

void CBitmapSlider::OnKillFocus(CWnd* newWnd)
{
    CStatic::OnKillFocus(newWnd);
    if (m_buddyHighlight)
        m_buddyHighlight(FALSE);
    m_bActive = 0;
    Invalidate();
}

BOOL CBitmapSlider::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(m_bHandCursor && m_hCursor != nullptr ? m_hCursor : LoadStandardCursor(IDC_ARROW));
    return TRUE;
}

void CBitmapSlider::OnDestroy()
{
    m_bPressed = false; // the capture released on the way out is no loss
    CStatic::OnDestroy();
    // The pictures are freed after the base handler. The saved thumb position is cleared so that
    // no later paint blits from the emptied background.
    DeleteChannel();
    DeleteThumb();
    m_bmThumbBg.DeleteObject();
    m_nThumbBgX = m_nThumbBgY = -1;
}
