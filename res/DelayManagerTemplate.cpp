/*
 * Assembles the delay manager's template from the position tables in its header. Each output gets
 * an edit box with its spin control; then come the four position buttons, the unit button and the
 * bottom row of four buttons, all owner-drawn.
 */
#include "res/DelayManagerTemplate.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"

namespace res::delay
{

DialogTemplate DelayManagerTemplate()
{
    DialogTemplate t;
    t.id = kTemplate;
    t.cx = kWidthUnits;
    t.cy = kHeightUnits;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.caption = "Delay Manager";
    t.fontFace = "System";
    t.fontPoints = 10;
    constexpr DWORD kBox = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_CENTER | ES_AUTOHSCROLL;
    constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    auto& items = t.items;
    for (int i = 0; i < kOutputs; ++i) {
        const UINT n = static_cast<UINT>(i);
        items.push_back({ kFirstBox + n, "EDIT", kBoxX[i], kBoxY[i], kBoxWidth, kBoxHeight, "", kBox });
        // The last output's spin (i = 5) lacks WS_VISIBLE, so it exists but stays hidden; the
        // other five show.
        const DWORD shown = i == kOutputs - 1 ? 0 : WS_VISIBLE;
        // Each spin sits flush right of its box: box 0 at x 18 and width 41 puts its spin at x 59,
        // 8 units wide.
        items.push_back({ kFirstSpin + n, "msctls_updown32", kBoxX[i] + kBoxWidth, kBoxY[i], kSpinWidth, kBoxHeight, "",
            shown | UDS_ARROWKEYS });
    }
    for (int p = 0; p < kPositions; ++p)
        items.push_back(
            { kFirstPosition + static_cast<UINT>(p), "BUTTON", kPositionX[p], kPositionY[p], 10, 10, "", kButton });
    items.push_back({ kUnitButton, "BUTTON", kUnitX, kUnitY, 32, 11, "", kButton });
    // The ids pair with kBottomX by index, so the order open, save, OK, Cancel must match x 9, 74,
    // 139, 204.
    const UINT bottom[] = { kOpenModeFile, kSaveModeFile, static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL) };
    for (std::size_t b = 0; b < std::size(bottom); ++b)
        items.push_back({ bottom[b], "BUTTON", kBottomX[b], kBottomY, 55, 13, "", kButton });
    return t;
}

} // namespace res::delay
