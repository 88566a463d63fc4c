/*
 * Passes HID reports of kHidReportSize bytes between the HID layer and a ProcessorEmulator,
 * recording each failure's text for LastError and clearing it on success.
 */
#include "tests/support/EmulatorHidDevice.h"

#include <algorithm>

bool EmulatorHidDevice::SetOutputReport(std::span<const BYTE> report)
{
    if (report.size() != kHidReportSize || report[0] != 0) {
        m_error = "a report must be 313 bytes with report id 0";
        return false;
    }
    if (!m_emulator.FeedOutputReport(report)) {
        m_error = "the emulated device is gone";
        return false;
    }
    m_error.clear();
    return true;
}

bool EmulatorHidDevice::GetInputReport(std::span<BYTE> report)
{
    // Zeroed before any check, so a failed call still leaves zeros rather than stale bytes.
    std::fill(report.begin(), report.end(), BYTE { 0 });
    if (report.size() != kHidReportSize) {
        m_error = "an input report buffer must hold 313 bytes";
        return false;
    }
    if (!m_emulator.FollowRestart()) {
        m_error = "the emulated device is gone";
        return false;
    }
    HidReport in {};
    m_emulator.TakeInputReport(in);
    std::copy(in.begin(), in.end(), report.begin());
    m_error.clear();
    return true;
}
