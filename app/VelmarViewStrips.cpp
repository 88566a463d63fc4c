// The output strips, the hidden auxiliary levels and the master slider: each
// handler reads its control, writes the model or the system block, and sets
// the other controls that show the same value. Output changes reach the
// processor through the model's pending stamps, the master slider and the
// auxiliary levels through the one-shot requests of items 144 and 146.

#include "app/VelmarView.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "platform/core/ByteOrder.h"
#include "res/MessageIds.h"

namespace
{
// Ten output strips, so each level slider id runs from kLevelSlider to kLevelSlider + 9. For
// example, id 8653 is output 3.
constexpr int kOutputs = 10;
constexpr int kAuxLevels = 3;
// Slider ids as the notices carry them. The auxiliary sliders run from 8660 to 8662, and the
// master slider has a single id.
constexpr UINT kLevelSlider = 8650, kAuxSlider = 8660, kMasterSlider = 2227;

// The master level as it is stored now: the 16-bit value at the master-level offset of the shared
// system block. Both master handlers compare against it to skip a write that changes nothing.
int MasterLevel()
{
    return bytes::GetU16(&g_SystemBlock[image::sys::kMasterLevel]);
}
} // namespace

// An output's level has two id ranges of ten, and an auxiliary level has two ranges of three.
// Either control of a spin–edit pair therefore lands in the same handler.
std::vector<MessageEntry> CVelmarView::StripMessages()
{
    return {
        MapMessage(WM_SLIDER_MOVED, &CVelmarView::OnSliderMoved),
        MapMessage(WM_SLIDER_MOVING, &CVelmarView::OnSliderMoving),
        MapCommandRange(8630, 8639, &CVelmarView::OnOutputLevelEdit),
        MapCommandRange(8610, 8619, &CVelmarView::OnOutputLevelEdit),
        MapCommandRange(6050, 6059, &CVelmarView::OnOutputOnOff),
        MapCommandRange(1944, 1953, &CVelmarView::OnOutputPolarity),
        MapCommandRange(8640, 8642, &CVelmarView::OnAuxLevelEdit),
        MapCommandRange(8620, 8622, &CVelmarView::OnAuxLevelEdit),
        MapCommand(2225, &CVelmarView::OnMasterLevelEdit),
        MapCommand(2226, &CVelmarView::OnMasterLevelEdit),
        MapCommand(2280, &CVelmarView::OnMasterOnOff),
    };
}

// The final notice of a drag. It also moves the focus to the matching edit.
LRESULT CVelmarView::OnSliderMoved(WPARAM id, LPARAM)
{
    OnSliderNotice(static_cast<UINT>(id), true);
    return 1;
}

// Notices during a drag update the model and the buddy controls, but they leave the focus where it
// is.
LRESULT CVelmarView::OnSliderMoving(WPARAM id, LPARAM)
{
    OnSliderNotice(static_cast<UINT>(id), false);
    return 1;
}

// Routes a slider notice by its id range, and ids outside every range are ignored. For example, id
// 8661 gives auxiliary level k = 1. The auxiliary edit takes the focus on both kinds of notice.
void CVelmarView::OnSliderNotice(UINT id, bool moved)
{
    if (id >= kLevelSlider && id < kLevelSlider + kOutputs) {
        const int n = static_cast<int>(id - kLevelSlider);
        OnOutputLevelSlider(n);
        if (moved)
            m_editLevel[n].SetFocus();
    } else if (id >= kAuxSlider && id < kAuxSlider + kAuxLevels) {
        const int k = static_cast<int>(id - kAuxSlider);
        OnAuxLevelSlider(k);
        m_editAuxLevel[k].SetFocus();
    } else if (id == kMasterSlider) {
        OnMasterLevelSlider();
        if (moved)
            m_editMaster.SetFocus();
    }
}

// The slider's value becomes the output's gain and the spin's position. The linked outputs are
// refreshed only after SetGain, so they show the model's values as they stand after the change.
void CVelmarView::OnOutputLevelSlider(int n)
{
    if (n < 0 || n >= kOutputs || m_pData == nullptr)
        return;
    const int value = m_sliderLevel[n].GetValue();
    if (CKTV_OutData* output = m_pData->GetOutput(n))
        output->SetGain(static_cast<short>(value));
    m_spinLevel[n].SetPos(value);
    RefreshGroupLevels(n);
}

