/*
 * Defines the surface's shared values at their start-up settings, with every output curve hidden.
 */
#include "controls/SurfaceState.h"

int g_nViewMode = 1;
std::array<int, image::kOutputCount> g_bShowOutputCurve {};
int g_nCurChannel = 0;
int g_nDelayUnit = 0;
