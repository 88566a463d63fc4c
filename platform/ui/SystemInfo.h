#pragma once
// Screen facts the windows ask for. User-interface thread only.

#include "platform/core/Geometry.h"

constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXEDGE = 45, SM_CYEDGE = 46;
// SPI_SETWORKAREA: the setting-change flag of a change of the work area (WM_SETTINGCHANGE's wParam).
constexpr UINT SPI_SETWORKAREA = 0x002F, SPI_GETWORKAREA = 0x0030;

// Screen size in pixels, and the classic frame sizes (border 1, 3-D edge 2).
int GetSystemMetrics(int index);
// The primary screen's area without task bars (screen coordinates), or the
// area set by OverrideWorkArea.
CRect GetWorkArea();
// Makes GetWorkArea answer area (for tests: a screen of a given size); null
// returns to the screen's own.
void OverrideWorkArea(const CRect* area);
// Only SPI_GETWORKAREA (into a RECT); FALSE for anything else.
BOOL SystemParametersInfo(UINT action, UINT param, void* out, UINT winIni);
