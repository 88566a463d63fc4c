// The surface's crossover panel: the family, slope and frequency controls of
// the selected output's high-pass and low-pass, their copies to the output's
// link group, and the drags on the response graph that the view carries
// further (crossover handles to the group, bands to the pair partner).
// Single edits change the model and its pending stamps; no lock is taken.

#include <algorithm>
#include <array>

#include "app/AppGlobals.h"
#include "app/VelmarView.h"
#include "controls/SurfaceState.h"
#include "image/SharedGlobals.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "res/MessageIds.h"

namespace
{
constexpr int kOutputs = static_cast<int>(image::kOutputCount);
constexpr int kHighPassItem = 31, kLowPassItem = 32;
constexpr int kOutputKeyBase = 3 * 256; // the graph's key of output n: source 3, channel n

// The slope list's entries: 6 to 48 dB/oct, then off.
constexpr std::array<const char*, 8> kSlopeTexts
    = { "6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct", "42dB/Oct", "48dB/Oct" };

bool IsOutput(int n)
{
    return n >= 0 && n < kOutputs;
}

// Every other output of the selected output's link group.
template <typename Apply> void ForEachGroupPeer(CKTV_Data* data, Apply apply)
{
    const int cur = g_nCurChannel;
    if (data == nullptr || !IsOutput(cur))
        return;
    for (int i = 0; i < kOutputs; ++i) {
        if (i == cur || g_nLinkGroup[static_cast<std::size_t>(i)] != g_nLinkGroup[static_cast<std::size_t>(cur)])
            continue;
        if (CKTV_OutData* output = data->GetOutput(i))
            apply(*output);
    }
}

// One filter's controls: its family selected, its frequency in the spin and,
// for a known family, the slope list rebuilt with its slope selected.
void ShowCrossoverFilter(const CFilter& filter, CComBoxBtn& family, CNumSpin& freq, CComBoxBtn& slope)
{
    family.SetCurSel(filter.GetFamily());
    freq.SetPos(std::clamp(filter.GetFreq(), kFreqMin, kFreqMax));
    const int code = filter.GetFamily();
    if (code != kLinkwitzRiley && code != kBessel && code != kButterworth)
        return;
    slope.ResetContent();
    for (const char* text : kSlopeTexts)
        slope.AddString(text);
    slope.AddString(g_bChineseUI.load() != 0 ? "关闭" : "OFF");
    slope.SetCurSel(filter.GetSlope());
}

bool IsKnownFamily(int family)
{
    return family == kLinkwitzRiley || family == kBessel || family == kButterworth;
}
} // namespace

std::vector<MessageEntry> CVelmarView::CrossoverMessages()
{
    return {
        MapMessage(WM_GRAPH_ITEM_CHANGED, &CVelmarView::OnGraphItemChanged),
        MapMessage(WM_COMBOBTN_SELCHANGE, &CVelmarView::OnComboSelChange),
        MapCommand(5500, &CVelmarView::OnHpfFreqChanged),
        MapCommand(5501, &CVelmarView::OnHpfFreqChanged),
        MapCommand(5502, &CVelmarView::OnLpfFreqChanged),
        MapCommand(5503, &CVelmarView::OnLpfFreqChanged),
        MapCommand(5351, &CVelmarView::OnPowerOnDelayChanged),
        MapCommand(5518, &CVelmarView::OnPowerOnDelayChanged),
        MapCommand(2331, &CVelmarView::OnResetAllEq),
        MapCommand(2228, &CVelmarView::OnResetEqButton),
        // The lists report through WM_COMBOBTN_SELCHANGE; a selection notice of the buttons runs the same handlers.
        MapNotification(5510, CBN_SELCHANGE, &CVelmarView::OnHpfFamilyChanged),
        MapNotification(5511, CBN_SELCHANGE, &CVelmarView::OnHpfSlopeChanged),
        MapNotification(5512, CBN_SELCHANGE, &CVelmarView::OnLpfFamilyChanged),
        MapNotification(5513, CBN_SELCHANGE, &CVelmarView::OnLpfSlopeChanged),
        // The hidden band editor, bands 0..9.
        MapCommandRange(2321, 2330, &CVelmarView::OnBandBypass),
        MapCommandRange(2332, 2341, &CVelmarView::ApplyBandFreq),
        MapCommandRange(2352, 2361, &CVelmarView::ApplyBandFreq),
        MapCommandRange(2342, 2351, &CVelmarView::ApplyBandQ),
        MapCommandRange(2362, 2371, &CVelmarView::ApplyBandQ),
        MapCommandRange(1004, 1013, &CVelmarView::ApplyBandGain),
        MapCommandRange(2372, 2381, &CVelmarView::ApplyBandGain),
    };
}

