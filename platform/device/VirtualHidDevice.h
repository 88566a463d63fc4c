#pragma once
// The client side of the virtual HID device (see VirtualHidProtocol.h).

#include <memory>
#include <string>

#include "platform/device/HidDevice.h"
#include "platform/device/UnixSocket.h"

class VirtualHidDevice final : public HidDevice
{
public:
    // Connects to socketPath and acquires the device. On failure answers null
    // and fills error and message.
    static std::unique_ptr<HidDevice> Open(const std::string& socketPath, HidOpenError& error, std::string& message);

    bool SetOutputReport(std::span<const BYTE> report) override;
    bool Write(std::span<const BYTE> report) override;
    bool GetInputReport(std::span<BYTE> report) override;
    std::string LastError() const override { return m_error; }

private:
    explicit VirtualHidDevice(unixsock::Fd fd)
        : m_fd(std::move(fd))
    {
    }
    bool SendReport(BYTE code, std::span<const BYTE> report);
    bool Fail(std::string reason);

    unixsock::Fd m_fd;
    std::string m_error;
};
