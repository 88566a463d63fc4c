#pragma once
// The quick-preset popup (template 396): four style buttons standing for
// presets 1 to 4 and a close box, on a background as large as the window.

#include <array>

#include "platform/ui/DialogTemplate.h"

namespace res::quick
{

constexpr UINT kTemplate = 396;
// Font System: two pixels per unit each way.
constexpr int kPixelsPerUnit = 2;
constexpr UINT kBackground = 401;
constexpr int kBackgroundWidth = 258, kBackgroundHeight = 148;

constexpr int kStyles = 4;
constexpr UINT kFirstStyleButton = 2389; // Pop, Jazz, Rock, Dance: 2389..2392
constexpr UINT kCloseButton = 2393;
// The style buttons' faces: normal, hover (also pressed); the close box's.
constexpr UINT kStyleNormal = 400, kStyleHover = 399;
constexpr UINT kCloseNormal = 398, kCloseHover = 397;

// Menu commands: 700 + 3 (k - 1) + j for quick preset k (1..4), j = 0 recall, 1 store, 2 delete.
constexpr UINT kFirstCommand = 700;
constexpr UINT kLastCommand = kFirstCommand + 3 * kStyles - 1;

// The style buttons' top-left corners in dialog units, and their size.
constexpr std::array<int, kStyles> kStyleX { 10, 66, 10, 66 };
constexpr std::array<int, kStyles> kStyleY { 23, 23, 48, 48 };
constexpr int kStyleCx = 28, kStyleCy = 10;

DialogTemplate QuickPresetTemplate();

} // namespace res::quick
