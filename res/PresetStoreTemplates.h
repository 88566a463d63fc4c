#pragma once
// The preset store window (template 457) and the preset name entry
// (template 520): control ids, skin ids and the templates. The store window's
// 249 x 115 units cover its 500 x 228 pixel background exactly.

#include "platform/core/Types.h"
#include "platform/ui/DialogTemplate.h"

namespace res::preset
{

constexpr UINT kStoreTemplate = 457;
constexpr int kStoreWidthUnits = 249, kStoreHeightUnits = 115;
constexpr int kBackgroundWidth = 500, kBackgroundHeight = 228;

constexpr int kSlots = 6;
constexpr UINT kFirstStoreSlot = 2401; // slot n is kFirstStoreSlot + n - 1
constexpr UINT kUnusedEdit = 2407; // hidden, disabled, read-only
constexpr UINT kHiddenButton = 2408; // hidden and disabled
constexpr UINT kAllPresetsChoice = 2409;
constexpr UINT kSaveFileButton = 2410;
constexpr UINT kOnePresetChoice = 2411;

// Skins: backgrounds, the slot faces (normal, hover, pressed), the save
// button and the hidden button per language, the choice boxes.
constexpr UINT kBackgroundChinese = 480, kBackgroundEnglish = 481;
constexpr UINT kSlotNormal = 463, kSlotHover = 459, kSlotPressed = 464;
constexpr UINT kSaveChinese[3] = { 483, 482, 484 };
constexpr UINT kSaveEnglish[3] = { 486, 485, 487 };
constexpr UINT kHiddenChinese[3] = { 469, 468, 470 };
constexpr UINT kHiddenEnglish[3] = { 472, 471, 473 };
constexpr UINT kChoiceNormal = 575, kChoiceHover = 574, kChoiceChecked = 576;

// The slot menu's commands: recall, store, delete.
constexpr UINT kMenuLoad = 3001, kMenuSave = 3002, kMenuDelete = 3003;

constexpr UINT kNameTemplate = 520;
constexpr UINT kNameEdit = 2412;
constexpr UINT kNameLabel = 2413;

DialogTemplate PresetStoreTemplate();
DialogTemplate PresetNameTemplate();

} // namespace res::preset
