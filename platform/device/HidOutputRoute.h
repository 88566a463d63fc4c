#pragma once
// How a hidraw node takes output reports. The processor expects each report as
// a SET_REPORT control transfer of an output report: the request that asks for
// exactly that is HIDIOCSOUTPUT (Linux 5.11 and later); a plain data write
// (hid_write) is the fallback where the kernel or its driver refuses it.
//
// The kernel sends both forms alike for most USB devices: to the interrupt
// OUT endpoint when the interface has one, else as SET_REPORT on the control
// pipe (docs/architecture.md, "HID output reports").

#include <span>
#include <string>
#include <string_view>

#include "platform/core/Types.h"

enum class HidOutputRoute {
    ControlTransfer, // HIDIOCSOUTPUT
    DataWrite, // hid_write
};

// The two requests of one open node; tests give their own.
class HidOutputRequests
{
public:
    virtual ~HidOutputRequests() = default;
    // HIDIOCSOUTPUT with the whole report: bytes sent, or -errno.
    virtual int ControlTransfer(std::span<const BYTE> report) = 0;
    // hid_write: bytes sent, or -1 with the reason in error (UTF-8).
    virtual int DataWrite(std::span<const BYTE> report, std::string& error) = 0;
};

// True when a kernel of this release (uname's release, "6.1.0-18-amd64")
// knows HIDIOCSOUTPUT. A release that cannot be read counts as knowing it: a
// refusal then still falls back.
bool KernelHasOutputReportRequest(std::string_view release);

// The release of the running kernel.
std::string RunningKernelRelease();

// Sends output reports by the route chosen at construction; one thread at a time.
class HidOutputSender
{
public:
    // requests: not owned, outlives the sender.
    HidOutputSender(HidOutputRequests& requests, std::string_view kernelRelease);

    // Sends one report. True when all of it went out; otherwise false with the
    // reason in error. A control transfer refused as unknown or unsupported
    // (EINVAL, ENOTTY, ENOSYS, EOPNOTSUPP) sends the report as a data write
    // instead, and every later one too; any other failure is the report's own
    // and nothing else is tried.
    bool Send(std::span<const BYTE> report, std::string& error);

    HidOutputRoute Route() const { return m_route; }
    // One line for the log: the route in use and why.
    std::string Describe() const;

private:
    HidOutputRequests& m_requests;
    HidOutputRoute m_route;
    std::string m_reason;
};
