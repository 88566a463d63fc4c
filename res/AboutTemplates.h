#pragma once
// The about window (template 528, background 529) and the help window
// (template 269), opened from the surface. Registered by RegisterUiResources.

#include "platform/ui/DialogTemplate.h"

namespace res
{
constexpr UINT IDD_ABOUT_SOFT = 528;
constexpr UINT IDB_ABOUT_SOFT = 529; // 471 x 211
constexpr UINT IDC_ABOUT_SOFT_VERSION = 2595, IDC_ABOUT_DEVICE_VERSION = 2596, IDC_ABOUT_SOFT_LABEL = 2593,
               IDC_ABOUT_DEVICE_LABEL = 2594;

constexpr UINT IDD_VERSION = 269;
constexpr UINT IDC_VERSION_SERIAL = 2298, IDC_VERSION_LANGUAGE = 2278, IDC_VERSION_PICTURE = 2065,
               IDC_VERSION_LINK = 1895, IDC_VERSION_MODEL = 1894, IDC_VERSION_QUIT = 8804, IDC_VERSION_1875 = 1875,
               IDC_VERSION_IDENTITY = 1877, IDC_VERSION_1876 = 1876, IDC_VERSION_UPGRADE = 1874;

DialogTemplate AboutSoftTemplate();
DialogTemplate VersionTemplate();
} // namespace res
