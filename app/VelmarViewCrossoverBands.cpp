// The hidden band editor of the surface: bands 0..9 of the selected output,
// each with a bypass button and frequency, bandwidth and gain spins (edits
// where the template has them). The surface never shows it; its commands
// still reach the model as a band edit would.

#include <algorithm>
#include <array>

#include "app/VelmarView.h"
#include "controls/NumEditKind.h"
#include "controls/SurfaceState.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"

namespace
{
constexpr int kEditorBands = 10;
constexpr int kZeroGainIndex = 200;
constexpr UINT kFirstFreqEdit = 2332, kFirstQEdit = 2342, kFirstGainEdit = 1004;

bool IsEditorBand(int n)
{
    return n >= 0 && n < kEditorBands;
}

// The hidden band edit of this id, or null where the template has none.
CNumEdit* BandEdit(CNumEdit (&edits)[std::size(CVelmarView::kBandEditIds)], UINT id)
{
    const auto* first = std::begin(CVelmarView::kBandEditIds);
    const auto* last = std::end(CVelmarView::kBandEditIds);
    const auto* at = std::find(first, last, id);
    return at != last ? &edits[at - first] : nullptr;
}
} // namespace

void CVelmarView::SetUpBandEditor()
{
    // A spin without an edit keeps its own position.
    for (int n = 0; n < kEditorBands; ++n) {
        const UINT u = static_cast<UINT>(n);
        if (CNumEdit* freq = BandEdit(m_editBand, kFirstFreqEdit + u)) {
            freq->SetKind(NEK_FREQ_HZ, "");
            BandFreqSpin(n).SetBuddy(freq);
        }
        if (CNumEdit* q = BandEdit(m_editBand, kFirstQEdit + u)) {
            q->SetKind(NEK_Q_TABLE, "");
            BandQSpin(n).SetBuddy(q);
        }
        if (CNumEdit* gain = BandEdit(m_editBand, kFirstGainEdit + u)) {
            gain->SetStep(0.1);
            gain->SetOffset(20.0);
            gain->SetKind(NEK_GAIN, "");
            BandGainSpin(n).SetBuddy(gain);
        }
        BandFreqSpin(n).SetRange(kFreqMin, kFreqMax);
        BandQSpin(n).SetRange(0, kBandwidthIndexMax);
        BandGainSpin(n).SetRange(0, kGainIndexMax);
    }
}

void CVelmarView::OnBandBypass(int n)
{
    CFilter* band = IsEditorBand(n) ? SelectedBand(n) : nullptr;
    if (band == nullptr)
        return;
    const BOOL request = m_btnBandBypass[n].GetCheck() ? FALSE : TRUE;
    band->SetBypass(request);
    const BOOL state = band->IsBypassed();
    if (!state)
        BandGainSpin(n).SetPos(band->GetGainIndex());
    ShowBandBypass(state, n);
    CopyBypassToPair(n, state);
    m_graph.Redraw(n);
}

void CVelmarView::ShowBandBypass(BOOL bypassed, int n)
{
    if (!IsEditorBand(n))
        return;
    m_btnBandBypass[n].SetCheck(bypassed ? TRUE : FALSE);
    if (!bypassed)
        return;
    BandGainSpin(n).SetPos(kZeroGainIndex);
    // Bands 3 and 9 have no gain edit.
    if (CNumEdit* gain = BandEdit(m_editBand, kFirstGainEdit + static_cast<UINT>(n)))
        gain->SetWindowText("0.0");
}

void CVelmarView::CopyBypassToPair(int n, BOOL state)
{
    const int partner = PairPartner();
    CKTV_OutData* other = partner >= 0 && m_pData != nullptr ? m_pData->GetOutput(partner) : nullptr;
    if (other != nullptr && IsEditorBand(n))
        other->GetEqBand(n)->SetBypass(state);
}

void CVelmarView::ApplyBandFreq(int n)
{
    CFilter* band = IsEditorBand(n) ? SelectedBand(n) : nullptr;
    if (band == nullptr)
        return;
    band->SetFreq(BandFreqSpin(n).GetPos(), TRUE);
    m_graph.Redraw(n);
}

void CVelmarView::ApplyBandQ(int n)
{
    CFilter* band = IsEditorBand(n) ? SelectedBand(n) : nullptr;
    if (band == nullptr)
        return;
    band->SetQIndex(BandQSpin(n).GetPos());
    m_graph.Redraw(n);
}

void CVelmarView::ApplyBandGain(int n)
{
    CFilter* band = IsEditorBand(n) ? SelectedBand(n) : nullptr;
    if (band == nullptr)
        return;
    band->SetGainIndex(BandGainSpin(n).GetPos());
    m_graph.Redraw(n);
}
