#pragma once
// The delay manager (template 361): its control ids, the places of its
// delay boxes in dialog units (the background picture labels them), its
// images, and the template itself. Box 9110 + i with spin 9120 + i holds the
// delay of output i (0..5) at the current listening position; buttons
// 2066..2069 choose the position, 2260 cycles the delay unit, 2269 and 2270
// open and save a mode file.

#include <array>

#include "platform/core/Types.h"
#include "platform/ui/DialogTemplate.h"

namespace res::delay
{

constexpr UINT kTemplate = 361;
constexpr int kWidthUnits = 270, kHeightUnits = 228;
// Font System: two pixels per unit each way, so the background is 540 x 456.
constexpr int kPixelsPerUnit = 2;
constexpr int kBackgroundWidth = kWidthUnits * kPixelsPerUnit, kBackgroundHeight = kHeightUnits * kPixelsPerUnit;
constexpr UINT kBackgroundEnglish = 362, kBackgroundChinese = 363;

constexpr int kOutputs = 6;
constexpr UINT kFirstBox = 9110, kFirstSpin = 9120;
constexpr UINT kFirstPosition = 2066; // 2066..2069
constexpr int kPositions = 4;
constexpr UINT kUnitButton = 2260, kOpenModeFile = 2269, kSaveModeFile = 2270;

// Box i's top-left corner and the boxes' size, in dialog units.
constexpr std::array<int, kOutputs> kBoxX { 18, 212, 18, 212, 116, 158 };
constexpr std::array<int, kOutputs> kBoxY { 87, 87, 148, 148, 41, 183 };
constexpr int kBoxWidth = 41, kBoxHeight = 12, kSpinWidth = 8;
// The position buttons' top-left corners.
constexpr std::array<int, kPositions> kPositionX { 118, 134, 149, 134 };
constexpr std::array<int, kPositions> kPositionY { 108, 108, 108, 135 };
constexpr int kUnitX = 201, kUnitY = 22;
// The bottom row: open, save, OK, Cancel.
constexpr std::array<int, 4> kBottomX { 9, 74, 139, 204 };
constexpr int kBottomY = 211;

// Images. Position buttons: checked, unchecked, unchecked under the mouse.
constexpr UINT kPositionChecked = 379, kPositionHover = 380, kPositionNormal = 381;
// Mode files, English then Chinese: pressed, hover, normal of open, then of save.
constexpr UINT kModeFilesEnglish = 3360, kModeFilesChinese = 3370;
// OK and Cancel: Cancel hover, OK hover, Cancel, OK; English from 3380, Chinese from 3384.
constexpr UINT kOkCancelEnglish = 3380, kOkCancelChinese = 3384;
// The unit button: 8970 + u English, 8973 + u English hover, 8976 + u
// Chinese, 8979 + u Chinese hover; Chinese at opening 449, hover 448.
constexpr UINT kUnitEnglish = 8970, kUnitEnglishHover = 8973, kUnitChinese = 8976, kUnitChineseHover = 8979;
constexpr UINT kUnitSelector = 449, kUnitSelectorHover = 448;

// Template 361: System 10 pt, popup with caption, system menu and modal frame.
DialogTemplate DelayManagerTemplate();

} // namespace res::delay
