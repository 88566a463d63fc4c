// The panel's refresh, its band columns' handlers, their group copies and
// the highlights.

#include <algorithm>

#include "controls/SurfaceState.h"
#include "dialogs/OutputDlg.h"
#include "dialogs/OutputPanelHost.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"

namespace
{

constexpr COLORREF kLabelColour = RGB(200, 200, 200);
constexpr COLORREF kHighlightColour = RGB(255, 0, 0);
constexpr int kLabelHeight = 15;
constexpr DWORD kNormalWeight = 1;
// This is the index shown for a bypassed band, the middle of the 0..400 gain range.
constexpr int kGainCentre = 200; // 0 dB

bool IsBand(int n)
{
    return n >= 0 && n < COutputDlg::kBands;
}

bool IsOutput(int n)
{
    // kLinkGroupCount bounds g_nCurChannel and every index into g_nLinkGroup and g_pOutputs.
    return n >= 0 && n < kLinkGroupCount;
}

} // namespace

CFilter* COutputDlg::Band(int n) const
{
    // This returns null when no output is loaded or n is out of range. Each handler's null check
    // covers both cases.
    return m_pOutput != nullptr && IsBand(n) ? m_pOutput->GetEqBand(n) : nullptr;
}

void COutputDlg::UpdateFromModel()
{
    // Every step touches controls, so nothing happens before the window exists.
    if (GetSafeHwnd() == nullptr)
        return;
    // 1.
    m_pOutput = m_pData != nullptr && IsOutput(g_nCurChannel) ? m_pData->GetOutput(g_nCurChannel) : nullptr;
    if (m_pOutput == nullptr)
        return;
    // 2.
    UpdateAllBypassIndicators();
    // 3.
    m_bGraphicMode = m_pOutput->GetAllBypass() ? TRUE : FALSE;
    m_modeButton.SetCheck(m_bGraphicMode);
    if (m_pHost != nullptr)
        m_pHost->SetEqModeCheck(m_bGraphicMode);
    EnableFreqQEdits(m_bGraphicMode);
    // 4.
    for (int n = 0; n < kBands; ++n) {
        LoadBand(n);
        Band(n)->SetLinkedSlider(&m_sliders[n]);
        // This runs after LoadBand, so a bypassed band shows 0.0 and the centre position instead
        // of its stored gain.
        ShowBandBypass(Band(n)->IsBypassed(), n);
    }
    // The crossover, output gain and limiter, loaded without notices.
    LoadCrossover();
    // 5.
    OnViewModeChanged(1);
    // Both helpers first restore the control they currently highlight, and with FALSE they mark
    // nothing new, which clears the previous output's highlight.
    HighlightBandLabel(0, FALSE);
    HighlightBandEdit(0, kFreqRow, FALSE);
    m_pHighlightLabel = nullptr;
    m_pHighlightEdit = nullptr;
}

// Band n's frequency, Q and gain into its spins and slider (clamped to their
// ranges, so a value from the device never raises the spin's error).
void COutputDlg::LoadBand(int n)
{
    const CFilter* band = Band(n);
    // The m_nLast* values end up holding band n, which the group copies read next. Band(n) must be
    // non-null here. A stored frequency of 25000 loads as 20000.
    m_nLastFreq = std::clamp(band->GetFreq(), 20, 20000);
    m_nLastQ = std::clamp(band->GetQIndex(), 0, 295);
    m_nLastGain = std::clamp(band->GetGainIndex(), 0, 400);
    m_freqSpins[n].SetPos(m_nLastFreq);
    m_qSpins[n].SetPos(m_nLastQ);
    m_gainSpins[n].SetPos(m_nLastGain);
    m_sliders[n].SetValue(m_nLastGain);
}

void COutputDlg::ShowBandBypass(BOOL bypassed, int n)
{
    if (!IsBand(n))
        return;
    // Only the display changes, not the filter's stored gain index, so un-bypassing can show that
    // gain again.
    if (bypassed) {
        m_bypassButtons[n].SetCheck(TRUE);
        m_gainEdits[n].SetWindowText("0.0");
        m_gainSpins[n].SetPos(kGainCentre);
        m_sliders[n].SetValue(kGainCentre);
    } else {
        m_bypassButtons[n].SetCheck(FALSE);
    }
}

