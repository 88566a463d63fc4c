/*
 * Paints a progress bar from two bitmaps instead of the common control's own drawing. OnPaint
 * blits the background, then the left part of the bar bitmap. OnEraseBkgnd does nothing, so these
 * two blits are the only drawing. The position lives in an atomic. SetPos either invalidates
 * directly or posts kPositionChanged, and WindowProc turns that message into the invalidation on
 * the user-interface thread.
 */
#include "controls/MyProgressCtrl.h"

#include <algorithm>

#include "platform/ui/WindowDC.h"

namespace
{
// Posted to the control itself: the position changed on another thread.
constexpr UINT kPositionChanged = WM_APP + 0x102;

void DrawBitmap(CDC& dc, CBitmap& bitmap, int width)
{
    if (!bitmap.IsCreated() || width <= 0)
        return;
    CDC src;
    src.CreateCompatibleDC(&dc);
    src.SelectObject(&bitmap);
    dc.BitBlt(0, 0, width, bitmap.GetSize().cy, &src, 0, 0, SRCCOPY);
}
} // namespace

BOOL CMyProgressCtrl::SetBkBitmap(UINT id)
{
    m_bmBk.DeleteObject();
    return m_bmBk.LoadBitmap(id);
}

BOOL CMyProgressCtrl::SetBarBitmap(UINT id)
{
    m_bmBar.DeleteObject();
    return m_bmBar.LoadBitmap(id);
}

void CMyProgressCtrl::SetPos(int pos)
{
    m_nPos.store(pos);
    if (IsUiThread())
        Invalidate(TRUE);
    else
        PostMessage(kPositionChanged);
}

BOOL CMyProgressCtrl::Reset()
{
    SetPos(0);
    return TRUE;
}

LRESULT CMyProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kPositionChanged) {
        Invalidate(TRUE);
        return 0;
    }
    return CProgressCtrl::WindowProc(message, wParam, lParam);
}

void CMyProgressCtrl::OnPaint()
{
    CPaintDC dc(this);
    DrawBitmap(dc, m_bmBk, m_bmBk.GetSize().cx);
    int lower = 0, upper = 0;
    GetRange(lower, upper);
    if (upper <= lower)
        return;
    // Example: range 0..200, position 50 and a bar 300 pixels wide give a share of 0.25, so 75
    // columns are copied. Position -10 copies none, and 250 copies all 300.
    const double share
        = std::clamp((static_cast<double>(m_nPos.load()) - lower) / (static_cast<double>(upper) - lower), 0.0, 1.0);
    DrawBitmap(dc, m_bmBar, static_cast<int>(m_bmBar.GetSize().cx * share));
}

BOOL CMyProgressCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}
