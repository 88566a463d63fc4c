#pragma once
// Ids of the window resources in res/UiResources.cpp: frames, menus, dialog
// templates and the commands of their entries.

#include "platform/core/Types.h"
#include "platform/ui/StdCommands.h"

namespace res
{
// The main frame's resource (title, accelerators, menu).
constexpr UINT IDR_MAINFRAME = 128;
// The surface's menus, Chinese and English.
constexpr UINT IDR_MENU_CHINESE = 455, IDR_MENU_ENGLISH = 456;
// The application's about box (nothing opens it).
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDC_ABOUT_TITLE = 1867;
// The document template's resource: the child frame of the main view.
constexpr UINT IDR_VELMARTYPE = 129;
// The child frame of the start view's commands.
constexpr UINT IDR_START_CHILD = 233;
// The control surface (the main view's form) and the start view's form with its two mode buttons.
constexpr UINT IDD_VELMAR_FORM = 101;
constexpr UINT IDD_CAPTION_VIEW = 227;
constexpr UINT IDC_START_MODE1 = 1781, IDC_START_MODE2 = 1837;
// The surface's close and minimise buttons.
constexpr UINT IDC_BUTTON_CLOSE = 2281, IDC_BUTTON_MINIMIZE = 2282;
// Icons (PNG images): the main frame's (with IDR_MAINFRAME) and the main window's small one.
constexpr UINT IDI_MAINFRAME = 128, IDI_SMALL = 273;
// The surface's backgrounds, English and Chinese, 1280 x 686.
constexpr UINT IDB_SURFACE_EN = 284, IDB_SURFACE_CN = 285;
} // namespace res

// The main frame's start-view commands
constexpr UINT ID_START_MODE1 = 8000, ID_START_MODE2 = 8300;

// The surface's menu commands
constexpr UINT ID_PRESET_RECALL = 32771, ID_PRESET_STORE = 32772, ID_LANGUAGE_TOGGLE = 32774, ID_ABOUT_DEVICE = 32776,
               ID_FIRMWARE_UPDATE = 32777, ID_PRESET_SAVE = 32826, ID_PRESET_OPEN = 32827;
// The speaker-role commands: none, then the role entries 32794..32817 in menu order.
constexpr UINT ID_ROLE_NONE = 32793, ID_ROLE_FIRST = 32794, ID_ROLE_LAST = 32817;
