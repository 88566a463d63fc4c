// The equaliser resets: bands back to flat third-octave bands, and while
// edits can be sent, each reset output's whole block resent with its link
// group silenced around the resends, all under one hold of the link lock.

#include <array>
#include <mutex>

#include "app/AppGlobals.h"
#include "app/VelmarView.h"
#include "controls/SurfaceState.h"
#include "image/SharedGlobals.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "platform/ui/UiServices.h"
#include "protocol/FrameBuilders.h"
#include "protocol/LinkGlobals.h"

namespace
{
constexpr int kOutputs = static_cast<int>(image::kOutputCount);

// The 31 third-octave centres, 20 Hz to 20 kHz.
constexpr std::array<int, 31> kBandCentres = { 20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000 };
static_assert(kBandCentres.size() == static_cast<std::size_t>(CKTV_OutData::kBandCount));

std::string ResetQuestion()
{
    return g_bChineseUI.load() != 0 ? "是否恢复所有EQ的初始值" : "Whether the reset all EQ?";
}

// The partner of output n in the first active joint pair holding it, or -1.
int JointPartner(int n)
{
    for (const JointPair& pair : g_JointPairs)
        if (pair.active && (pair.a == n || pair.b == n))
            return pair.a == n ? pair.b : pair.a;
    return -1;
}
} // namespace

void CVelmarView::ResetChannelEq(int output)
{
    CKTV_OutData* out = m_pData != nullptr && output >= 0 && output < kOutputs ? m_pData->GetOutput(output) : nullptr;
    if (out == nullptr)
        return;
    for (int b = 0; b < CKTV_OutData::kBandCount; ++b)
        out->GetEqBand(b)->ResetBand(kBandCentres[static_cast<std::size_t>(b)]);
    if (!CanSendEdits())
        return;
    out->FillRecord();
    auto block = BuildBlockFrame(0, BLOCK_OUTPUT, output, 1, 1);
    if (!block)
        return;
    if (const BOOL last = IsLastChannelOfMode(output)) {
        block->SetEndsResend(last);
        g_bBatchBusy = 1;
    }
    m_command.QueuePacket(std::move(block));
}

void CVelmarView::ResetGroupEq()
{
    // The lock is re-entrant: held here, the whole reset and the redraw are one hold.
    std::lock_guard lock(g_csLink);
    ResetGroupEqAfterModeChange();
}

void CVelmarView::ResetGroupEqAfterModeChange()
{
    {
        std::lock_guard lock(g_csLink);
        const int cur = g_nCurChannel;
        SilenceAllOutputs(TRUE);
        SilenceLinkGroup(cur, TRUE);
        if (cur >= 0 && cur < kOutputs)
            for (int i = 0; i < kOutputs; ++i)
                if (g_nLinkGroup[static_cast<std::size_t>(i)] == g_nLinkGroup[static_cast<std::size_t>(cur)])
                    ResetChannelEq(i);
        SilenceLinkGroup(cur, FALSE);
        SilenceAllOutputs(FALSE);
    }
    RefreshPanelFromModel();
    m_graph.Redraw(-1);
}

void CVelmarView::RefreshPanelFromModel()
{
    if (m_outputPanel.GetSafeHwnd() != nullptr)
        m_outputPanel.UpdateFromModel();
}

void CVelmarView::OnResetEqButton()
{
    if (MessageBox(ResetQuestion(), {}, MB_OKCANCEL) != IDOK)
        return;
    ResetGroupEqAfterModeChange();
}

void CVelmarView::OnResetAllEq()
{
    if (MessageBox(ResetQuestion(), {}, MB_OKCANCEL) != IDOK)
        return;
    {
        std::lock_guard lock(g_csLink);
        const int cur = g_nCurChannel;
        SilenceLinkGroup(cur, TRUE);
        ResetChannelEq(cur);
        if (m_btnJointTuning.GetCheck())
            if (const int partner = JointPartner(cur); partner >= 0 && partner != cur)
                ResetChannelEq(partner);
        RefreshPanelFromModel();
        SilenceLinkGroup(cur, FALSE);
    }
    m_graph.Redraw(-1);
}
