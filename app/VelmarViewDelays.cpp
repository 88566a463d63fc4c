// The outputs' delays on the surface (the speaker places' delay edits and the
// hidden delay edits of outputs 0..3), their text in the delay unit, and the
// hidden steppers of the current listening position's six delays.

#include <algorithm>
#include <mutex>

#include "app/VelmarView.h"
#include "controls/SurfaceState.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Text.h"
#include "res/MessageIds.h"

namespace
{
constexpr int kOutputs = static_cast<int>(image::kOutputCount);
// Delays are counted in steps of kStepsPerMs per millisecond, so the 960-step ceiling is 20 ms;
// values outside 0..960 are dropped by every setter here.
constexpr int kMaxDelay = 960;
constexpr int kStepsPerMs = 48;
constexpr int kPositionDelays = static_cast<int>(image::kDelaysPerPosition);
constexpr int kLastPosition = static_cast<int>(image::kDelayPositionCount) - 1;
// Slot edits and slot spins share one index: 2580+i and 2610+i belong to slot i, which is how
// SetOutputDelay turns a spin id back into an m_spinDelay index.
constexpr UINT kFirstSlotEdit = 2580, kFirstSlotSpin = 2610, kSlots = 18;
constexpr UINT kFirstOutputDelayEdit = 2384, kFirstOutputDelaySpin = 8646, kOutputDelayEdits = 4;
constexpr UINT kFirstUpButton = 8914, kFirstDownButton = 8920;

// The role code of each slot's delay edit; 0 for the two edits without a place.
constexpr int kSlotRoles[kSlots] = { 1, 2, 3, 7, 8, 9, 13, 0, 14, 16, 0, 17, 22, 24, 23, 20, 21, 19 };

int RoleOf(int output)
{
    // Reads the output's role byte from the system block; callers check that output lies in
    // 0..kOutputs-1 before this index is formed.
    return g_SystemBlock[image::sys::kRoles + static_cast<std::size_t>(output)];
}

// The current listening position (a stored index above 3 reads as 3).
int CurrentPositionIndex()
{
    // Used for both reading and writing the table, so steppers and labels always address the same
    // clamped position.
    return std::min<int>(g_DelayPositions[image::kCurrentPositionByte], kLastPosition);
}

BYTE* PositionDelayBytes(int position, int k)
{
    // Each delay is two bytes, stored position by position: with six delays per position, position
    // 2 delay 1 starts at byte (2*6+1)*2 = 26.
    return &g_DelayPositions[(static_cast<std::size_t>(position) * image::kDelaysPerPosition
                                 + static_cast<std::size_t>(k))
        * 2];
}

// The step of a held button: 1 for the first ten repeats, 20 up to the
// twentieth, 30 beyond.
int RepeatStep(int count)
{
    if (count <= 10)
        return 1;
    return count <= 20 ? 20 : 30;
}
} // namespace

std::vector<MessageEntry> CVelmarView::DelayMessages()
{
    // Each slot's edit and spin go to the same handler, and each position button is handled both
    // on click and on WM_XPBUTTON_REPEAT while held, so one step logic serves every input.
    return {
        MapCommandRange(kFirstSlotEdit, kFirstSlotEdit + kSlots - 1, &CVelmarView::OnSlotDelay),
        MapCommandRange(kFirstSlotSpin, kFirstSlotSpin + kSlots - 1, &CVelmarView::OnSlotDelay),
        MapCommandRange(
            kFirstOutputDelayEdit, kFirstOutputDelayEdit + kOutputDelayEdits - 1, &CVelmarView::OnOutputDelayEdit),
        MapCommandRange(
            kFirstOutputDelaySpin, kFirstOutputDelaySpin + kOutputDelayEdits - 1, &CVelmarView::OnOutputDelayEdit),
        MapMessage(WM_XPBUTTON_REPEAT, &CVelmarView::OnXpButtonRepeat),
        MapCommandRange(kFirstUpButton, kFirstUpButton + kPositionDelays - 1, &CVelmarView::OnPositionUpClick),
        MapCommandRange(kFirstDownButton, kFirstDownButton + kPositionDelays - 1, &CVelmarView::OnPositionDownClick),
    };
}

std::string CVelmarView::FormatDelay(int steps) const
{
    const bool chinese = g_bChineseUI.load() != 0;
    // Steps become milliseconds first: 96 steps give 2.000 ms, shown as "2.000MS", "69.20CM" or
    // "13.62INCH" by the unit; a unit outside 0..2 gives an empty text.
    const double ms = static_cast<double>(steps) / kStepsPerMs;
    switch (g_nDelayUnit) {
    case 0:
        return text::FormatC(chinese ? "%0.3f毫秒" : "%0.3fMS", ms);
    case 1:
        return text::FormatC(chinese ? "%0.2f厘米" : "%0.2fCM", 0.346 * ms * 100);
    case 2:
        return text::FormatC(chinese ? "%0.2f英寸" : "%0.2fINCH", 0.346 * ms * 3.28 * 12);
    default:
        return {};
    }
}

