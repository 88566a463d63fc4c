#pragma once
// Where the USB link finds and opens HID devices. By default the system's
// devices (HidEnumerate, HidOpen); tests hand the link their own source.

#include <string>
#include <vector>

#include "platform/device/HidDevice.h"

class IHidDeviceSource
{
public:
    virtual ~IHidDeviceSource() = default;
    // The present HID interfaces, in enumeration order.
    virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    // Opens a listed path for reading and writing, unshared (HidOpen's contract:
    // a path held by any open device, in this or another process, answers Busy).
    virtual HidOpenResult Open(const std::string& path) = 0;
};

class SystemHidSource final : public IHidDeviceSource
{
public:
    std::vector<HidDeviceInfo> Enumerate() override { return HidEnumerate(); }
    HidOpenResult Open(const std::string& path) override { return HidOpen(path); }
};
