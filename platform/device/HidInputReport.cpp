/*
 * Applies the one acceptance rule for received input reports: clear the buffer, then copy only a
 * fitting report with id 0.
 */
#include "platform/device/HidInputReport.h"

#include <algorithm>

#include "platform/device/HidTypes.h"

bool TakeReceivedInputReport(std::span<const BYTE> received, std::span<BYTE> report)
{
    // Cleared first so every refusal leaves zeros; 5 bytes received into 64 copies 5 and leaves 59
    // zeros.
    std::fill(report.begin(), report.end(), BYTE { 0 });
    if (report.size() != kHidReportSize || received.empty() || received.size() > kHidReportSize || received[0] != 0) {
        return false;
    }
    std::copy(received.begin(), received.end(), report.begin());
    return true;
}
