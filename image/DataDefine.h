#pragma once
// The device image, its tables and conversions, and its text fields.
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "image/Tables.h"
#include "image/TextFields.h"
