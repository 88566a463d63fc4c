// CFilter: turning handle drags on the response graph into parameter changes.
#include <algorithm>
#include <cmath>

#include "model/Filter.h"

namespace
{

constexpr int kShelfPivotHz = 2000;
constexpr int kEffectHighPassMaxHz = 1000;
constexpr int kEffectLowPassMinHz = 5000;

// Gain at a plot row, +20 dB at the top to -20 dB at the bottom, without the
// half-step bias of YToGain: the row of 0 dB gives exactly 0.0.
double RowToGain(int y, int height)
{
    if (height <= 0)
        return 0.0;
    return std::clamp(20.0 - 40.0 * y / height, kGainMinDb, kGainMaxDb);
}

// The cut-off that a crossover drag chooses for the cursor's frequency hz,
// given the other crossover's frequency, by drag mode.
int ChooseCutoff(int mode, bool highPass, int hz, int otherHz)
{
    switch (mode) {
    case kDragEffect:
        if (highPass) {
            if (hz <= otherHz)
                return std::min(hz, kEffectHighPassMaxHz);
            return hz >= kEffectHighPassMaxHz ? kEffectHighPassMaxHz : otherHz;
        }
        if (hz >= otherHz)
            return std::max(hz, kEffectLowPassMinHz);
        return hz <= kEffectLowPassMinHz ? kEffectLowPassMinHz : otherHz;
    case kDragOutputFrontLeftSurroundRight:
        if (highPass) {
            if (hz <= otherHz)
                return hz;
            return hz == kFreqMax ? kFreqMax : otherHz;
        }
        return hz >= otherHz ? hz : otherHz;
    default: // 0, 7, 8 and any other mode
        if (highPass)
            return hz <= otherHz ? hz : otherHz;
        return hz >= otherHz ? hz : otherHz;
    }
}

} // namespace

void CFilter::BeginHandleDrag(CPoint pt)
{
    m_ptGrabOffset = pt - m_rcHandle.CenterPoint();
}

void CFilter::BeginEdgeDrag(CPoint pt)
{
    const CRect& edge = m_bDragLeftEdge ? m_rcLeftEdge : m_rcRightEdge;
    m_ptGrabOffset = pt - edge.CenterPoint();
}

BOOL CFilter::OnDragHandle(CPoint pt)
{
    const int kind = m_nKind;
    if (kind != kPeaking && kind != kLowShelf && kind != kHighShelf)
        return 0;
    const int w = m_nPlotWidth;
    const int h = m_nPlotHeight;
    const CPoint p = pt - m_ptGrabOffset;
    const int x = std::clamp(p.x - kPlotLeft, 0, std::max(w, 0));
    const int y = std::clamp(p.y - kPlotTop, 0, std::max(h, 0));

    const int f0 = m_nFreq;
    const int g0 = GetGainIndex();
    if (!m_bGraphicEq)
        m_nFreq = XToFreq(x, w);
    const double gain = RowToGain(y, h);
    m_dGain = gain;
    if (gain == 0.0) {
        m_bBypass = 1;
    } else {
        m_bBypass = 0;
        m_bForcedOff = 0;
    }
    const int f1 = m_nFreq;
    const int g1 = GetGainIndex();
    const BOOL changed = f1 != f0 || g1 != g0 || y == 0;
    // The gain lands on the 0.1 dB grid before anything is stamped, so the
    // link never sends an intermediate value; the bypass flag stays as set above.
    m_dGain = g1 * 0.1 - 20.0;

    if (changed)
        SetFreq(f1, 1);
    if (kind == kLowShelf && f1 > kShelfPivotHz)
        SetFreq(kShelfPivotHz, 1);
    else if (kind == kHighShelf && f1 < kShelfPivotHz)
        SetFreq(kShelfPivotHz, 1);
    if (m_pLinkedSlider)
        m_pLinkedSlider->SetValue(g1);
    PlaceBandHandle();
    UpdateResponse();
    return changed;
}

BOOL CFilter::DragBandwidthEdge(CPoint pt)
{
    const int fe = XToFreq(pt.x - kPlotLeft, m_nPlotWidth);
    const double hz = m_nFreq;
    double octaves;
    if (m_bDragLeftEdge)
        octaves = std::log10(hz / fe) / std::log10(2.0);
    else if (m_bDragRightEdge)
        octaves = std::log10(fe / hz) / std::log10(2.0);
    else
        return 1;
    m_dBandwidth = std::clamp(octaves, kBandwidthMinOct, kBandwidthMaxOct);
    SetQIndex(GetQIndex());
    return 1;
}

int CFilter::DragCutoffHandle(CPoint pt, int otherHz)
{
    const int kind = m_nKind;
    if (kind != kHighPass && kind != kLowPass)
        return 0;
    const int mode = m_nDragMode;
    if (mode == kDragLocked)
        return otherHz;
    const bool highPass = kind == kHighPass;
    const int w = m_nPlotWidth;
    int x = pt.x - m_ptGrabOffset.x - kPlotLeft;
    const bool freeBelow = mode == kDragOutputFrontRightCenter || mode == kDragOutputFrontLeftSurroundRight;
    if (!freeBelow && x <= 0) {
        x = 0;
        if (highPass) {
            SetFreq(kFreqMin, 1);
            return 1;
        }
    }
    x = std::min(x, w);
    const int hz = XToFreq(x, w);
    if (hz == m_nFreq)
        return 0;
    SetFreq(ChooseCutoff(mode, highPass, hz, otherHz), 1);
    return 1;
}
