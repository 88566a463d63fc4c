#pragma once
// The device image, its tables and conversions, and its text fields.
#include "model/DeviceImage.h"
#include "model/SharedGlobals.h"
#include "model/Tables.h"
#include "model/TextFields.h"
