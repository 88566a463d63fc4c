#pragma once
// The rule every HID device applies to an input report it received.

#include <cstddef>
#include <span>

#include "platform/core/Types.h"

// Copies a received input report into report (kHidReportSize bytes) and
// zero-fills the rest: a report shorter than kHidReportSize is taken, since
// the receiver reads each frame by its own length. False with report all
// zero when report has another size, or received is empty, longer than
// kHidReportSize or does not start with report id 0.
bool TakeReceivedInputReport(std::span<const BYTE> received, std::span<BYTE> report);