void CVelmarView::RefreshCrossoverPanel()
{
    CKTV_OutData* output = m_pData != nullptr && IsOutput(g_nCurChannel) ? m_pData->GetOutput(g_nCurChannel) : nullptr;
    m_pXoverOutput = output;
    m_pXoverHpf = output != nullptr ? output->GetHighPass() : nullptr;
    m_pXoverLpf = output != nullptr ? output->GetLowPass() : nullptr;
    if (m_pXoverHpf != nullptr) {
        m_nHpfFamily = m_pXoverHpf->GetFamily();
        m_nHpfSlope = m_pXoverHpf->GetSlope();
        m_nHpfFreq = m_pXoverHpf->GetFreq();
        ShowCrossoverFilter(*m_pXoverHpf, m_cbHpfType, m_spinHpfFreq, m_cbHpfSlope);
    }
    if (m_pXoverLpf != nullptr) {
        m_nLpfFamily = m_pXoverLpf->GetFamily();
        m_nLpfSlope = m_pXoverLpf->GetSlope();
        m_nLpfFreq = m_pXoverLpf->GetFreq();
        ShowCrossoverFilter(*m_pXoverLpf, m_cbLpfType, m_spinLpfFreq, m_cbLpfSlope);
    }
}

// ---- Family and slope ----

void CVelmarView::OnHpfFamilyChanged()
{
    const int family = m_cbHpfType.GetCurSel();
    if (m_pXoverHpf == nullptr || family < 0)
        return;
    m_nHpfFamily = family;
    m_pXoverHpf->SetFamily(family, TRUE);
    RefreshCrossoverPanel();
    CopyHpfFamilyToGroup();
    m_graph.Redraw(kHighPassItem);
}

void CVelmarView::OnLpfFamilyChanged()
{
    const int family = m_cbLpfType.GetCurSel();
    if (m_pXoverLpf == nullptr || family < 0)
        return;
    m_nLpfFamily = family;
    m_pXoverLpf->SetFamily(family, TRUE);
    RefreshCrossoverPanel();
    CopyLpfFamilyToGroup();
    m_graph.Redraw(kLowPassItem);
}

void CVelmarView::OnHpfSlopeChanged()
{
    const int slope = m_cbHpfSlope.GetCurSel();
    if (m_pXoverHpf == nullptr || slope < 0)
        return;
    m_nHpfSlope = slope;
    if (IsKnownFamily(m_pXoverHpf->GetFamily()))
        m_pXoverHpf->SetSlope(slope, TRUE);
    CopyHpfSlopeToGroup();
    m_graph.Redraw(kHighPassItem);
}

void CVelmarView::OnLpfSlopeChanged()
{
    const int slope = m_cbLpfSlope.GetCurSel();
    if (m_pXoverLpf == nullptr || slope < 0)
        return;
    m_nLpfSlope = slope;
    if (IsKnownFamily(m_pXoverLpf->GetFamily()))
        m_pXoverLpf->SetSlope(slope, TRUE);
    CopyLpfSlopeToGroup();
    m_graph.Redraw(kLowPassItem);
}

// ---- Frequencies ----

void CVelmarView::OnHpfFreqChanged()
{
    if (m_pXoverHpf == nullptr)
        return;
    const int typed = m_spinHpfFreq.GetPos();
    const int lf = m_spinLpfFreq.GetPos();
    const int hf = std::min(typed, lf);
    if (hf != typed)
        m_spinHpfFreq.SetPos(hf);
    // A click into the edit commits the value it shows: unchanged, nothing to store or send.
    if (hf == m_pXoverHpf->GetFreq()) {
        m_graph.Redraw(kHighPassItem);
        return;
    }
    m_nHpfFreq = hf;
    m_pXoverHpf->SetFreq(hf, TRUE);
    CopyHpfFreqToGroup();
    m_graph.Redraw(kHighPassItem);
}

void CVelmarView::OnLpfFreqChanged()
{
    if (m_pXoverLpf == nullptr)
        return;
    const int typed = m_spinLpfFreq.GetPos();
    const int hf = m_spinHpfFreq.GetPos();
    const int lf = std::max(typed, hf);
    if (lf != typed)
        m_spinLpfFreq.SetPos(lf);
    if (lf == m_pXoverLpf->GetFreq()) {
        m_graph.Redraw(kLowPassItem);
        return;
    }
    m_nLpfFreq = lf;
    m_pXoverLpf->SetFreq(lf, TRUE);
    CopyLpfFreqToGroup();
    m_graph.Redraw(kLowPassItem);
}