void COutputDlg::UpdateAllBypassIndicators()
{
    if (m_pOutput == nullptr)
        return;
    m_bAllBypassed = m_pOutput->CheckAllBypassed() ? TRUE : FALSE;
    m_allBypassCheck.SetCheck(m_bAllBypassed);
    m_allBypassButton.SetCheck(m_bAllBypassed);
    if (m_pHost != nullptr)
        m_pHost->SetAllBypassCheck(m_bAllBypassed);
}

void COutputDlg::EnableFreqQEdits(BOOL graphic)
{
    for (int n = 0; n < kBands; ++n) {
        m_freqEdits[n].EnableWindow(!graphic);
        m_qEdits[n].EnableWindow(!graphic);
    }
}

void COutputDlg::HighlightBandLabel(int n, BOOL on)
{
    if (m_pHighlightLabel != nullptr)
        m_pHighlightLabel->SetFontStatic(m_pHighlightLabel->GetWindowText(), kLabelHeight, kLabelColour, kNormalWeight);
    m_pHighlightLabel = nullptr;
    if (!on || !IsBand(n))
        return;
    m_pHighlightLabel = &m_labels[n];
    // Only one label is red at a time: the previous one is restored, with its own text, before
    // this one is set.
    m_pHighlightLabel->SetFontStatic(std::to_string(n + 1), kLabelHeight, kHighlightColour, kNormalWeight);
}

void COutputDlg::HighlightBandEdit(int n, int row, BOOL on)
{
    if (m_pHighlightEdit != nullptr)
        m_pHighlightEdit->SetHighlight(FALSE);
    m_pHighlightEdit = nullptr;
    if (!on || !IsBand(n))
        return;
    switch (row) {
    case kFreqRow:
        m_pHighlightEdit = &m_freqEdits[n];
        break;
    case kQRow:
        m_pHighlightEdit = &m_qEdits[n];
        break;
    // Any row other than frequency or Q highlights the gain edit.
    default:
        m_pHighlightEdit = &m_gainEdits[n];
        break;
    }
    m_pHighlightEdit->SetHighlight(TRUE);
}

void COutputDlg::FinishBandEdit(int n, int row)
{
    RedrawGraph(n);
    HighlightBandLabel(n, TRUE);
    HighlightBandEdit(n, row, TRUE);
}

// ---------------------------------------------------------------- handlers

void COutputDlg::OnBandFreqChanged(int n)
{
    CFilter* band = Band(n);
    if (band == nullptr)
        return;
    // The spin's position is read for edit and spin notifications alike. m_nLastFreq carries the
    // value into the group copy.
    m_nLastFreq = m_freqSpins[n].GetPos();
    band->SetFreq(m_nLastFreq, TRUE);
    CopyBandFreqToGroup(n);
    FinishBandEdit(n, kFreqRow);
}

void COutputDlg::OnBandQChanged(int n)
{
    CFilter* band = Band(n);
    if (band == nullptr)
        return;
    m_nLastQ = m_qSpins[n].GetPos();
    band->SetQIndex(m_nLastQ);
    CopyBandQToGroup(n);
    FinishBandEdit(n, kQRow);
}

void COutputDlg::OnBandGainChanged(int n)
{
    if (Band(n) == nullptr)
        return;
    // The spin drives the slider here, and OnBandSliderChanged does the reverse. Both then share
    // ApplyBandGain.
    const int g = m_gainSpins[n].GetPos();
    m_sliders[n].SetValue(g);
    ApplyBandGain(n, g);
}

void COutputDlg::OnBandSliderChanged(int n)
{
    if (Band(n) == nullptr)
        return;
    const int g = std::clamp(m_sliders[n].GetValue(), 0, 400);
    m_gainSpins[n].SetPos(g);
    ApplyBandGain(n, g);
}

void COutputDlg::ApplyBandGain(int n, int g)
{
    CFilter* band = Band(n);
    // Both callers have already checked that Band(n) is non-null. The display then follows
    // whatever bypass the filter reports after the new gain, and the indicators are refreshed only
    // after the partners have changed.
    m_nLastGain = g;
    band->SetGainIndex(g);
    ShowBandBypass(band->IsBypassed(), n);
    CopyBandGainToGroup(n);
    UpdateAllBypassIndicators();
    FinishBandEdit(n, kGainRow);
}

