#pragma once
// The level grid's window (template 402): its control ids, the layout of its
// cells in dialog units, and the template itself. The grid has twelve columns
// (column g edits output g; columns 10 and 11 stand for no output) of twelve
// positions (position p is level byte p). Each cell is a slider, a value box
// and a spin; only columns 0..9 at positions 0..7 are shown, and in column 6
// the value box of position 1 is hidden while its slider shows.

#include <array>

#include "platform/core/Types.h"
#include "platform/ui/DialogTemplate.h"

namespace res::grid
{

constexpr UINT kTemplate = 402;
// Size of the window in dialog units and of its background bitmap in pixels;
// the units scale exactly onto the bitmap.
constexpr int kWidthUnits = 1014, kHeightUnits = 374;
constexpr UINT kBackground = 737;
constexpr int kBackgroundWidth = 1069, kBackgroundHeight = 388;

constexpr int kColumns = 12;
constexpr int kPositions = 12;
constexpr int kCells = kColumns * kPositions;
constexpr int kOutputColumns = 10; // columns that address an output
constexpr int kShownPositions = 8; // positions 0..7 are shown

constexpr UINT kFirstSlider = 2435;
constexpr UINT kFirstBox = 2582;
constexpr UINT kFirstSpin = 2730;
constexpr UINT kHiddenBox = 2655; // column 6, position 1
constexpr int CellIndex(int column, int position)
{
    return column * kPositions + position;
}
constexpr UINT SliderId(int column, int position)
{
    return kFirstSlider + static_cast<UINT>(CellIndex(column, position));
}
constexpr UINT BoxId(int column, int position)
{
    return kFirstBox + static_cast<UINT>(CellIndex(column, position));
}
constexpr UINT SpinId(int column, int position)
{
    return kFirstSpin + static_cast<UINT>(CellIndex(column, position));
}
static_assert(BoxId(6, 1) == kHiddenBox);
static_assert(BoxId(11, 11) == 2725 && SpinId(11, 11) == 2873);

// Left edges (by column) and tops (by position) in dialog units.
constexpr std::array<int, kColumns> kSliderX { 87, 164, 241, 315, 394, 471, 543, 621, 698, 775, 854, 933 };
constexpr std::array<int, kColumns> kBoxX { 129, 206, 283, 361, 439, 518, 592, 666, 745, 822, 904, 983 };
constexpr std::array<int, kPositions> kSliderY { 59, 82, 110, 135, 160, 186, 208, 233, 258, 286, 311, 336 };
constexpr std::array<int, kPositions> kBoxY { 47, 72, 99, 124, 149, 175, 200, 222, 248, 273, 299, 326 };
constexpr int kBoxWidth = 19, kBoxHeight = 9;

// The other controls.
constexpr UINT kCloseButton = 2281;
constexpr UINT kAttackList = 2398; // the combo button
constexpr UINT kAttackListId = 158; // its drop list
// Setup bytes 0..2: boxes 2390..2392 with spins 2393..2395.
constexpr UINT kFirstSetupBox = 2390;
constexpr UINT kFirstSetupSpin = 2393;
constexpr int kSetupBytes = 3;

// Skins of the window: background, close button, slider channel and thumb
// (normal and active), the attack list's faces.
constexpr UINT kCloseNormal = 739, kCloseHover = 738;
constexpr UINT kChannel = 745, kChannelActive = 744;
constexpr UINT kThumb = 740, kThumbActive = 743;
constexpr UINT kComboFace = 240, kComboFaceActive = 241;

// Template 402: Arial 7 pt, popup without caption or border, 440 controls.
DialogTemplate LevelGridTemplate();

} // namespace res::grid