// ---- The six group copies ----

void CVelmarView::CopyHpfFamilyToGroup()
{
    ForEachGroupPeer(m_pData, [this](CKTV_OutData& o) { o.GetHighPass()->SetFamily(m_nHpfFamily, TRUE); });
}

void CVelmarView::CopyHpfSlopeToGroup()
{
    ForEachGroupPeer(m_pData, [this](CKTV_OutData& o) { o.GetHighPass()->SetSlope(m_nHpfSlope, TRUE); });
}

void CVelmarView::CopyHpfFreqToGroup()
{
    ForEachGroupPeer(m_pData, [this](CKTV_OutData& o) { o.GetHighPass()->SetFreq(m_nHpfFreq, TRUE); });
}

void CVelmarView::CopyLpfFamilyToGroup()
{
    ForEachGroupPeer(m_pData, [this](CKTV_OutData& o) { o.GetLowPass()->SetFamily(m_nLpfFamily, TRUE); });
}

void CVelmarView::CopyLpfSlopeToGroup()
{
    ForEachGroupPeer(m_pData, [this](CKTV_OutData& o) { o.GetLowPass()->SetSlope(m_nLpfSlope, TRUE); });
}

void CVelmarView::CopyLpfFreqToGroup()
{
    ForEachGroupPeer(m_pData, [this](CKTV_OutData& o) { o.GetLowPass()->SetFreq(m_nLpfFreq, TRUE); });
}

// ---- Drags on the graph ----

LRESULT CVelmarView::OnGraphItemChanged(WPARAM item, LPARAM key)
{
    // A notice posted before another output was selected names a drag the
    // remembered crossover and the partner rule no longer belong to.
    if (key != kOutputKeyBase + g_nCurChannel || item > static_cast<WPARAM>(kLowPassItem))
        return 0;
    ApplyGraphItem(static_cast<int>(item));
    return 0;
}

void CVelmarView::ApplyGraphItem(int item)
{
    if (g_nPanelKind != 3 || m_pXoverOutput == nullptr)
        return;
    if (item == kHighPassItem) {
        m_pXoverHpf = m_pXoverOutput->GetHighPass();
        m_nHpfFreq = m_pXoverHpf->GetFreq();
        m_spinHpfFreq.SetPos(m_nHpfFreq);
        CopyHpfFreqToGroup();
        m_graph.Redraw(-1);
    } else if (item == kLowPassItem) {
        m_pXoverLpf = m_pXoverOutput->GetLowPass();
        m_nLpfFreq = m_pXoverLpf->GetFreq();
        m_spinLpfFreq.SetPos(m_nLpfFreq);
        CopyLpfFreqToGroup();
        m_graph.Redraw(-1);
    } else if (item >= 0 && item < CKTV_OutData::kBandCount) {
        if (m_outputPanel.GetSafeHwnd() != nullptr)
            m_outputPanel.SyncBand(item);
        CopyBandToPair(item);
    }
}

int CVelmarView::PairPartner() const
{
    const int cur = g_nCurChannel;
    if ((cur == 0 || cur == 1) && m_btnFrontPair.GetCheck())
        return cur ^ 1;
    if ((cur == 2 || cur == 3) && m_btnRearPair.GetCheck())
        return cur ^ 1;
    return -1;
}

CFilter* CVelmarView::SelectedBand(int n)
{
    CKTV_OutData* output = m_pData != nullptr && IsOutput(g_nCurChannel) ? m_pData->GetOutput(g_nCurChannel) : nullptr;
    if (output == nullptr || n < 0 || n >= CKTV_OutData::kBandCount)
        return nullptr;
    return output->GetEqBand(n);
}

void CVelmarView::CopyBandToPair(int band)
{
    const int partner = PairPartner();
    const CFilter* source = SelectedBand(band);
    CKTV_OutData* other = partner >= 0 && m_pData != nullptr ? m_pData->GetOutput(partner) : nullptr;
    if (source != nullptr && other != nullptr) {
        CFilter* target = other->GetEqBand(band);
        target->SetFreq(source->GetFreq(), TRUE);
        target->SetQIndex(source->GetQIndex());
        // A bypassed band reads as 0 dB: the partner keeps the gain it holds.
        if (!source->IsBypassed())
            target->SetGainIndex(source->GetGainIndex());
    }
    m_graph.Redraw(-1);
}
