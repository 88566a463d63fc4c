/*
 * Builds the level grid's template in memory: the close button, three setup boxes with spins, the
 * attack list button, then the 144 cells in three passes (all sliders, then all value boxes, then
 * all spins). Each pass walks index i as column g = i / 12 and position p = i % 12, matching
 * CellIndex, so within a pass the ids rise by one per item.
 */
#include "res/LevelGridTemplate.h"

#include "platform/ui/Styles.h"

namespace res::grid
{

namespace
{

constexpr DWORD kBoxStyle = ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kSpinStyle = UDS_ARROWKEYS;
// Slider size in units: the 77 x 14 pixel channel, which sizes the control.
constexpr int kSliderCx = 73, kSliderCy = 13;
constexpr int kSpinCx = 7;

bool Shown(int column, int position)
{
    // True only inside columns 0..9 and positions 0..7; column 10 or position 8 gives false.
    return column < kOutputColumns && position < kShownPositions;
}

void AddCells(std::vector<DialogItemTemplate>& items)
{
    for (int i = 0; i < kCells; ++i) {
        const int g = i / kPositions, p = i % kPositions;
        const DWORD shown = Shown(g, p) ? WS_VISIBLE : 0;
        items.push_back(
            { SliderId(g, p), "STATIC", kSliderX[g], kSliderY[p], kSliderCx, kSliderCy, "", SS_NOTIFY | shown });
    }
    for (int i = 0; i < kCells; ++i) {
        const int g = i / kPositions, p = i % kPositions;
        DWORD state = Shown(g, p) ? WS_VISIBLE : WS_DISABLED;
        // Boxes outside the shown block are disabled as well as hidden; box 2655 gets neither
        // flag, so it stays hidden yet enabled while its slider at column 6, position 1 shows.
        if (BoxId(g, p) == kHiddenBox)
            state = 0; // hidden, not disabled
        items.push_back({ BoxId(g, p), "EDIT", kBoxX[g], kBoxY[p], kBoxWidth, kBoxHeight, "", kBoxStyle | state });
    }
    for (int i = 0; i < kCells; ++i) {
        const int g = i / kPositions, p = i % kPositions;
        // Spins never get WS_VISIBLE, even in shown cells; each abuts its box at kBoxX[g] +
        // kBoxWidth.
        items.push_back(
            { SpinId(g, p), "msctls_updown32", kBoxX[g] + kBoxWidth, kBoxY[p], kSpinCx, kBoxHeight, "", kSpinStyle });
    }
}

} // namespace

DialogTemplate LevelGridTemplate()
{
    DialogTemplate t;
    t.id = kTemplate;
    t.cx = kWidthUnits;
    t.cy = kHeightUnits;
    t.style = WS_POPUP;
    t.fontFace = "Arial";
    t.fontPoints = 7;
    auto& items = t.items;
    // A skinned button: it makes itself owner-drawn.
    items.push_back({ kCloseButton, "BUTTON", 832, 3, 19, 19, "", WS_VISIBLE | BS_PUSHBUTTON });
    for (int b = 0; b < kSetupBytes; ++b) {
        // Setup boxes sit at x 430, 470 and 510, each with its spin right after at x + 30.
        const int x = 430 + 40 * b;
        items.push_back({ kFirstSetupBox + static_cast<UINT>(b), "EDIT", x, 7, 30, 12, "", kBoxStyle | WS_DISABLED });
        items.push_back(
            { kFirstSetupSpin + static_cast<UINT>(b), "msctls_updown32", x + 30, 7, 7, 12, "", kSpinStyle });
    }
    items.push_back({ kAttackList, "BUTTON", 349, 5, 67, 19, "", BS_OWNERDRAW | WS_DISABLED });
    AddCells(items);
    return t;
}

} // namespace res::grid
