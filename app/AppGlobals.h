#pragma once
// Process-wide values that the application's start-up and the main view set.
// User-interface thread only.

#include <array>

#include "platform/core/Types.h"

class CVelmarView;
class CWnd;

using LCID = DWORD;

// The system's default locale, set at start-up (0x0804: Chinese, PRC).
extern LCID g_nSystemLCID;
// What the surface's panels show: 3, an output (the only kind of this system).
extern int g_nPanelKind;
// The main view while it exists (set by its initial update, cleared when it goes).
extern CVelmarView* g_pMainView;
// The window that the serial link reports its failures to: the main view while it exists.
extern CWnd* g_pLinkWnd;

// A joint-tuning pair of outputs: while active, selecting one output marks the
// other's select button too.
struct JointPair {
    int active = 0;
    int a = 0;
    int b = 0;
};
// The ten left/right pairs of joint tuning; none active while it is off.
extern std::array<JointPair, 10> g_JointPairs;
