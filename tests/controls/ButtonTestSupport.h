#pragma once
// The button tests use the shared window harness.

#include "platform/gdi/GdiObjects.h"
#include "tests/support/WindowHarness.h"

using namespace harness;
