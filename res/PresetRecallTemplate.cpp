/*
 * Builds the preset recall window's modal template captioned "Source Load": a hidden read-only
 * edit, the six slot buttons, a hidden disabled button and the visible open-file button.
 */
#include "res/PresetRecallTemplate.h"

#include "platform/ui/Styles.h"

namespace res::recall
{

namespace
{
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Skinned buttons make themselves owner-drawn.
constexpr DWORD kFace = WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP;
constexpr int kSlotX[kSlots] = { 25, 60, 95, 130, 165, 200 };
} // namespace

DialogTemplate PresetRecallTemplate()
{
    DialogTemplate t;
    t.id = kTemplate;
    t.cx = kWidthUnits;
    t.cy = kHeightUnits;
    t.style = kModalStyle;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.caption = "Source Load";
    t.fontFace = "System";
    t.fontPoints = 10;
    auto& items = t.items;
    items.push_back({ kUnusedEdit, "EDIT", 24, 82, 149, 12, "", WS_DISABLED | ES_READONLY | ES_AUTOHSCROLL });
    // Slots are added from 6 down to 1, so slot 6 (id 2424) comes first in the template and the
    // tab order; slot s sits at kSlotX[s - 1], 35 units from its neighbour.
    for (int s = kSlots; s >= 1; --s)
        items.push_back({ kFirstSlot + static_cast<UINT>(s - 1), "BUTTON", kSlotX[s - 1], 25, 21, 12, "", kFace });
    items.push_back({ kHiddenButton, "BUTTON", 178, 73, 21, 12, "", BS_PUSHBUTTON | WS_DISABLED });
    items.push_back({ kOpenFileButton, "BUTTON", 178, 89, 21, 12, "", kFace });
    return t;
}

} // namespace res::recall
