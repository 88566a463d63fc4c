// What a speaker role loads into its output (crossover and mix), and the
// crossover modes, each a whole role table.

#include <array>
#include <mutex>

#include "app/VelmarView.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"

namespace
{
constexpr int kOutputs = static_cast<int>(image::kOutputCount);
constexpr int kRoleBytes = 12;

// A role's crossover and the first four level bytes (the others stay 0).
struct RolePreset {
    int lowPassHz;
    int highPassHz;
    std::array<BYTE, 4> levels;
};
constexpr RolePreset kRolePresets[] = {
    { 20000, 20, { 25, 25, 25, 25 } }, // 0 none
    { 20000, 2200, { 100, 0, 0, 0 } }, // 1 front left high
    { 1500, 500, { 100, 0, 0, 0 } }, // 2 front left mid
    { 500, 20, { 100, 0, 0, 0 } }, // 3 front left low
    { 20000, 600, { 100, 0, 0, 0 } }, // 4 front left mid-high
    { 1600, 20, { 100, 0, 0, 0 } }, // 5 front left mid-low
    { 20000, 20, { 100, 0, 0, 0 } }, // 6 front left full range
    { 20000, 2200, { 0, 100, 0, 0 } }, // 7 front right high
    { 1500, 500, { 0, 100, 0, 0 } }, // 8 front right mid
    { 500, 20, { 0, 100, 0, 0 } }, // 9 front right low
    { 20000, 600, { 0, 50, 0, 0 } }, // 10 front right mid-high
    { 1600, 20, { 0, 100, 0, 0 } }, // 11 front right mid-low
    { 20000, 20, { 0, 50, 0, 0 } }, // 12 front right full range
    { 20000, 2200, { 0, 0, 100, 0 } }, // 13 rear left high
    { 500, 20, { 0, 0, 100, 0 } }, // 14 rear left low
    { 20000, 20, { 0, 0, 100, 0 } }, // 15 rear left full range
    { 20000, 2200, { 0, 0, 0, 100 } }, // 16 rear right high
    { 500, 20, { 0, 0, 0, 100 } }, // 17 rear right low
    { 20000, 20, { 0, 0, 0, 100 } }, // 18 rear right full range
    { 20000, 2200, { 50, 50, 0, 0 } }, // 19 centre high
    { 500, 20, { 50, 50, 0, 0 } }, // 20 centre low
    { 20000, 20, { 50, 50, 0, 0 } }, // 21 centre full range
    { 150, 20, { 50, 0, 0, 0 } }, // 22 left subwoofer
    { 150, 20, { 0, 50, 0, 0 } }, // 23 right subwoofer
    { 150, 20, { 50, 50, 0, 0 } }, // 24 subwoofer
};
constexpr int kRolePresetCount = static_cast<int>(std::size(kRolePresets));

// The role codes of outputs 0..11 per crossover mode.
using RoleTable = std::array<BYTE, kRoleBytes>;
constexpr RoleTable kCrossoverModes[] = {
    { 6, 12, 15, 18, 21, 24, 0, 0, 0, 0, 0, 0 },
    { 1, 7, 2, 8, 3, 9, 15, 18, 0, 0, 0, 0 },
    { 1, 7, 5, 11, 13, 16, 14, 17, 0, 0, 0, 0 },
    { 1, 7, 5, 11, 15, 18, 22, 23, 0, 0, 0, 0 },
    { 1, 7, 5, 11, 15, 18, 21, 24, 0, 0, 0, 0 },
    { 6, 12, 15, 18, 19, 20, 22, 23, 0, 0, 0, 0 },
    { 6, 12, 15, 18, 21, 22, 23, 0, 0, 0, 0, 0 },
};
constexpr int kCrossoverModeCount = static_cast<int>(std::size(kCrossoverModes));
} // namespace

void CVelmarView::ApplySpeakerRolePreset(int code, int output)
{
    if (m_pData == nullptr || output < 0 || output >= kOutputs)
        return;
    CKTV_OutData* out = m_pData->GetOutput(output);
    if (out == nullptr)
        return;
    CKTV_OutData::Levels levels {};
    if (code >= 0 && code < kRolePresetCount) {
        const RolePreset& preset = kRolePresets[code];
        if (CFilter* lowPass = out->GetLowPass())
            lowPass->SetFreq(preset.lowPassHz, TRUE);
        if (CFilter* highPass = out->GetHighPass())
            highPass->SetFreq(preset.highPassHz, TRUE);
        std::copy(preset.levels.begin(), preset.levels.end(), levels.begin());
    }
    out->SetLevelsA(levels);
    out->SetLevelsB(levels);
}

void CVelmarView::ApplyCrossoverMode(int mode)
{
    if (mode >= 0 && mode < kCrossoverModeCount) {
        std::lock_guard lock(g_csLink);
        const RoleTable& roles = kCrossoverModes[mode];
        std::copy(roles.begin(), roles.end(), g_SystemBlock.begin() + image::sys::kRoles);
    }
    SendSystemItem(image::sys::kItemRoles, 0);
    for (int i = 0; i < kOutputs; ++i)
        ApplySpeakerRolePreset(g_SystemBlock[image::sys::kRoles + static_cast<std::size_t>(i)], i);
    UpdateAllControls();
}
