#pragma once
// The output equaliser panel (template 136): its control ids, its skins and
// the template. One column per band n = 0..30 (number label, frequency, Q and
// gain edits with hidden spins, a vertical gain slider and a bypass button);
// beside band 31 the mode, reset and ALLBYPASS buttons; below the bypass row
// the crossover, limiter, output gain and "All ByPass" controls, which lie
// outside the visible panel.

#include "platform/core/Types.h"
#include "platform/ui/DialogTemplate.h"

namespace res::panel
{

constexpr UINT kTemplate = 136;
// Size in dialog units; the background bitmaps' size in pixels. The units
// scale exactly: x by the background's width over the template's, y by 1.5,
// which lays the rows from the number labels to the bypass row over the
// background's 248 pixels.
constexpr int kWidthUnits = 1006, kHeightUnits = 336;
constexpr int kBackgroundWidth = 1052, kBackgroundHeight = 248;
constexpr double kScaleX = double(kBackgroundWidth) / kWidthUnits;
constexpr double kScaleY = 1.5;

constexpr int kBands = 31;
constexpr UINT kFirstLabel = 5280;
constexpr UINT kFirstFreqEdit = 5200, kFirstFreqSpin = 5240;
constexpr UINT kFirstQEdit = 4500, kFirstQSpin = 4540;
constexpr UINT kFirstGainEdit = 5000, kFirstGainSpin = 5040;
constexpr UINT kFirstSlider = 5100;
constexpr UINT kFirstBypass = 5320;

// Band columns in dialog units: column n's left edge and the rows.
constexpr int ColumnX(int n)
{
    return 39 + 769 * n / 30;
}
static_assert(ColumnX(0) == 39 && ColumnX(1) == 64 && ColumnX(30) == 808);
constexpr int kLabelY = 7, kFreqY = 23, kQY = 38, kGainY = 52, kSliderY = 65, kBypassY = 146;
constexpr int kEditCx = 24, kEditCy = 9, kSpinCx = 7;
constexpr int kSliderCx = 20, kSliderCy = 56;
constexpr int kBypassCx = 16, kBypassCy = 12;

// The controls outside the band columns.
constexpr UINT kHpfFamily = 1001, kLpfFamily = 1013, kHpfSlope = 1014, kLpfSlope = 1015;
constexpr UINT kHpfFreqEdit = 1004, kHpfFreqSpin = 1351, kLpfFreqEdit = 1005, kLpfFreqSpin = 1352;
constexpr UINT kThresholdEdit = 1010, kThresholdSpin = 1308;
constexpr UINT kAttackEdit = 1609, kAttackSpin = 1613, kReleaseList = 1614;
constexpr UINT kGainEdit = 1625, kGainSpin = 1626;
constexpr UINT kAllBypassCheck = 1870, kAllBypassButton = 1976;
constexpr UINT kModeButton = 5686, kResetButton = 5687;

// Skins: backgrounds (Chinese, English), the gain slider's channel and
// thumb (normal, active), the bypass button (unchecked normal, hover;
// checked normal, hover), then per language the reset, mode and ALLBYPASS
// buttons (normal, hover; the mode's and ALLBYPASS's checked normal, hover).
constexpr UINT kBackgroundChinese = 287, kBackgroundEnglish = 286;
constexpr UINT kChannel = 420, kChannelActive = 217, kThumb = 218, kThumbActive = 219;
constexpr UINT kBypassNormal = 8830, kBypassHover = 8831, kBypassChecked = 8832, kBypassCheckedHover = 8833;
constexpr UINT kResetEnglish = 3300, kResetChinese = 3302; // each + 1: hover
constexpr UINT kModeEnglish = 3310, kModeGraphicEnglish = 3312; // each + 1: hover
constexpr UINT kModeChinese = 3316, kModeGraphicChinese = 3318;
constexpr UINT kAllBypassChinese = 8810, kAllBypassCheckedChinese = 8812;
constexpr UINT kAllBypassEnglish = 8820, kAllBypassCheckedEnglish = 8822;
// The buttons' size in pixels (beside band 31, within the background's width).
constexpr int kSideButtonCx = 48, kSideButtonCy = 30;
constexpr int kChannelCx = 20, kChannelCy = 84;
constexpr int kBypassImageCx = 17, kBypassImageCy = 18;

// Template 136: Arial 7 pt, a child without caption or border.
DialogTemplate OutputPanelTemplate();

} // namespace res::panel
