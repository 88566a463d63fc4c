#pragma once
// The control tests use the shared window harness.

#include "platform/gdi/Dc.h"
#include "platform/ui/WindowDC.h"
#include "tests/support/WindowHarness.h"

using namespace harness;
