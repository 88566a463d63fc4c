/*
 * Both dialog pointers start out null.
 */
#include "controls/PresetDialogs.h"

CWnd* g_pSourceLoadWnd = nullptr;
CWnd* g_pSourceSaveWnd = nullptr;