void COutputDlg::OnBandBypassClicked(int n)
{
    CFilter* band = Band(n);
    if (band == nullptr)
        return;
    // The request is the inverse of the button's check. The outcome is read back with IsBypassed,
    // and that outcome, not the request, goes to the display and to the group.
    m_bBypassRequest = m_bypassButtons[n].GetCheck() ? FALSE : TRUE;
    band->SetBypass(m_bBypassRequest);
    const BOOL bypassed = band->IsBypassed();
    if (bypassed) {
        ShowBandBypass(TRUE, n);
    } else {
        // For an un-bypassed band, the filter's stored gain returns to the spin and slider,
        // clamped to 0..400 as in LoadBand.
        const int g = std::clamp(band->GetGainIndex(), 0, 400);
        m_gainSpins[n].SetPos(g);
        m_sliders[n].SetValue(g);
        m_bypassButtons[n].SetCheck(FALSE);
    }
    CopyBandBypassToGroup(n, bypassed);
    UpdateAllBypassIndicators();
    FinishBandEdit(n, kGainRow);
}

void COutputDlg::OnBypassForwarder(int band)
{
    OnBandBypassClicked(band);
}

void COutputDlg::SyncBand(int band)
{
    if (Band(band) == nullptr)
        return;
    // The values are reloaded from the filter rather than from the controls. CopyBandToGroup reads
    // the m_nLast* values LoadBand sets, so LoadBand must come first.
    LoadBand(band);
    ShowBandBypass(Band(band)->IsBypassed(), band);
    CopyBandToGroup(band);
    UpdateAllBypassIndicators();
    HighlightBandLabel(band, TRUE);
    HighlightBandEdit(band, kGainRow, TRUE);
}

// ---------------------------------------------------------------- group copies

template <class Apply> void COutputDlg::ForEachGroupBand(int n, Apply apply)
{
    const int c = g_nCurChannel;
    if (!IsOutput(c) || !IsBand(n))
        return;
    for (int i = 0; i < kLinkGroupCount; ++i) {
        // Partners are outputs with the same g_nLinkGroup value as the current output. The current
        // output is skipped because the handler has already set it. If outputs 0 and 1 share a
        // value and 0 is current, only output 1's band n changes.
        if (i == c || g_nLinkGroup[static_cast<std::size_t>(i)] != g_nLinkGroup[static_cast<std::size_t>(c)])
            continue;
        // Partners come from g_pOutputs, not m_pData, and missing outputs or bands are skipped.
        CKTV_OutData* out = g_pOutputs[static_cast<std::size_t>(i)];
        if (CFilter* band = out != nullptr ? out->GetEqBand(n) : nullptr)
            apply(*band);
    }
}

void COutputDlg::CopyBandFreqToGroup(int n)
{
    ForEachGroupBand(n, [this](CFilter& band) { band.SetFreq(m_nLastFreq, TRUE); });
}

void COutputDlg::CopyBandQToGroup(int n)
{
    ForEachGroupBand(n, [this](CFilter& band) { band.SetQIndex(m_nLastQ); });
}

void COutputDlg::CopyBandGainToGroup(int n)
{
    ForEachGroupBand(n, [this](CFilter& band) { band.SetGainIndex(m_nLastGain); });
}

void COutputDlg::CopyBandBypassToGroup(int n, BOOL bypassed)
{
    // Every partner receives the current band's resulting bypass state, captured by value.
    ForEachGroupBand(n, [bypassed](CFilter& band) { band.SetBypass(bypassed); });
}

void COutputDlg::CopyBandToGroup(int n)
{
    // A bypassed band reads as 0 dB: the partners keep the gain they hold.
    const bool bypassed = Band(n) != nullptr && Band(n)->IsBypassed();
    ForEachGroupBand(n, [this, bypassed](CFilter& band) {
        band.SetFreq(m_nLastFreq, TRUE);
        band.SetQIndex(m_nLastQ);
        if (!bypassed)
            band.SetGainIndex(m_nLastGain);
    });
    RedrawGraph(-1);
}
