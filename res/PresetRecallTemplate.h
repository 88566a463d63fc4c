#pragma once
// The preset recall window (template 456): control ids, skin ids and the
// template. Its 249 x 115 units cover its 500 x 228 pixel background exactly,
// as the store window's do.

#include "platform/core/Types.h"
#include "platform/ui/DialogTemplate.h"

namespace res::recall
{

constexpr UINT kTemplate = 456;
constexpr int kWidthUnits = 249, kHeightUnits = 115;
constexpr int kBackgroundWidth = 500, kBackgroundHeight = 228;

constexpr int kSlots = 6;
constexpr UINT kFirstSlot = 2419; // slot n is kFirstSlot + n - 1
constexpr UINT kUnusedEdit = 2407; // hidden, disabled, read-only
constexpr UINT kHiddenButton = 2408; // hidden and disabled
constexpr UINT kOpenFileButton = 2409;

// Skins: backgrounds; the open button and the hidden button per language
// (normal, hover, pressed). The slot faces are the store window's.
constexpr UINT kBackgroundChinese = 457, kBackgroundEnglish = 458;
constexpr UINT kOpenChinese[3] = { 475, 474, 476 };
constexpr UINT kOpenEnglish[3] = { 478, 477, 479 };

DialogTemplate PresetRecallTemplate();

} // namespace res::recall
