#pragma once
// The windows of the open preset dialogs, which the slot buttons notify of a
// right click (WM_PRESET_SLOT_RCLICK). The preset load dialog stores itself
// in g_pSourceLoadWnd and the preset save dialog in g_pSourceSaveWnd when it
// initialises, and sets its pointer back to null when its window is
// destroyed and in its destructor. Null while the dialog is not open.
// User-interface thread only.

class CWnd;

extern CWnd* g_pSourceLoadWnd;
extern CWnd* g_pSourceSaveWnd;
