#pragma once
// A real HID device through hidapi's hidraw backend. Output reports go as
// HIDIOCSOUTPUT requests where the kernel takes them, else as hidapi writes
// (HidOutputRoute.h); opening logs which, and so does a switch to writes.

#include <memory>
#include <string>

#include "platform/device/HidDevice.h"
#include "platform/device/HidOutputRoute.h"
#include "platform/device/UnixSocket.h"

struct hid_device_;

class HidrawDevice final : public HidDevice
{
public:
    // Opens a hidraw node. On failure answers null and fills error and message.
    static std::unique_ptr<HidDevice> Open(const std::string& path, HidOpenError& error, std::string& message);
    ~HidrawDevice() override;

    bool SetOutputReport(std::span<const BYTE> report) override;
    bool Write(std::span<const BYTE> report) override;
    bool GetInputReport(std::span<BYTE> report) override;
    std::string LastError() const override { return m_error; }

private:
    // The node's two output requests: HIDIOCSOUTPUT on our descriptor, hid_write on hidapi's.
    class Requests final : public HidOutputRequests
    {
    public:
        Requests(hid_device_* device, int fd)
            : m_device(device)
            , m_fd(fd)
        {
        }
        int ControlTransfer(std::span<const BYTE> report) override;
        int DataWrite(std::span<const BYTE> report, std::string& error) override;

    private:
        hid_device_* m_device;
        int m_fd;
    };

    HidrawDevice(hid_device_* device, unixsock::Fd lock, std::string path);
    bool Fail(const char* what);

    hid_device_* m_device;
    unixsock::Fd m_lock; // holds the node's exclusive lock while open
    Requests m_requests;
    HidOutputSender m_sender;
    std::string m_path; // for the log
    std::string m_error;
};

// hidapi's reason of a failure (dev null: of the last open or enumeration), in UTF-8.
std::string HidapiError(hid_device_* device);
