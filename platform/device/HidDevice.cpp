/*
 * Lists and opens HID devices from hidapi and, when the environment names a socket that accepts
 * connections, the virtual device. Each hidapi call shown here runs under one process-wide mutex,
 * after a lazy hid_init; HidOpen sends paths of the virtual form to VirtualHidDevice before
 * touching hidapi.
 */
#include "platform/device/HidDevice.h"

#include <hidapi/hidapi.h>
#include <mutex>

#include "platform/device/HidrawDevice.h"
#include "platform/device/UnixSocket.h"
#include "platform/device/VirtualHidDevice.h"
#include "platform/device/VirtualHidProtocol.h"

namespace
{
// hidapi keeps process-wide state: initialise it once, and let one thread at a
// time enumerate (its error text for a null device is shared).
std::mutex& HidapiMutex()
{
    static std::mutex mutex;
    return mutex;
}

void InitHidapiLocked()
{
    // Set only on success, so a failed hid_init is tried again on the next call; callers hold
    // HidapiMutex, so the static is not raced.
    static bool done = false;
    if (!done) {
        done = hid_init() == 0;
    }
}
} // namespace

std::vector<HidDeviceInfo> HidEnumerate()
{
    std::vector<HidDeviceInfo> result;
    {
        std::lock_guard lock(HidapiMutex());
        InitHidapiLocked();
        // Zero vendor and product ids list every device; entries without a path cannot be opened
        // and are skipped.
        hid_device_info* list = hid_enumerate(0, 0);
        for (const hid_device_info* d = list; d; d = d->next) {
            if (!d->path) {
                continue;
            }
            result.push_back({ d->vendor_id, d->product_id, d->release_number, d->path });
        }
        // Freed after each path was copied into result.
        hid_free_enumeration(list);
    }
    const std::string socketPath = virtualhid::SocketPathFromEnvironment();
    // A socket file with no server accepting connections is not listed.
    if (!socketPath.empty() && unixsock::IsListening(socketPath)) {
        result.push_back(
            { kProcessorVendorId, kProcessorProductId, kProcessorRelease, virtualhid::DevicePath(socketPath) });
    }
    return result;
}

HidOpenResult HidOpen(const std::string& path)
{
    HidOpenResult result;
    // A nonempty socket path marks the virtual form, which never reaches hidapi.
    const std::string socketPath = virtualhid::SocketPathOf(path);
    if (!socketPath.empty()) {
        result.device = VirtualHidDevice::Open(socketPath, result.error, result.message);
        return result;
    }
    if (path.empty()) {
        result.error = HidOpenError::NotFound;
        result.message = "No device path given.";
        return result;
    }
    // Opening uses the same lock and initialisation as enumeration.
    std::lock_guard lock(HidapiMutex());
    InitHidapiLocked();
    result.device = HidrawDevice::Open(path, result.error, result.message);
    return result;
}

std::string HidPermissionMessage(const std::string& path)
{
    return "Permission denied opening the HID device at " + path
        + ". Its HID node is readable only by root until the udev rule for it is installed: "
          "run scripts/setup (it installs scripts/70-sabreli-processor.rules into /etc/udev/rules.d), "
          "or copy that file there yourself and run 'udevadm control --reload-rules && udevadm trigger', "
          "then unplug the processor and plug it in again.";
}
