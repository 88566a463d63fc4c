/*
 * Builds two modal templates: the preset store window captioned "Source Save", with the recall
 * window's hidden edit, reversed slot row and hidden button plus a save-file button and two small
 * choice boxes, and the preset name entry with OK, Cancel, a label and an edit.
 */
#include "res/PresetStoreTemplates.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"

namespace res::preset
{

namespace
{
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Skinned buttons make themselves owner-drawn.
constexpr DWORD kFace = WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP;
constexpr int kSlotX[kSlots] = { 25, 60, 95, 130, 165, 200 };
} // namespace

DialogTemplate PresetStoreTemplate()
{
    DialogTemplate t;
    t.id = kStoreTemplate;
    t.cx = kStoreWidthUnits;
    t.cy = kStoreHeightUnits;
    t.style = kModalStyle;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.caption = "Source Save";
    t.fontFace = "System";
    t.fontPoints = 10;
    auto& items = t.items;
    items.push_back({ kUnusedEdit, "EDIT", 24, 69, 149, 11, "", WS_DISABLED | ES_READONLY | ES_AUTOHSCROLL });
    for (int s = kSlots; s >= 1; --s)
        items.push_back({ kFirstStoreSlot + static_cast<UINT>(s - 1), "BUTTON", kSlotX[s - 1], 25, 21, 12, "", kFace });
    items.push_back({ kHiddenButton, "BUTTON", 178, 67, 21, 12, "", BS_PUSHBUTTON | WS_DISABLED });
    items.push_back({ kSaveFileButton, "BUTTON", 178, 85, 21, 12, "", kFace });
    items.push_back({ kAllPresetsChoice, "BUTTON", 30, 87, 8, 7, "", kFace });
    items.push_back({ kOnePresetChoice, "BUTTON", 105, 87, 8, 7, "", kFace });
    return t;
}

DialogTemplate PresetNameTemplate()
{
    DialogTemplate t;
    t.id = kNameTemplate;
    t.cx = 94;
    t.cy = 53;
    t.style = kModalStyle;
    t.exStyle = WS_EX_DLGMODALFRAME;
    t.caption = "请输入音效名";
    auto& items = t.items;
    // OK and Cancel take the standard IDOK and IDCANCEL ids; OK is the default push button, the
    // one Enter presses.
    items.push_back(
        { static_cast<UINT>(IDOK), "BUTTON", 5, 31, 28, 13, "确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON });
    items.push_back(
        { static_cast<UINT>(IDCANCEL), "BUTTON", 46, 30, 28, 14, "取消", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON });
    items.push_back({ kNameLabel, "STATIC", 2, 3, 81, 10, "", WS_VISIBLE });
    items.push_back({ kNameEdit, "EDIT", 3, 16, 81, 12, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL });
    return t;
}

} // namespace res::preset
