/*
 * Implements the client side of the virtual HID device and the path helpers. Open connects to the
 * sequenced-packet socket, sends the one-byte acquire request and needs a one-byte kYes before it
 * builds the device. After that, each report call is one request message and one reply message,
 * each bounded by kReplyTimeoutMs. A send or receive failure resets the descriptor, so every later
 * call fails at once; a refusal or a malformed answer keeps the connection. Fail stores the text
 * that LastError reports, and each success clears it.
 */
#include "platform/device/VirtualHidDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/device/HidInputReport.h"
#include "platform/device/VirtualHidProtocol.h"

namespace virtualhid
{

// An unset variable and one set to an empty value both give an empty path.
std::string SocketPathFromEnvironment()
{
    const char* value = std::getenv(kEnvVariable);
    return value ? std::string(value) : std::string();
}

std::string DevicePath(const std::string& socketPath)
{
    return std::string(kPathPrefix) + socketPath;
}

// Inverse of DevicePath: "virtual-hid:/tmp/s" gives "/tmp/s"; a path without the prefix gives an
// empty string, as does the bare prefix.
std::string SocketPathOf(std::string_view devicePath)
{
    if (!devicePath.starts_with(kPathPrefix)) {
        return {};
    }
    return std::string(devicePath.substr(kPathPrefix.size()));
}

} // namespace virtualhid

std::unique_ptr<HidDevice> VirtualHidDevice::Open(
    const std::string& socketPath, HidOpenError& error, std::string& message)
{
    unixsock::Fd fd = unixsock::Connect(socketPath);
    if (!fd.Valid()) {
        // errno is copied at once, before the string building below can change it; EACCES or EPERM
        // become PermissionDenied, and any other failure becomes NotFound.
        const int err = errno;
        error = (err == EACCES || err == EPERM) ? HidOpenError::PermissionDenied : HidOpenError::NotFound;
        message = "The virtual device at " + socketPath + " is not present (" + std::strerror(err) + ").";
        return nullptr;
    }
    const BYTE acquire[] = { virtualhid::kAcquire };
    BYTE answer[virtualhid::kMaxMessage];
    // The acquire reply must be exactly one byte; a time-out, a hang-up or a longer answer all
    // count as no answer, and the receive is skipped when the send failed.
    if (!unixsock::SendMessage(fd.Get(), acquire, virtualhid::kReplyTimeoutMs)
        || unixsock::ReceiveMessage(fd.Get(), answer, virtualhid::kReplyTimeoutMs) != 1) {
        error = HidOpenError::Failed;
        message = "The virtual device at " + socketPath + " did not answer.";
        return nullptr;
    }
    // Any one-byte reply other than kYes, kNo included, is taken as the device being held by
    // another connection.
    if (answer[0] != virtualhid::kYes) {
        error = HidOpenError::Busy;
        message = "The virtual device at " + socketPath + " is in use by another program.";
        return nullptr;
    }
    error = HidOpenError::None;
    message.clear();
    // The constructor is private, so make_unique cannot reach it; the descriptor moves into the
    // device, which then owns the connection.
    return std::unique_ptr<HidDevice>(new VirtualHidDevice(std::move(fd)));
}

bool VirtualHidDevice::Fail(std::string reason)
{
    m_error = std::move(reason);
    return false;
}

bool VirtualHidDevice::SendReport(BYTE code, std::span<const BYTE> report)
{
    // The arguments are checked before the connection, so a bad report never costs a round trip;
    // byte 0 is the report id and must be zero.
    if (report.size() != kHidReportSize || report[0] != 0) {
        return Fail("a report must be 313 bytes with report id 0");
    }
    if (!m_fd.Valid()) {
        return Fail("the virtual device is gone");
    }
    // The message is the code byte followed by the whole report, which is kMaxMessage bytes.
    std::vector<BYTE> message(1 + report.size());
    message[0] = code;
    std::copy(report.begin(), report.end(), message.begin() + 1);
    BYTE answer[virtualhid::kMaxMessage];
    if (!unixsock::SendMessage(m_fd.Get(), message, virtualhid::kReplyTimeoutMs)
        || unixsock::ReceiveMessage(m_fd.Get(), answer, virtualhid::kReplyTimeoutMs) != 1) {
        m_fd.Reset(); // gone: every later call fails at once
        return Fail("the virtual device is gone");
    }
    // A refusal keeps the connection open: the server answered, so the next call can still
    // succeed.
    if (answer[0] != virtualhid::kYes) {
        return Fail("the virtual device refused the report");
    }
    m_error.clear();
    return true;
}

bool VirtualHidDevice::SetOutputReport(std::span<const BYTE> report)
{
    return SendReport(virtualhid::kOutput, report);
}

bool VirtualHidDevice::Write(std::span<const BYTE> report)
{
    return SendReport(virtualhid::kWrite, report);
}

bool VirtualHidDevice::GetInputReport(std::span<BYTE> report)
{
    // The buffer is zeroed before any check, so it never holds stale bytes after a failure.
    std::fill(report.begin(), report.end(), BYTE { 0 });
    if (report.size() != kHidReportSize) {
        return Fail("an input report buffer must hold 313 bytes");
    }
    if (!m_fd.Valid()) {
        return Fail("the virtual device is gone");
    }
    const BYTE request[] = { virtualhid::kInput };
    BYTE answer[virtualhid::kMaxMessage];
    if (!unixsock::SendMessage(m_fd.Get(), request, virtualhid::kReplyTimeoutMs)) {
        m_fd.Reset();
        return Fail("the virtual device is gone");
    }
    // Only a negative answer (a time-out, hang-up, error or oversized message) drops the
    // connection; a reply of the wrong shape is reported below and the connection is kept.
    const ssize_t n = unixsock::ReceiveMessage(m_fd.Get(), answer, virtualhid::kReplyTimeoutMs);
    if (n < 0) {
        m_fd.Reset();
        return Fail("the virtual device is gone");
    }
    // A valid answer is kInput followed by the report bytes; TakeReceivedInputReport gets the
    // bytes after the code, and its result decides acceptance.
    if (n < 1 || answer[0] != virtualhid::kInput
        || !TakeReceivedInputReport(std::span<const BYTE>(answer + 1, static_cast<std::size_t>(n) - 1), report)) {
        return Fail("the virtual device answered a malformed input report");
    }
    m_error.clear();
    return true;
}
