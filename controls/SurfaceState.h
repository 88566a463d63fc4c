#pragma once
// Process-wide values of the control surface that the controls read. The
// surface sets them; user-interface thread only.

#include <array>

#include "image/DeviceImage.h"

// View mode of the surface (1 at start); the graph draws and tracks its output plot only while it is 1 or 2.
extern int g_nViewMode;
// Per output: nonzero draws that output's curve on the graph under the shown output's curve.
extern std::array<int, image::kOutputCount> g_bShowOutputCurve;
// The output being edited, 0..9 (0 at start).
extern int g_nCurChannel;
// How delays are shown: 0 milliseconds, 1 centimetres, 2 inches (0 at start).
extern int g_nDelayUnit;
