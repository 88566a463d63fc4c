#pragma once
// Constants and plain types of the HID device layer.

#include <cstddef>
#include <string>

#include "platform/core/Types.h"

// Every transfer is one report: byte 0 the report id (always 0), then 312 data bytes.
constexpr std::size_t kHidReportSize = 313;

// The processor's USB ids.
constexpr WORD kProcessorVendorId = 0x0483;
constexpr WORD kProcessorProductId = 0x5750;
constexpr WORD kProcessorRelease = 0x0200;

// Event codes of the device-change message (WM_DEVICECHANGE, platform/ui/Messages.h), in wParam.
constexpr UINT DBT_DEVICEARRIVAL = 0x8000;
constexpr UINT DBT_DEVICEREMOVECOMPLETE = 0x8004;
// Device type of an interface notice (its paths name HID interfaces).
constexpr UINT DBT_DEVTYP_DEVICEINTERFACE = 5;

// One present HID interface.
struct HidDeviceInfo {
    WORD vendorId = 0;
    WORD productId = 0;
    WORD releaseNumber = 0;
    std::string path; // what HidOpen takes
};