void CVelmarView::OnOutputLevelEdit(int n)
{
    if (n < 0 || n >= kOutputs || m_pData == nullptr)
        return;
    const int value = m_spinLevel[n].GetPos();
    if (CKTV_OutData* output = m_pData->GetOutput(n))
        output->SetGain(static_cast<short>(value));
    m_sliderLevel[n].SetValue(value);
    RefreshGroupLevels(n);
}

// Rewrites the controls of every other output in n's link group from the model's device gain.
// Output n is skipped because the caller has already set its controls. For example, with
// g_nLinkGroup = {0, 0, 1, …}, calling with n = 0 refreshes only output 1.
void CVelmarView::RefreshGroupLevels(int n)
{
    if (n < 0 || n >= kOutputs || m_pData == nullptr)
        return;
    for (int i = 0; i < kOutputs; ++i) {
        if (i == n || g_nLinkGroup[i] != g_nLinkGroup[n])
            continue;
        if (const CKTV_OutData* output = m_pData->GetOutput(i)) {
            const int v = output->GetDeviceGain();
            m_spinLevel[i].SetPos(v);
            m_sliderLevel[i].SetValue(v);
        }
    }
}

// A toggle: an enabled output becomes 0 and a disabled one becomes 1. The button follows the
// model.
void CVelmarView::OnOutputOnOff(int n)
{
    CKTV_OutData* output = m_pData != nullptr && n >= 0 && n < kOutputs ? m_pData->GetOutput(n) : nullptr;
    if (output == nullptr)
        return;
    const BYTE on = output->IsEnabled() ? 0 : 1;
    output->SetEnabled(on);
    m_btnOnOff[n].SetCheck(on);
}

void CVelmarView::OnOutputPolarity(int n)
{
    CKTV_OutData* output = m_pData != nullptr && n >= 0 && n < kOutputs ? m_pData->GetOutput(n) : nullptr;
    if (output == nullptr)
        return;
    const BYTE inverted = output->GetPolarity() ? 0 : 1;
    output->SetPolarity(inverted);
    m_btnPolarity[n].SetCheck(inverted);
}

// Writes the level, the master-on byte and the button, then raises the one-shot request for item
// 144. The edit path below instead sends the general item at once through SendSystemItem.
void CVelmarView::OnMasterLevelSlider()
{
    const int value = m_sliderMaster.GetValue();
    m_spinMaster.SetPos(value);
    if (value == MasterLevel())
        return;
    // The button shows the master on; the byte it shows goes with the same item.
    bytes::PutU16(&g_SystemBlock[image::sys::kMasterLevel], static_cast<std::uint16_t>(value));
    g_SystemBlock[image::sys::kMasterOn] = 1;
    m_btnMasterOnOff.SetCheck(TRUE);
    g_bReqSystem144 = 1;
}

void CVelmarView::OnMasterLevelEdit()
{
    const int value = m_spinMaster.GetPos();
    m_sliderMaster.SetValue(value);
    if (value == MasterLevel())
        return;
    bytes::PutU16(&g_SystemBlock[image::sys::kMasterLevel], static_cast<std::uint16_t>(value));
    g_SystemBlock[image::sys::kMasterOn] = 1;
    m_btnMasterOnOff.SetCheck(TRUE);
    SendSystemItem(image::sys::kItemGeneral, 0);
}

void CVelmarView::OnMasterOnOff()
{
    const BYTE on = m_btnMasterOnOff.GetCheck() ? 0 : 1;
    m_btnMasterOnOff.SetCheck(on);
    g_SystemBlock[image::sys::kMasterOn] = on;
    SendSystemItem(image::sys::kItemGeneral, 0);
}

// Each auxiliary level takes two bytes, so level k = 2 starts 4 bytes past kAuxLevels. The request
// for item 146 carries the value to the device.
void CVelmarView::OnAuxLevelSlider(int k)
{
    if (k < 0 || k >= kAuxLevels)
        return;
    const int value = m_sliderAuxLevel[k].GetValue();
    bytes::PutU16(&g_SystemBlock[image::sys::kAuxLevels + 2 * k], static_cast<std::uint16_t>(value));
    m_spinAuxLevel[k].SetPos(value);
    g_bReqSystem146 = 1;
}

void CVelmarView::OnAuxLevelEdit(int k)
{
    if (k < 0 || k >= kAuxLevels)
        return;
    const int value = m_spinAuxLevel[k].GetPos();
    m_sliderAuxLevel[k].SetValue(value);
    bytes::PutU16(&g_SystemBlock[image::sys::kAuxLevels + 2 * k], static_cast<std::uint16_t>(value));
    m_spinAuxLevel[k].SetPos(value);
    g_bReqSystem146 = 1;
}