void CVelmarView::OnSlotDelay(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(kSlots))
        return;
    // Slots with role 0, and roles that FindOutputForRole cannot place, end in a negative output
    // and change nothing.
    const int role = kSlotRoles[slot];
    const int output = role != 0 ? FindOutputForRole(role) : kNoOutput;
    if (output < 0)
        return;
    SetOutputDelay(m_spinDelay[slot].GetPos(), output);
    // Selecting the edited output makes the rest of the surface follow it.
    if (output != g_nCurChannel)
        SelectOutput(output);
}

void CVelmarView::SetOutputDelay(int steps, int output)
{
    CKTV_OutData* out = m_pData != nullptr && output >= 0 && output < kOutputs ? m_pData->GetOutput(output) : nullptr;
    // An unchanged value is ignored as well, so a repeated call with the same steps neither
    // touches the spins nor the model.
    if (out == nullptr || steps < 0 || steps > kMaxDelay || steps == out->GetDelay())
        return;
    // The slot spin of the output's role is moved before the model changes; an output without a
    // role or without a mapped spin updates only the model.
    if (const int role = RoleOf(output); role != 0)
        if (const int spin = RoleToDelaySpin(role); spin != 0)
            m_spinDelay[spin - kFirstSlotSpin].SetPos(steps);
    out->SetDelay(static_cast<WORD>(steps));
}

void CVelmarView::OnOutputDelayEdit(int n)
{
    // Here n is both the control index and the output index, so only outputs 0..3 have these
    // hidden edits.
    CKTV_OutData* out
        = m_pData != nullptr && n >= 0 && n < static_cast<int>(kOutputDelayEdits) ? m_pData->GetOutput(n) : nullptr;
    if (out == nullptr)
        return;
    // The spin holds the value of either control (it reads its buddy first).
    const int value = m_spinOutputDelay[n].GetPos();
    if (value < 0 || value > kMaxDelay || value == out->GetDelay())
        return;
    out->SetDelay(static_cast<WORD>(value));
    // Edit and spin are both rewritten so they show the accepted value, whichever of them was
    // changed.
    m_editOutputDelay[n].SetValue(value);
    m_spinOutputDelay[n].SetPos(value);
}

LRESULT CVelmarView::OnXpButtonRepeat(WPARAM id, LPARAM)
{
    // wParam carries the held button's id; ids outside both ranges are ignored.
    if (id >= kFirstUpButton && id < kFirstUpButton + kPositionDelays)
        StepPositionDelayUp(static_cast<int>(id - kFirstUpButton));
    else if (id >= kFirstDownButton && id < kFirstDownButton + kPositionDelays)
        StepPositionDelayDown(static_cast<int>(id - kFirstDownButton));
    return 0;
}

void CVelmarView::StepPositionDelayUp(int k)
{
    if (k >= 0 && k < kPositionDelays)
        StepPositionDelay(k, RepeatStep(m_btnPositionUp[k].GetRepeatCount()));
}

void CVelmarView::StepPositionDelayDown(int k)
{
    if (k >= 0 && k < kPositionDelays)
        StepPositionDelay(k, -RepeatStep(m_btnPositionDown[k].GetRepeatCount()));
}

void CVelmarView::StepPositionDelay(int k, int step)
{
    int value = 0;
    {
        // The link's replies write the table under the lock.
        std::lock_guard lock(g_csLink);
        // The position index is read under the same lock as the bytes, so a reply cannot move the
        // position between the two.
        BYTE* bytes = PositionDelayBytes(CurrentPositionIndex(), k);
        const int old = bytes::GetU16(bytes);
        // At the limit the press does nothing and the label is not redrawn.
        if ((step > 0 && old >= kMaxDelay) || (step < 0 && old <= 0))
            return;
        // A large step is cut at the ends: 950 plus 20 stores 960, 5 minus 20 stores 0.
        value = std::clamp(old + step, 0, kMaxDelay);
        bytes::PutU16(bytes, static_cast<std::uint16_t>(value));
    }
    // The label is set after the lock is released, from the value copied inside it.
    m_lblPositionDelay[k].SetText(FormatDelay(value));
}

void CVelmarView::OnPositionUpClick(int k)
{
    StepPositionDelayUp(k);
}

void CVelmarView::OnPositionDownClick(int k)
{
    StepPositionDelayDown(k);
}

void CVelmarView::ShowPositionDelays()
{
    // Values are copied under the lock and formatted after it, so the lock is held only for the
    // reads.
    std::array<int, kPositionDelays> delays {};
    {
        std::lock_guard lock(g_csLink);
        const int position = CurrentPositionIndex();
        for (int k = 0; k < kPositionDelays; ++k)
            delays[static_cast<std::size_t>(k)] = bytes::GetU16(PositionDelayBytes(position, k));
    }
    for (int k = 0; k < kPositionDelays; ++k)
        m_lblPositionDelay[k].SetText(FormatDelay(delays[static_cast<std::size_t>(k)]));
}
