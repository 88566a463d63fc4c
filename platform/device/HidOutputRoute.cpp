/*
 * Chooses how output reports reach a hidraw node. The constructor picks control transfers when the
 * kernel release is 5.11 or newer, or cannot be read, and records why for Describe. Send tries
 * that route and, on a refusal meaning the request is unknown or unsupported, switches to data
 * writes for good and sends the same report that way.
 */
#include "platform/device/HidOutputRoute.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sys/utsname.h>

bool KernelHasOutputReportRequest(std::string_view release)
{
    int major = 0;
    int minor = 0;
    const char* end = release.data() + release.size();
    // Examples: "6.1.0-18-amd64" reads 6 and 1, true; "5.10.0" false; "5.11" true; "abc" or "6"
    // (no dot) count as unreadable, true.
    const auto [afterMajor, majorError] = std::from_chars(release.data(), end, major);
    if (majorError != std::errc() || afterMajor == end || *afterMajor != '.') {
        return true;
    }
    // from_chars stops at the first non-digit, so "11-rc3" reads 11; "5." with no digits after the
    // dot is unreadable, true.
    const auto [afterMinor, minorError] = std::from_chars(afterMajor + 1, end, minor);
    if (minorError != std::errc()) {
        return true;
    }
    return major > 5 || (major == 5 && minor >= 11);
}

std::string RunningKernelRelease()
{
    utsname name {};
    // Empty when uname fails, which KernelHasOutputReportRequest treats as unreadable.
    return ::uname(&name) == 0 ? std::string(name.release) : std::string();
}

HidOutputSender::HidOutputSender(HidOutputRequests& requests, std::string_view kernelRelease)
    : m_requests(requests)
    , m_route(KernelHasOutputReportRequest(kernelRelease) ? HidOutputRoute::ControlTransfer : HidOutputRoute::DataWrite)
{
    m_reason = m_route == HidOutputRoute::ControlTransfer
        ? "kernel " + std::string(kernelRelease) + " has it"
        : "kernel " + std::string(kernelRelease) + " is older than 5.11";
}

bool HidOutputSender::Send(std::span<const BYTE> report, std::string& error)
{
    if (m_route == HidOutputRoute::ControlTransfer) {
        const int n = m_requests.ControlTransfer(report);
        if (n >= 0) {
            // A short count is the report's own failure; it is not resent as a data write.
            if (static_cast<std::size_t>(n) != report.size()) {
                error = "output report cut short";
                return false;
            }
            return true;
        }
        // ControlTransfer returns the error number negated.
        const int err = -n;
        if (err != EINVAL && err != ENOTTY && err != ENOSYS && err != EOPNOTSUPP) {
            error = std::string("output report failed: ") + std::strerror(err);
            return false;
        }
        // The change persists for later reports; the current report falls through to the data
        // write below.
        m_route = HidOutputRoute::DataWrite;
        m_reason = std::string("the control request was refused: ") + std::strerror(err);
    }
    std::string reason;
    const int n = m_requests.DataWrite(report, reason);
    // DataWrite returns -1 with its own reason text.
    if (n < 0) {
        error = "output report failed: " + reason;
        return false;
    }
    if (static_cast<std::size_t>(n) != report.size()) {
        error = "output report cut short";
        return false;
    }
    return true;
}

std::string HidOutputSender::Describe() const
{
    return m_route == HidOutputRoute::ControlTransfer
        ? "output reports as SET_REPORT control transfers (HIDIOCSOUTPUT; " + m_reason + ")"
        : "output reports as data writes (hid_write; " + m_reason + ")";
}
