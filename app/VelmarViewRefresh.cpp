// The refresh of every control from the model and the system block, with its
// parts: role delays, auxiliary levels, role names, mix toggles, the link
// reset and the speaker places in use. Values outside a control's range
// show clamped to it, so no control reports an error and a slider never
// shows another value than its spin; the model keeps what it holds.

#include <algorithm>
#include <iterator>
#include <mutex>

#include "app/AppGlobals.h"
#include "app/VelmarView.h"
#include "controls/SurfaceState.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "model/VelmarDoc.h"
#include "platform/core/ByteOrder.h"

namespace
{
constexpr int kOutputs = static_cast<int>(image::kOutputCount);
constexpr int kLastSource = 6; // "DSD HiFi"

int Clamped(int v, const CNumSpin& spin)
{
    int lower = 0, upper = 0;
    spin.GetRange(lower, upper);
    return std::clamp(v, lower, std::max(lower, upper));
}

int RoleOf(int output)
{
    return g_SystemBlock[image::sys::kRoles + static_cast<std::size_t>(output)];
}
} // namespace

void CVelmarView::UpdateAllControls()
{
    // 1.
    AttachDocumentData();
    if (m_pData == nullptr)
        return;
    // 2., 3. The master section.
    m_btnMasterOnOff.SetCheck(g_SystemBlock[image::sys::kMasterOn] ? TRUE : FALSE);
    const int master = Clamped(bytes::GetU16(&g_SystemBlock[image::sys::kMasterLevel]), m_spinMaster);
    m_spinMaster.SetPos(master);
    m_sliderMaster.SetValue(master);
    // 4.
    m_cbCrossoverMode.SetCurSel(g_SystemBlock[image::sys::kModeAndMix]);
    // 5. The strips.
    for (int n = 0; n < kOutputs; ++n) {
        const CKTV_OutData* output = m_pData->GetOutput(n);
        if (output == nullptr)
            continue;
        m_btnOnOff[n].SetCheck(output->IsEnabled() ? TRUE : FALSE);
        m_btnCurve[n].SetCheck(g_bShowOutputCurve[static_cast<std::size_t>(n)] ? TRUE : FALSE);
        m_btnPolarity[n].SetCheck(output->GetPolarity() ? TRUE : FALSE);
        const int gain = Clamped(output->GetDeviceGain(), m_spinLevel[n]);
        m_spinLevel[n].SetPos(gain);
        m_sliderLevel[n].SetValue(gain);
    }
    // 6.
    RefreshRoleDelays();
    // 7. Input source: a byte past the list is the list's last entry, here and in the block.
    if (g_SystemBlock[image::sys::kInputSource] > kLastSource)
        g_SystemBlock[image::sys::kInputSource] = kLastSource;
    m_cbSource.SetCurSel(g_SystemBlock[image::sys::kInputSource]);
    // 8.
    m_cbNoiseGate.SetCurSel(g_SystemBlock[image::sys::kGrade]);
    m_btnMixToggle.SetCheck(g_SystemBlock[image::sys::kModeAndMix] ? TRUE : FALSE);
    // 9.
    const int powerOn = Clamped(g_SystemBlock[image::sys::kPowerOnDelay], m_spinPowerOn);
    m_spinPowerOn.SetPos(powerOn);
    m_editPowerOn.SetValue(powerOn);
    // 10.
    m_outputPanel.UpdateFromModel();
    // 11.
    if (g_nPanelKind == 3 && g_nCurChannel >= 0 && g_nCurChannel < static_cast<int>(std::size(m_btnCurve)))
        m_btnCurve[g_nCurChannel].SetCheck(TRUE);
    // 12.
    UnlinkAllOutputs();
    // 13.
    RefreshCrossoverPanel();
    // 14.
    m_graph.Redraw(-1);
    // 15.
    OnPresetNameRead(0, 0);
    // 16. The open level grid too: every road that changes the whole model
    // passes here.
    UpdateMixButtons();
    RefreshLevelGrid();
    RefreshRoleButtonTexts();
    RefreshAuxLevels();
    // 17.
    UpdateSpeakerSlots();
    // 18. Whatever the view mode.
    ShowOutput(g_nCurChannel);
}

void CVelmarView::RefreshRoleDelays()
{
    if (m_pData == nullptr)
        return;
    for (int n = 0; n < kOutputs; ++n) {
        const int spin = RoleToDelaySpin(RoleOf(n));
        const CKTV_OutData* output = m_pData->GetOutput(n);
        if (spin == 0 || output == nullptr)
            continue;
        CNumSpin& delay = m_spinDelay[spin - 2610];
        delay.SetPos(Clamped(static_cast<std::int16_t>(output->GetDelay()), delay));
    }
}

void CVelmarView::RefreshAuxLevels()
{
    for (int k = 0; k < 3; ++k) {
        const int v = Clamped(
            bytes::GetU16(&g_SystemBlock[image::sys::kAuxLevels + 2 * static_cast<std::size_t>(k)]), m_spinAuxLevel[k]);
        m_spinAuxLevel[k].SetPos(v);
        m_sliderAuxLevel[k].SetValue(v);
    }
}

void CVelmarView::RefreshRoleButtonTexts()
{
    for (int i = 0; i < 12; ++i) {
        const std::size_t code = g_SystemBlock[image::sys::kRoles + static_cast<std::size_t>(i)];
        m_btnRole[i].SetWindowText(code < g_strChannelTypes.size() ? g_strChannelTypes[code] : std::string());
    }
}

void CVelmarView::UpdateMixButtons()
{
    if (m_pData == nullptr)
        return;
    for (int n = 0; n < kOutputs; ++n) {
        const CKTV_OutData* output = m_pData->GetOutput(n);
        if (output == nullptr)
            continue;
        const CKTV_OutData::Levels levels = output->GetLevels();
        for (int k = 0; k < 6; ++k)
            m_btnMix[12 * n + k].SetCheck(levels[static_cast<std::size_t>(k)] != 0 ? TRUE : FALSE);
    }
}

void CVelmarView::UnlinkAllOutputs()
{
    if (m_pData != nullptr) {
        std::lock_guard lock(g_csLink);
        m_pData->InitLinkGroups();
    }
    for (int n = 0; n < kOutputs; ++n)
        if (n != g_nCurChannel)
            m_btnSelect[n].SetCheck(FALSE);
    m_btnJointTuning.SetCheck(FALSE);
    m_btnLink34.SetCheck(FALSE);
    m_btnLink56.SetCheck(FALSE);
    m_btnLinkAll.SetCheck(FALSE);
    for (int i = 0; i < 8; ++i)
        m_btnRole[i].EnableWindow(TRUE);
    m_cbCrossoverMode.ShowWindow(SW_SHOW);
}

void CVelmarView::UpdateSpeakerSlots()
{
    for (CBtnPng& place : m_btnPlace)
        place.EnableWindow(FALSE);
    for (CNumEdit& delay : m_editDelay)
        delay.ShowWindow(SW_HIDE);
    for (int n = 0; n < kOutputs; ++n) {
        const int button = RoleToChButton(RoleOf(n));
        const int spin = RoleToDelaySpin(RoleOf(n));
        if (button == 0 || spin == 0)
            continue;
        m_btnPlace[button - 2700].EnableWindow(TRUE);
        m_editDelay[spin - 2610].ShowWindow(SW_SHOW);
    }
    // The fields under the edits come and go with them.
    for (int k = 0; k < static_cast<int>(std::size(m_editDelay)); ++k) {
        const CRect field = DelayFieldRect(k);
        InvalidateRect(&field, FALSE);
    }
}
