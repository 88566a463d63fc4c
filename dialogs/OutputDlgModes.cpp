// The panel's All ByPass toggle with its bracketed resend of the link group,
// the PEQ/GEQ switch, the EQ reset and the stamp of every gain group.

#include <algorithm>
#include <mutex>

#include "controls/SurfaceState.h"
#include "dialogs/MainViewForDialogs.h"
#include "dialogs/OutputDlg.h"
#include "dialogs/OutputPanelHost.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "platform/ui/UiServices.h"

namespace
{

bool AskOk(CWnd* owner, const char* chinese, const char* english)
{
    return UiServices().MessageBox(owner, g_bChineseUI ? chinese : english, AfxGetAppName(), MB_OKCANCEL) == IDOK;
}

} // namespace

void COutputDlg::OnAllBypass()
{
    if (m_pOutput == nullptr || m_pHost == nullptr)
        return;
    // 1. The surface's button decides; the panel's indicators follow it.
    const BOOL request = m_pHost->GetAllBypassCheck() ? FALSE : TRUE;
    // 2.
    m_pOutput->ForceAllBandsOff(request);
    // 3. Bands bypassed by themselves (every gain 0 dB) keep the toggle on.
    if (!request && m_pOutput->CheckAllBypassed()) {
        m_pOutput->ForceAllBandsOff(TRUE);
        m_pHost->SetAllBypassCheck(TRUE);
        return;
    }
    // 4.
    m_bAllBypassed = m_pOutput->CheckAllBypassed() ? TRUE : FALSE;
    for (int n = 0; n < kBands; ++n) {
        CFilter* band = Band(n);
        if (!m_bAllBypassed) {
            const int g = std::clamp(band->GetGainIndex(), 0, 400);
            m_gainSpins[n].SetPos(g);
            m_sliders[n].SetValue(g);
        }
        ShowBandBypass(band->IsBypassed(), n);
    }
    // 5.
    CopyAllBypassToGroup();
    // 6.
    m_pHost->SetAllBypassCheck(m_bAllBypassed);
    RedrawGraph(-1);
}

void COutputDlg::CopyAllBypassToGroup()
{
    const int c = g_nCurChannel;
    if (m_pHost == nullptr || c < 0 || c >= kLinkGroupCount)
        return;
    std::lock_guard lock(g_csLink);
    m_pHost->SilenceAllOutputs(TRUE);
    m_pHost->SilenceLinkGroup(c, TRUE);
    for (int i = 0; i < kLinkGroupCount; ++i) {
        if (g_nLinkGroup[static_cast<std::size_t>(i)] != g_nLinkGroup[static_cast<std::size_t>(c)])
            continue;
        CKTV_OutData* out = g_pOutputs[static_cast<std::size_t>(i)];
        if (i != c && out != nullptr)
            out->ForceAllBandsOff(m_bAllBypassed);
        m_pHost->ResendOutputBracketed(i);
    }
    m_pHost->SilenceLinkGroup(c, FALSE);
    m_pHost->SilenceAllOutputs(FALSE);
}

void COutputDlg::OnEqModeSwitch()
{
    if (m_pOutput == nullptr)
        return;
    // 1. The request is kept apart until the user agrees.
    const BOOL request = m_modeButton.GetCheck() ? FALSE : TRUE;
    // 2.
    const bool agreed = request
        ? AskOk(this, "是否把参量均衡模式转换为图示均衡模式?", "Whether the PEQMode convert to GEQMode?")
        : AskOk(this, "是否把图示均衡模式转换为参量均衡模式?", "Whether the GEQMode convert to PEQMode?");
    if (!agreed)
        return;
    m_bGraphicMode = request;
    // 3.
    m_modeButton.SetCheck(request);
    if (m_pHost != nullptr)
        m_pHost->SetEqModeCheck(request);
    EnableFreqQEdits(request);
    // 4.
    m_pOutput->SetAllBypass(static_cast<BYTE>(request));
    // 5.
    if (m_pDialogView != nullptr)
        m_pDialogView->ResetGroupEqAfterModeChange();
    RedrawGraph(-1);
}

void COutputDlg::OnResetEq()
{
    if (!AskOk(this, "是否恢复所有EQ的初始值", "Whether the reset all EQ?"))
        return;
    if (m_pDialogView != nullptr)
        m_pDialogView->ResetGroupEq();
    RedrawGraph(-1);
}

void COutputDlg::StampAllGainGroups()
{
    // Unsynchronised, nothing: a stamp of 0 would drop changes already pending.
    if (!g_bLinkSynced)
        return;
    for (CKTV_OutData* out : g_pOutputs)
        if (out != nullptr)
            out->SetGainGroupStamp(1);
}
