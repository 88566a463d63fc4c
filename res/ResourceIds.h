#pragma once
// Ids of the window resources in res/UiResources.cpp: frames, menus, dialog
// templates and the commands of their entries.

#include "platform/core/Types.h"

namespace res
{
// The main frame's resource (title, accelerators, menu).
constexpr UINT IDR_MAINFRAME = 128;
// The surface's menus, Chinese and English.
constexpr UINT IDR_MENU_CHINESE = 455, IDR_MENU_ENGLISH = 456;
// The application's about box (nothing opens it).
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDC_ABOUT_TITLE = 1867;
// The parameter report: its print and export buttons, the table, and a close
// command that no control of the template sends.
constexpr UINT IDD_DATAVIEW = 102;
constexpr UINT IDC_REPORT_PRINT = 1366, IDC_REPORT_LIST = 1367, IDC_REPORT_CLOSE = 1368, IDC_REPORT_EXPORT = 1369;
} // namespace res

// The framework's standard commands
constexpr UINT ID_FILE_NEW = 57600, ID_FILE_OPEN = 57601, ID_FILE_CLOSE = 57602, ID_FILE_SAVE = 57603,
               ID_FILE_PRINT_SETUP = 57606, ID_FILE_PRINT = 57607, ID_FILE_MRU_FILE1 = 57616, ID_EDIT_COPY = 57634,
               ID_EDIT_CUT = 57635, ID_EDIT_PASTE = 57637, ID_EDIT_UNDO = 57643, ID_APP_ABOUT = 57664,
               ID_APP_EXIT = 57665, ID_NEXT_PANE = 57680, ID_PREV_PANE = 57681, ID_VIEW_TOOLBAR = 59392,
               ID_VIEW_STATUS_BAR = 59393;

// The surface's menu commands
constexpr UINT ID_PRESET_RECALL = 32771, ID_PRESET_STORE = 32772, ID_LANGUAGE_TOGGLE = 32774, ID_ABOUT_DEVICE = 32776,
               ID_FIRMWARE_UPDATE = 32777, ID_PRESET_SAVE = 32826, ID_PRESET_OPEN = 32827;
// The speaker-role commands: none, then the role entries 32794..32817 in menu order.
constexpr UINT ID_ROLE_NONE = 32793, ID_ROLE_FIRST = 32794, ID_ROLE_LAST = 32817;
