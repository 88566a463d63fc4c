#pragma once
// The framework's standard command ids (WM_COMMAND wParam low word), as the
// menus and accelerators of the original platform number them. The layer
// handles ID_FILE_CLOSE itself (CFrameWnd: the active view's document closes
// with its frame and view); the others are the application's to map.

#include "platform/core/Types.h"

constexpr UINT ID_FILE_NEW = 57600, ID_FILE_OPEN = 57601, ID_FILE_CLOSE = 57602, ID_FILE_SAVE = 57603,
               ID_FILE_PRINT_SETUP = 57606, ID_FILE_PRINT = 57607, ID_FILE_MRU_FILE1 = 57616, ID_EDIT_COPY = 57634,
               ID_EDIT_CUT = 57635, ID_EDIT_PASTE = 57637, ID_EDIT_UNDO = 57643, ID_APP_ABOUT = 57664,
               ID_APP_EXIT = 57665, ID_NEXT_PANE = 57680, ID_PREV_PANE = 57681, ID_VIEW_TOOLBAR = 59392,
               ID_VIEW_STATUS_BAR = 59393;
