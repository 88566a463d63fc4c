// CFilter: where its handles and label sit on the response graph.
#include <algorithm>
#include <cmath>

#include "model/Filter.h"

namespace
{

constexpr int kHandleSize = 16;
constexpr int kHalfHandle = 8;

} // namespace

// The handle is placed before the label and the edge handles, because both of them read
// m_rcHandle. A bypassed band sits on the 0 dB row.
void CFilter::PlaceBandHandle()
{
    const int w = m_nPlotWidth;
    const int h = m_nPlotHeight;
    const double gain = IsBypassed() ? 0.0 : m_dGain.load();
    int x = FreqToX(m_nFreq, w) - kHalfHandle;
    int y = GainToY(gain, h) - kHalfHandle;
    // The handle may reach up to 8 pixels above or left of the plot. A top below 1 snaps to 0, so
    // a computed top of -5 becomes 0. A left below 1 snaps to 0 only for items 9 and up.
    x = std::max(x, -kHalfHandle);
    y = std::max(y, -kHalfHandle);
    if (y < 1)
        y = 0;
    if (x < 1 && m_nItem >= 9)
        x = 0;
    int right = x + kHandleSize;
    int bottom = y + kHandleSize;
    // At the right or bottom edge, the handle is pushed back so that it stays 16 pixels across.
    if (right > w) {
        right = w;
        x = w - kHandleSize;
    }
    if (bottom > h) {
        bottom = h;
        y = h - kHandleSize;
    }
    m_rcHandle = { x + kPlotLeft, y + kPlotTop, right + kPlotLeft, bottom + kPlotTop };

    const CRect& hr = m_rcHandle;
    CRect label { hr.left, hr.top + 25, hr.right, hr.bottom + 25 };
    const int plotRight = w + kPlotLeft;
    const int kind = m_nKind;
    // Shelf labels extend 90 pixels right of the handle and other labels 210. Near the plot's
    // right edge, a label is pinned there instead, 116 or 200 pixels wide.
    if (kind == kLowShelf || kind == kHighShelf) {
        if (hr.right + 110 <= plotRight) {
            label.right = hr.right + 90;
        } else {
            label.right = plotRight;
            label.left = plotRight - 116;
        }
    } else if (hr.right + 200 <= plotRight) {
        label.right = hr.right + 210;
    } else {
        label.right = plotRight;
        label.left = plotRight - 200;
    }
    if (hr.bottom >= h - 15) {
        label.top = hr.top - 25;
        label.bottom = hr.bottom - 25;
    }
    m_rcLabel = label;
    PlaceEdgeHandles();
}

void CFilter::PlaceEdgeHandles()
{
    const int w = m_nPlotWidth;
    const CPoint c = m_rcHandle.CenterPoint();
    // The edges sit 10 pixels below the centre for a gain of 0 dB or more and 10 pixels above for
    // a cut. They mark the frequency times and divided by 2 to the bandwidth, so 1000 Hz at 0.2
    // octave puts them near 1149 Hz and 871 Hz.
    const int cy = c.y + (m_dGain >= 0.0 ? 10 : -10);
    const double span = std::pow(2.0, m_dBandwidth.load());
    const int hz = m_nFreq;
    const int xr = FreqToX(hz * span, w) + 45;
    m_rcRightEdge = { xr - 6, cy - 6, xr + 7, cy + 6 };
    const int xl = FreqToX(hz / span, w) + 25;
    m_rcLeftEdge = { xl - 7, cy - 6, xl + 6, cy + 6 };
}

void CFilter::PlaceCrossoverHandle()
{
    const int w = m_nPlotWidth;
    const bool highPass = m_nKind == kHighPass;
    // Only the sides are limited, each to at most 8 pixels outside the plot. The row is fixed at
    // -12 dB for a high-pass and -15 dB for a low-pass.
    int x = std::max(FreqToX(m_nFreq, w) - kHalfHandle, -kHalfHandle);
    const int y = GainToY(highPass ? -12.0 : -15.0, m_nPlotHeight);
    int right = x + kHandleSize;
    const int bottom = y + kHandleSize;
    if (right > w + kHalfHandle) {
        right = w + kHalfHandle;
        x = right - kHandleSize;
    }
    m_rcHandle = { x + kPlotLeft, y + kPlotTop, right + kPlotLeft, bottom + kPlotTop };

    const CRect& hr = m_rcHandle;
    const int plotRight = w + kPlotLeft;
    CRect label;
    if (hr.right + 50 <= plotRight) {
        label.left = hr.left;
        label.right = hr.right + 50;
    } else {
        label.right = plotRight;
        label.left = plotRight - 66;
    }
    label.top = highPass ? hr.top + 15 : hr.top - 15;
    label.bottom = highPass ? hr.bottom + 25 : hr.bottom + 20;
    m_rcLabel = label;
}
