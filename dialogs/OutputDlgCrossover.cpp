// The panel's crossover (family, slope, frequency) with its copies to the
// link group, the output gain and the limiter.

#include <algorithm>

#include "controls/SurfaceState.h"
#include "dialogs/OutputDlg.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"

namespace
{

// The output whose crossover the panel never copies (the subwoofer output,
// whose high-pass stays at or below 100 Hz).
constexpr int kSubOutput = 5;
// The subwoofer output's high-pass is capped at this frequency by OnHpfFreqChanged, and
// ForEachGroupCrossover copies nothing while that output is current.
constexpr int kSubHighPassMax = 100;
// These are the graph item numbers that RedrawGraph highlights for the high-pass handle and the
// low-pass handle.
constexpr int kGraphHighPass = 31, kGraphLowPass = 32;

// A list's selection as a value, 0 for none.
int Selection(const CComboBox& list)
{
    // GetCurSel returns CB_ERR (-1) when nothing is selected, so max turns "no selection" into
    // entry 0 instead of passing a negative value on.
    return std::max(list.GetCurSel(), 0);
}

} // namespace

// Refreshes the crossover, gain and limiter controls from m_pOutput; the values are only clamped
// for display and are never written back to the output.
void COutputDlg::LoadCrossover()
{
    CFilter* hp = m_pOutput->GetHighPass();
    CFilter* lp = m_pOutput->GetLowPass();
    if (hp != nullptr) {
        // Only families 0 to 2 are shown; any other stored value clears the list's selection (-1).
        m_hpfFamily.SetCurSel(hp->GetFamily() >= 0 && hp->GetFamily() <= 2 ? hp->GetFamily() : -1);
        m_hpfSlope.SetCurSel(EntryOfSlope(hp->GetSlope()));
        // The spin shows at least 20 and at most 20000, so a stored 15 Hz appears as 20.
        m_hpfFreqSpin.SetPos(std::clamp(hp->GetFreq(), 20, 20000));
    }
    if (lp != nullptr) {
        m_lpfFamily.SetCurSel(lp->GetFamily() >= 0 && lp->GetFamily() <= 2 ? lp->GetFamily() : -1);
        m_lpfSlope.SetCurSel(EntryOfSlope(lp->GetSlope()));
        m_lpfFreqSpin.SetPos(std::clamp(lp->GetFreq(), 20, 20000));
    }
    m_gainSpin.SetPos(std::clamp<int>(m_pOutput->GetDeviceGain(), 0, 60));
    m_thresholdSpin.SetPos(std::clamp<int>(m_pOutput->GetLimitThreshold(), 0, 360));
    m_attackSpin.SetPos(std::clamp<int>(m_pOutput->GetLimitAttack(), 0, 106));
    const int release = m_pOutput->GetLimitRelease();
    // A release index past the list's last entry clears the selection instead of selecting a
    // missing entry.
    m_release.SetCurSel(release < m_release.GetCount() ? release : -1);
}

// ---------------------------------------------------------------- family and slope

void COutputDlg::OnHpfFamilyChanged()
{
    if (m_pOutput == nullptr)
        return;
    // m_nLastFamily is shared by the high-pass and low-pass handlers and must be set before
    // CopyHpfFamilyToGroup, which reads it.
    m_nLastFamily = Selection(m_hpfFamily);
    m_pOutput->GetHighPass()->SetFamily(m_nLastFamily, TRUE);
    CopyHpfFamilyToGroup();
    RedrawGraph(kGraphHighPass);
}

void COutputDlg::OnHpfSlopeChanged()
{
    if (m_pOutput == nullptr)
        return;
    // SlopeOfEntry maps the list entry to a slope value, and that value, not the entry index, is
    // stored and copied to the group.
    m_nLastSlope = SlopeOfEntry(Selection(m_hpfSlope));
    m_pOutput->GetHighPass()->SetSlope(m_nLastSlope, TRUE);
    CopyHpfSlopeToGroup();
    RedrawGraph(kGraphHighPass);
}

void COutputDlg::OnLpfFamilyChanged()
{
    if (m_pOutput == nullptr)
        return;
    m_nLastFamily = Selection(m_lpfFamily);
    m_pOutput->GetLowPass()->SetFamily(m_nLastFamily, TRUE);
    CopyLpfFamilyToGroup();
    RedrawGraph(kGraphLowPass);
}

void COutputDlg::OnLpfSlopeChanged()
{
    if (m_pOutput == nullptr)
        return;
    m_nLastSlope = SlopeOfEntry(Selection(m_lpfSlope));
    m_pOutput->GetLowPass()->SetSlope(m_nLastSlope, TRUE);
    CopyLpfSlopeToGroup();
    RedrawGraph(kGraphLowPass);
}

// ---------------------------------------------------------------- frequencies

