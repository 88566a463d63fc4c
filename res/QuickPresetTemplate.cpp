/*
 * Builds the quick-preset popup's template, sizing the window from its background's pixels and
 * adding the four style buttons and the close box.
 */
#include "res/QuickPresetTemplate.h"

#include "platform/ui/Styles.h"

namespace res::quick
{

DialogTemplate QuickPresetTemplate()
{
    DialogTemplate t;
    t.id = kTemplate;
    // At two pixels per unit, the 258 x 148 background gives 129 x 74 units; the close box at x
    // 114..126 stays inside that width.
    t.cx = kBackgroundWidth / kPixelsPerUnit;
    t.cy = kBackgroundHeight / kPixelsPerUnit;
    t.style = WS_POPUP; // neither caption nor frame
    t.fontFace = "System";
    t.fontPoints = 10;
    // Skinned buttons make themselves owner-drawn.
    constexpr DWORD kFace = WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP;
    for (int k = 0; k < kStyles; ++k) {
        const auto i = static_cast<std::size_t>(k);
        t.items.push_back({ kFirstStyleButton + static_cast<UINT>(k), "BUTTON", kStyleX[i], kStyleY[i], kStyleCx,
            kStyleCy, "", kFace });
    }
    t.items.push_back({ kCloseButton, "BUTTON", 114, 4, 12, 10, "", kFace });
    return t;
}

} // namespace res::quick
