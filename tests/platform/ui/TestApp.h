#pragma once
// The window tests use the shared window harness.

#include "tests/support/WindowHarness.h"

using namespace harness;