void COutputDlg::OnHpfFreqChanged()
{
    if (m_pOutput == nullptr)
        return;
    // The high-pass frequency may not pass the low-pass one, and on the subwoofer output it may
    // not pass 100 either; for example, with hp 150 and lp 80 on the subwoofer, min(min(150, 100),
    // 80) gives 80.
    const int upper = m_lpfFreqSpin.GetPos();
    int f = m_hpfFreqSpin.GetPos();
    if (g_nCurChannel == kSubOutput) {
        f = std::min(std::min(f, kSubHighPassMax), upper);
        // On the subwoofer output the spin is always rewritten, even when the value did not
        // change.
        m_hpfFreqSpin.SetPos(f);
    } else if (f > upper) {
        f = upper;
        m_hpfFreqSpin.SetPos(f);
    }
    // Set before CopyHpfFreqToGroup, which sends this value rather than re-reading the spin.
    m_nLastCrossoverFreq = f;
    m_pOutput->GetHighPass()->SetFreq(f, TRUE);
    CopyHpfFreqToGroup();
    RedrawGraph(kGraphHighPass);
}

void COutputDlg::OnLpfFreqChanged()
{
    if (m_pOutput == nullptr)
        return;
    // The mirror rule: a low-pass below the high-pass is raised to it, so an lp of 500 with an hp
    // of 800 becomes 800.
    const int lower = m_hpfFreqSpin.GetPos();
    int f = m_lpfFreqSpin.GetPos();
    if (f < lower) {
        f = lower;
        m_lpfFreqSpin.SetPos(f);
    }
    m_nLastCrossoverFreq = f;
    m_pOutput->GetLowPass()->SetFreq(f, TRUE);
    CopyLpfFreqToGroup();
    RedrawGraph(kGraphLowPass);
}

// ---------------------------------------------------------------- group copies

template <class Apply> void COutputDlg::ForEachGroupCrossover(bool highPass, Apply apply)
{
    const int c = g_nCurChannel;
    // Nothing is copied while the subwoofer output is current, or when the channel is outside the
    // link-group table.
    if (c == kSubOutput || c < 0 || c >= kLinkGroupCount)
        return;
    for (int i = 0; i < kLinkGroupCount; ++i) {
        // The current output is skipped because its handler has already set it, and outputs whose
        // link-group number differs are left alone.
        if (i == c || g_nLinkGroup[static_cast<std::size_t>(i)] != g_nLinkGroup[static_cast<std::size_t>(c)])
            continue;
        CKTV_OutData* out = g_pOutputs[static_cast<std::size_t>(i)];
        // Outputs with no data, or without the requested filter, are skipped.
        if (CFilter* filter = out == nullptr ? nullptr : highPass ? out->GetHighPass() : out->GetLowPass())
            apply(*filter);
    }
}

void COutputDlg::CopyHpfFamilyToGroup()
{
    // The copy helpers read the m_nLast* fields, so each one must run after its handler has stored
    // the new value.
    ForEachGroupCrossover(true, [this](CFilter& f) { f.SetFamily(m_nLastFamily, TRUE); });
}

void COutputDlg::CopyHpfSlopeToGroup()
{
    ForEachGroupCrossover(true, [this](CFilter& f) { f.SetSlope(m_nLastSlope, TRUE); });
}

void COutputDlg::CopyHpfFreqToGroup()
{
    ForEachGroupCrossover(true, [this](CFilter& f) { f.SetFreq(m_nLastCrossoverFreq, TRUE); });
}

void COutputDlg::CopyLpfFamilyToGroup()
{
    ForEachGroupCrossover(false, [this](CFilter& f) { f.SetFamily(m_nLastFamily, TRUE); });
}

void COutputDlg::CopyLpfSlopeToGroup()
{
    ForEachGroupCrossover(false, [this](CFilter& f) { f.SetSlope(m_nLastSlope, TRUE); });
}

void COutputDlg::CopyLpfFreqToGroup()
{
    ForEachGroupCrossover(false, [this](CFilter& f) { f.SetFreq(m_nLastCrossoverFreq, TRUE); });
}

// ---------------------------------------------------------------- output gain and limiter

void COutputDlg::OnOutputGainChanged()
{
    if (m_pOutput == nullptr)
        return;
    // Spin positions are 0 to 60 (the range LoadCrossover uses), so they fit the short;
    // RedrawGraph(-1) highlights nothing.
    m_pOutput->SetGain(static_cast<short>(m_gainSpin.GetPos()));
    RedrawGraph(-1);
}

void COutputDlg::OnLimitThresholdChanged()
{
    if (m_pOutput != nullptr)
        m_pOutput->SetLimitThreshold(static_cast<WORD>(m_thresholdSpin.GetPos()));
}

void COutputDlg::OnLimitAttackChanged()
{
    if (m_pOutput != nullptr)
        m_pOutput->SetLimitAttack(static_cast<BYTE>(m_attackSpin.GetPos()));
}

void COutputDlg::OnLimitReleaseChanged()
{
    // The release is stored as the list index, and 0 when nothing is selected.
    if (m_pOutput != nullptr)
        m_pOutput->SetLimitRelease(static_cast<BYTE>(Selection(m_release)));
}
