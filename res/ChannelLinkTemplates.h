#pragma once
// The channel link dialogs: "all channels" (template 369), which chooses the
// source among outputs 0..5, and "pair" (template 370), which chooses the
// direction of copying within a pair on picture buttons over a painted
// background. Their ids, images and templates.

#include "platform/core/Types.h"
#include "platform/ui/DialogTemplate.h"

namespace res::chlink
{
// All channels: the prompt, the six source radios 2251..2256, OK and Cancel.
constexpr UINT kAllTemplate = 369;
constexpr UINT kAllPrompt = 2277;
constexpr UINT kFirstSourceRadio = 2251;
constexpr int kSources = 6;

// Pair: the choice buttons (left: copy left to right), OK and Cancel as
// pictures; the hidden, disabled standard buttons, radios and prompt.
constexpr UINT kPairTemplate = 370;
constexpr int kPairWidthUnits = 285, kPairHeightUnits = 102;
constexpr UINT kLeftChoice = 2420, kRightChoice = 2421, kPairOk = 2418, kPairCancel = 2419;
constexpr UINT kHiddenRadioLeft = 2258, kHiddenRadioRight = 2259, kHiddenPrompt = 2279;
// Images: the backgrounds (500 x 228), the choice faces, OK and Cancel by language.
constexpr UINT kBackgroundChinese = 557, kBackgroundEnglish = 558;
constexpr int kBackgroundWidth = 500, kBackgroundHeight = 228;
constexpr UINT kChoiceHover = 559, kChoiceNormal = 560, kChoicePressed = 561;
constexpr UINT kCancelHoverChinese = 562, kCancelNormalChinese = 563, kCancelPressedChinese = 564;
constexpr UINT kOkHoverChinese = 565, kOkNormalChinese = 566, kOkPressedChinese = 567;
constexpr UINT kCancelHoverEnglish = 568, kCancelNormalEnglish = 569, kCancelPressedEnglish = 570;
constexpr UINT kOkHoverEnglish = 571, kOkNormalEnglish = 572, kOkPressedEnglish = 573;

DialogTemplate AllLinkTemplate();
DialogTemplate PairLinkTemplate();
} // namespace res::chlink
