#pragma once
// HID devices: enumeration, opening by path, reports. Real devices go through
// hidapi's hidraw backend; when SABRELI_VIRTUAL_HID names a live socket, one
// more device with the processor's ids is listed whose reports travel over
// that socket (VirtualHidProtocol.h).
//
// A device object is used by one thread at a time (the link worker); closing it
// (destroying it) while another thread is inside one of its calls is not allowed.
// A device that is unplugged while a call is in flight makes that call fail;
// none of them blocks for more than a few seconds.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/device/HidTypes.h"

class HidDevice
{
public:
    HidDevice() = default;
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;
    // Closes the device.
    virtual ~HidDevice() = default;

    // Sends one output report: exactly kHidReportSize bytes, byte 0 the report
    // id 0. True when the whole report went out; false for another size or id
    // (nothing sent), or when the device failed or is gone. A hidraw node takes
    // it as a SET_REPORT control transfer (HIDIOCSOUTPUT) where the kernel
    // allows, else as a data write (HidOutputRoute.h).
    virtual bool SetOutputReport(std::span<const BYTE> report) = 0;

    // Writes one report as a plain data write (same form and result as
    // SetOutputReport).
    virtual bool Write(std::span<const BYTE> report) = 0;

    // Asks the device for one input report. report must hold kHidReportSize
    // bytes. True with the report the device answered (byte 0 the report id
    // 0), zero-filled behind its end when it was shorter; false with report
    // zeroed when the buffer has another size, the device answered nothing,
    // more than kHidReportSize bytes or another report id, failed, or is gone.
    // Never leaves earlier bytes behind.
    virtual bool GetInputReport(std::span<BYTE> report) = 0;

    // Why the last call failed, in UTF-8; empty when none has.
    virtual std::string LastError() const = 0;
};

enum class HidOpenError {
    None,
    NotFound, // no device at that path
    PermissionDenied, // the node exists but this user may not open it
    Busy, // another program (or another copy of this one) holds it
    Failed, // anything else: not a HID device, I/O error
};

struct HidOpenResult {
    std::unique_ptr<HidDevice> device; // null on failure
    HidOpenError error = HidOpenError::None;
    std::string message; // UTF-8, for the user; says how to fix a permission failure
};

// The present HID interfaces: every hidraw device hidapi lists, then the
// virtual device when SABRELI_VIRTUAL_HID names a socket that accepts
// connections. Empty when there is none. Any thread.
std::vector<HidDeviceInfo> HidEnumerate();

// Opens a path from HidEnumerate for reading and writing, unshared: while one
// open object exists, a second open of the same path (in any process of this
// program) fails with Busy. Any thread.
HidOpenResult HidOpen(const std::string& path);

// The user-facing text for a hidraw node that cannot be opened for lack of
// permission, naming the udev rule that fixes it.
std::string HidPermissionMessage(const std::string& path);
