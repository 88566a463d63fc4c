#pragma once
// The limiter settings dialog (template 108): its control ids, the texts its
// lists start with, and the template. Of its controls only the source label
// and list show; each of the first six outputs has a hidden group with a
// threshold box and spin, an attack box and spin, and a release list.

#include <array>

#include "platform/core/Types.h"
#include "platform/ui/DialogTemplate.h"

namespace res::limiter
{

constexpr UINT kTemplate = 108;
constexpr int kOutputs = 6;

constexpr UINT kSourceLabel = 2061;
constexpr UINT kSourceList = 2063;
// Group box of output k: kFirstGroup + k.
constexpr UINT kFirstGroup = 2297;
// Labels 5600..5605: threshold, attack, release, then the same again.
constexpr UINT kFirstLabel = 5600;
constexpr int kLabels = 6;
// Output k: threshold box and spin, attack box and spin, release list.
constexpr UINT kFirstThresholdBox = 5620, kFirstAttackBox = 5630, kFirstReleaseList = 5640;
constexpr UINT kFirstThresholdSpin = 5650, kFirstAttackSpin = 5660;

// Threshold steps 0..360 (-30.0..+6.0 dBu), attack steps 0..106.
constexpr int kThresholdMax = 360;
constexpr int kAttackMax = 106;

// The release lists' entries, index 0..5.
constexpr std::array<const char*, 6> kReleaseEntries { "Atk * 2", "Atk * 4", "Atk * 6", "Atk * 8", "Atk * 16",
    "Atk * 32" };

// Template 108: Arial 10 pt, a modal frame with caption and system menu, no
// caption text and no OK or Cancel button.
DialogTemplate LimiterSettingsTemplate();

} // namespace res::limiter
