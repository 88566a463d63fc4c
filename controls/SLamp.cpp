/*
 * Draws the level meter: SetLevel records level and peak and draws at once, OnPaint draws on
 * demand, and both go through Draw, which lowers the peak by one each time.
 */
#include "controls/SLamp.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/WindowDC.h"

namespace
{
constexpr int kLowest = 4;
constexpr int kHighest = 40;
constexpr int kSteps = kHighest - kLowest; // 36 level steps across the width
constexpr COLORREF kGround = RGB(41, 41, 49);

int Component(double v)
{
    return static_cast<int>(std::clamp(std::trunc(v), 0.0, 255.0));
}

// Ramp column i of a meter whose rectangle ends at x = width: green, then
// more red up to yellow, then less green up to red.
COLORREF ColumnColor(int i, int width)
{
    // Shade rises by 510/width per column; on a 255-pixel meter column 127 has shade 254 (yellow)
    // and column 200 has shade 400, giving RGB(255,110,0).
    const double shade = i * std::max(510.0 / width, 1.0);
    if (shade <= 255.0)
        return RGB(Component(shade), 255, 0);
    return RGB(255, Component(510.0 - shade), 0);
}
} // namespace

void CSLamp::Initialize()
{
    GetClientRect(&m_rcClient);
    m_nLevel = 0;
    m_nPeak = 0;
}

void CSLamp::SetLevel(int v)
{
    m_nLevel = v;
    // The peak follows the raw v; only the level is clamped into 4..40.
    if (v > m_nPeak)
        m_nPeak = v;
    if (v == 0)
        m_nPeak = 0;
    m_nLevel = std::clamp(m_nLevel, kLowest, kHighest);
    if (GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    Draw(dc);
}

void CSLamp::Draw(CDC& dc)
{
    dc.FillSolidRect(m_rcClient, kGround);
    const int width = m_rcClient.right;
    if (width <= 0)
        return;
    const double s = width / static_cast<double>(kSteps);
    // With a 360-pixel width s is 10: level 4 lights column 0 only, and level 40 lights up to
    // column 360, which the loop stops at the width.
    const int lit = static_cast<int>(std::trunc((m_nLevel - kLowest) * s));
    const int peakX = static_cast<int>(std::min(std::trunc((m_nPeak - kLowest) * s), std::trunc(kSteps * s)));
    int i = 0;
    for (; i < width && i <= lit; ++i)
        dc.FillSolidRect(CRect(i, m_rcClient.top, i + 1, m_rcClient.bottom), ColumnColor(i, width));
    if (m_nPeak > 0) {
        // A peak past the right edge is drawn on the last column.
        const int x = peakX >= width ? width - 1 : peakX;
        dc.FillSolidRect(CRect(x, m_rcClient.top, x + 1, m_rcClient.bottom), ColumnColor(i, width));
        // Every draw, painting included, lets the peak fall by one level.
        --m_nPeak;
    }
}

void CSLamp::OnPaint()
{
    CPaintDC dc(this);
    Draw(dc);
}

BOOL CSLamp::OnEraseBkgnd(CDC*)
{
    // Draw fills the whole rectangle itself, so the background erase is skipped.
    return TRUE;
}
