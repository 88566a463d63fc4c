#pragma once
// The firmware-update window (template 270): its control ids, its skins and
// the template itself. Arial 10 pt, 285 x 117 units, a modal popup with a
// caption; the background bitmap (500 x 228 pixels) holds its labels.

#include "platform/core/Types.h"
#include "platform/ui/DialogTemplate.h"

namespace res::upgrade
{

constexpr UINT kTemplate = 270;
constexpr int kWidthUnits = 285, kHeightUnits = 117;

// Controls.
constexpr UINT kPathEdit = 1882;
constexpr UINT kBrowseButton = 1883;
constexpr UINT kStartButton = 1881;
constexpr UINT kProgressBar = 1414;
constexpr UINT kFactoryResetButton = 2411;
constexpr UINT kCancelButton = 1891; // hidden, disabled
constexpr UINT kCloseButton = 2412; // hidden, disabled
constexpr UINT kStatusText = 1886; // hidden, disabled
constexpr UINT kRadioUsb = 1798, kRadioWifi = 1880, kRadioCom = 1888; // hidden
constexpr UINT kPortList = 1898; // hidden
constexpr UINT kFileGroup = 1889, kInterfaceGroup = 1890; // hidden
constexpr UINT kFileLabel = 1878, kInterfaceLabel = 1887; // hidden

// Skins: backgrounds, then (normal, hover, pressed) per button and language.
constexpr UINT kBackgroundChinese = 488, kBackgroundEnglish = 489;
constexpr int kBackgroundWidth = 500, kBackgroundHeight = 228;
struct ButtonSkins {
    UINT normal, hover, pressed;
};
constexpr ButtonSkins kBrowseChinese { 494, 493, 495 }, kBrowseEnglish { 509, 508, 510 };
constexpr ButtonSkins kStartChinese { 503, 502, 504 }, kStartEnglish { 518, 517, 519 };
constexpr ButtonSkins kResetChinese { 500, 499, 501 }, kResetEnglish { 515, 514, 516 };
constexpr ButtonSkins kCancelChinese { 491, 490, 492 }, kCancelEnglish { 506, 505, 507 };
constexpr ButtonSkins kCloseChinese { 497, 496, 498 }, kCloseEnglish { 512, 511, 513 };

// Template 270.
DialogTemplate UpgradeTemplate();

} // namespace res::upgrade
