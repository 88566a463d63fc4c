/*
 * Opens a hidraw node and moves fixed-size reports to and from it. Open first opens the node
 * itself, both to classify a failure and to take an exclusive flock. It then checks that the node
 * answers the report-descriptor-size request, and only then hands the path to hid_open_path. The
 * resulting HidrawDevice keeps both the hidapi handle and the locked descriptor. Output reports go
 * through m_sender, which picks one of the two Requests paths: an HIDIOCSOUTPUT ioctl on the own
 * descriptor, or hid_write on hidapi's. Write always uses hid_write, and input reports come from
 * hid_get_input_report. Each report method fills m_error on failure and clears it on success, so
 * LastError describes the latest call.
 */
#include "platform/device/HidrawDevice.h"

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <linux/hidraw.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include "platform/device/HidInputReport.h"

namespace
{
// Encodes one code point as 1 to 4 UTF-8 bytes, chosen by its range. For example, U+00E9 is below
// 0x800, so it becomes 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9. A value at or above
// 0x110000 appends nothing.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

// Each wchar_t of hidapi's text is taken as one code point and re-encoded. The loop stops at the
// terminator or after 1024 characters. A null or empty text becomes "unknown error", so messages
// built from it never end in an empty reason.
std::string HidapiError(hid_device* device)
{
    const wchar_t* text = hid_error(device);
    std::string out;
    if (text) {
        for (std::size_t i = 0; text[i] != L'\0' && i < 1024; ++i) {
            AppendUtf8(out, static_cast<char32_t>(text[i]));
        }
    }
    return out.empty() ? std::string("unknown error") : out;
}

std::unique_ptr<HidDevice> HidrawDevice::Open(const std::string& path, HidOpenError& error, std::string& message)
{
    // Our own descriptor tells why an open fails and carries the lock that
    // makes the open unshared among copies of this program.
    unixsock::Fd lock(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    // Permission errors get the dedicated permission message. ENOENT, ENODEV and ENXIO count as an
    // absent device. Every other errno is a plain failure carrying the system's text.
    if (!lock.Valid()) {
        const int err = errno;
        if (err == EACCES || err == EPERM) {
            error = HidOpenError::PermissionDenied;
            message = HidPermissionMessage(path);
        } else {
            error = (err == ENOENT || err == ENODEV || err == ENXIO) ? HidOpenError::NotFound : HidOpenError::Failed;
            message = "Cannot open " + path + ": " + std::strerror(err) + ".";
        }
        return nullptr;
    }
    // The lock is non-blocking, so a node already locked by another opener fails at once with
    // EWOULDBLOCK, reported as Busy, rather than waiting.
    if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        error = err == EWOULDBLOCK ? HidOpenError::Busy : HidOpenError::Failed;
        message = err == EWOULDBLOCK ? path + " is in use by another program."
                                     : "Cannot lock " + path + ": " + std::strerror(err) + ".";
        return nullptr;
    }
    // hidapi 0.13 touches freed memory when a node does not answer this
    // request inside hid_open_path: ask it here first and keep anything that
    // is no hidraw node away from hidapi.
    int descriptorSize = 0;
    // A node that refuses this request is rejected here with Failed, and hid_open_path is never
    // reached for it.
    if (::ioctl(lock.Get(), HIDIOCGRDESCSIZE, &descriptorSize) < 0) {
        error = HidOpenError::Failed;
        message = "Cannot open " + path + ": it is not a HID device.";
        return nullptr;
    }
    // hidapi opens the path through its own descriptor. Its failure reason is read with a null
    // device, which gives the reason of the last open.
    hid_device* device = hid_open_path(path.c_str());
    if (!device) {
        error = HidOpenError::Failed;
        message = "Cannot open " + path + " as a HID device: " + HidapiError(nullptr) + ".";
        return nullptr;
    }
    error = HidOpenError::None;
    message.clear();
    // The constructor is private, so std::make_unique cannot reach it; the object is built with
    // new inside this static member.
    auto opened = std::unique_ptr<HidrawDevice>(new HidrawDevice(device, std::move(lock), path));
    // Logs which output route the sender starts with.
    qInfo("HID device %s: %s", path.c_str(), opened->m_sender.Describe().c_str());
    return opened;
}

// m_requests takes m_lock.Get() and m_sender takes m_requests, so members are built in declaration
// order: m_lock before m_requests, and m_requests before m_sender.
HidrawDevice::HidrawDevice(hid_device* device, unixsock::Fd lock, std::string path)
    : m_device(device)
    , m_lock(std::move(lock))
    , m_requests(device, m_lock.Get())
    , m_sender(m_requests, RunningKernelRelease())
    , m_path(std::move(path))
{
}

// HIDIOCSOUTPUT carries the report length in the request number. An interrupted call is retried.
// Any other failure returns the negated errno, so the caller sees the byte count or the reason as
// a single int.
int HidrawDevice::Requests::ControlTransfer(std::span<const BYTE> report)
{
    for (;;) {
        const int n = ::ioctl(m_fd, HIDIOCSOUTPUT(report.size()), report.data());
        if (n >= 0) {
            return n;
        }
        if (errno != EINTR) {
            return -errno;
        }
    }
}

// Returns hid_write's count unchanged. Only a negative count fills error, with hidapi's reason for
// this device.
int HidrawDevice::Requests::DataWrite(std::span<const BYTE> report, std::string& error)
{
    const int n = hid_write(m_device, report.data(), report.size());
    if (n < 0) {
        error = HidapiError(m_device);
    }
    return n;
}

// m_lock is destroyed only after this body runs, so the hidapi handle closes while the exclusive
// lock is still held.
HidrawDevice::~HidrawDevice()
{
    hid_close(m_device);
}

// Appends hidapi's reason for this device to the caller's prefix. It returns false so a failing
// path can end with return Fail(...).
bool HidrawDevice::Fail(const char* what)
{
    m_error = std::string(what) + ": " + HidapiError(m_device);
    return false;
}

bool HidrawDevice::SetOutputReport(std::span<const BYTE> report)
{
    // Rejects anything but a 313-byte report with id 0 before any route is tried.
    if (report.size() != kHidReportSize || report[0] != 0) {
        m_error = "a report must be 313 bytes with report id 0";
        return false;
    }
    // The route is compared across Send so that a switch made during the send, such as falling
    // back to writes, is logged once.
    const HidOutputRoute before = m_sender.Route();
    const bool sent = m_sender.Send(report, m_error);
    if (m_sender.Route() != before) {
        qInfo("HID device %s: %s", m_path.c_str(), m_sender.Describe().c_str());
    }
    // On failure, Send has already written the reason into m_error.
    if (!sent) {
        return false;
    }
    m_error.clear();
    return true;
}

bool HidrawDevice::Write(std::span<const BYTE> report)
{
    if (report.size() != kHidReportSize || report[0] != 0) {
        m_error = "a report must be 313 bytes with report id 0";
        return false;
    }
    std::string reason;
    const int n = m_requests.DataWrite(report, reason);
    // A partial write counts as a failure. For example, 64 of 313 bytes answers "write cut short"
    // rather than a system reason.
    if (n < 0 || static_cast<std::size_t>(n) != report.size()) {
        m_error = n < 0 ? "write failed: " + reason : std::string("write cut short");
        return false;
    }
    m_error.clear();
    return true;
}

bool HidrawDevice::GetInputReport(std::span<BYTE> report)
{
    // Zeroing comes before the size check, so even a rejected or failed call leaves the buffer all
    // zeros.
    std::fill(report.begin(), report.end(), BYTE { 0 });
    if (report.size() != kHidReportSize) {
        m_error = "an input report buffer must hold 313 bytes";
        return false;
    }
    // One byte more than a report, so that a longer answer shows.
    BYTE received[kHidReportSize + 1] {};
    // received is 314 bytes, so an answer longer than a report can show up as a length of 314.
    const int n = hid_get_input_report(m_device, received, sizeof received);
    if (n < 0) {
        return Fail("input report failed");
    }
    // n is non-negative here; the length is clipped to the buffer.
    const auto length = std::min(static_cast<std::size_t>(n), sizeof received);
    // When the received bytes are not accepted, the message gives hidapi's raw count n, not the
    // clipped length.
    if (!TakeReceivedInputReport(std::span<const BYTE>(received, length), report)) {
        m_error = "input report of " + std::to_string(n) + " bytes";
        return false;
    }
    m_error.clear();
    return true;
}
