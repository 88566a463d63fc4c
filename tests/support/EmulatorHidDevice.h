#pragma once
// The in-process emulator behind the HID layer's device interface: output
// reports go to a ProcessorEmulator, input reports come from it. While the
// emulator is unplugged every call fails as a removed device's does.

#include <string>

#include "platform/device/HidDevice.h"
#include "tests/support/ProcessorEmulator.h"

class EmulatorHidDevice final : public HidDevice
{
public:
    // The emulator must outlive the device.
    explicit EmulatorHidDevice(ProcessorEmulator& emulator)
        : m_emulator(emulator)
    {
    }

    bool SetOutputReport(std::span<const BYTE> report) override;
    bool Write(std::span<const BYTE> report) override { return SetOutputReport(report); }
    // With nothing waiting, a report of zeros (true), as the program's device does.
    bool GetInputReport(std::span<BYTE> report) override;
    std::string LastError() const override { return m_error; }

private:
    ProcessorEmulator& m_emulator;
    std::string m_error;
};
