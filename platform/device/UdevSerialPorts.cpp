/*
 * Lists serial ports by walking udev's tty subsystem. EnumerateUdevSerialPorts creates a udev
 * context and an enumerator, then scans every tty device. For each one it reads the node, kernel
 * name, parents, sysfs type and model properties into a TtyDeviceFacts. SerialPortFromTty then
 * drops devices with no node, name or parent, virtual consoles, pseudo-terminals and ports of type
 * 0. The unique_ptr deleter releases each udev object on scope exit: the per-device object on
 * every loop pass, and the enumerator before the context.
 */
#include "platform/device/UdevSerialPorts.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <libudev.h>
#include <memory>

namespace
{

// One deleter overloaded by pointer type, so UdevPtr<T> unrefs any of the three udev object kinds
// when it goes out of scope.
struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <class T> using UdevPtr = std::unique_ptr<T, UdevDeleter>;

// udev getters answer null for an absent value; mapping null to an empty string lets the facts'
// emptiness checks cover both cases.
std::string Text(const char* s)
{
    return s ? std::string(s) : std::string();
}

// True only when s has at least one character from index from onward and every one of them is a
// decimal digit: "tty" with from 3 gives false, "tty12" gives true.
bool AllDigits(const std::string& s, std::size_t from)
{
    if (s.size() <= from) {
        return false;
    }
    for (std::size_t i = from; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) {
            return false;
        }
    }
    return true;
}

// Virtual consoles (tty, tty0.., console) and pseudo-terminals (ptmx, the
// /dev/pts nodes, the legacy ptyXY and ttyXY pairs).
bool IsVirtual(const TtyDeviceFacts& t)
{
    const std::string& n = t.sysName;
    if (n == "tty" || n == "console" || n == "ptmx" || (n.starts_with("tty") && AllDigits(n, 3))) {
        return true;
    }
    if (t.devNode.starts_with("/dev/pts/") || n.starts_with("pts")) {
        return true;
    }
    // Legacy names are exactly five characters: pty or tty, a letter from the listed set, then one
    // hex digit, so "ptyp0" matches while "ttyS0" does not, because 'S' is not in the set.
    const bool legacyPair = n.size() == 5 && (n.starts_with("pty") || n.starts_with("tty"))
        && std::strchr("pqrstuvwxyzabcde", n[3]) && std::isxdigit(static_cast<unsigned char>(n[4]));
    return legacyPair;
}

// Builds the caller-facing text: the sentence, then the system's description of err in
// parentheses.
std::string Error(const char* what, int err)
{
    return std::string(what) + " (" + std::strerror(err) + ")";
}

} // namespace

std::optional<SerialPortInfo> SerialPortFromTty(const TtyDeviceFacts& tty)
{
    // A device without a parsed type attribute passes; only a type that was read and equals
    // exactly 0 rejects it.
    if (tty.devNode.empty() || tty.sysName.empty() || !tty.hasParent || IsVirtual(tty)
        || (tty.portType && *tty.portType == 0)) {
        return std::nullopt;
    }
    SerialPortInfo port;
    port.devicePath = tty.devNode;
    port.portName = tty.sysName;
    port.displayName = tty.sysName;
    port.usb = tty.onUsb ? 1 : 0;
    // The hardware database's name wins and the plain ID_MODEL is the fallback; both may be empty,
    // leaving no description.
    port.description = !tty.modelFromDatabase.empty() ? tty.modelFromDatabase : tty.model;
    return port;
}

std::string EnumerateUdevSerialPorts(std::vector<SerialPortInfo>& ports)
{
    UdevPtr<udev> u(udev_new());
    if (!u) {
        // The message takes errno as it stands right after the failed call.
        return Error("Could not reach udev.", errno);
    }
    UdevPtr<udev_enumerate> e(udev_enumerate_new(u.get()));
    if (!e) {
        return Error("Could not list the serial ports.", errno);
    }
    // These libudev calls answer a negative error number, so -r gives the errno value for the
    // message; the scan runs only when the match was added.
    int r = udev_enumerate_add_match_subsystem(e.get(), "tty");
    if (r >= 0) {
        r = udev_enumerate_scan_devices(e.get());
    }
    if (r < 0) {
        return Error("Could not list the serial ports.", -r);
    }
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e.get()))
    {
        // A device that went away since the scan is no error: it is skipped.
        UdevPtr<udev_device> d(udev_device_new_from_syspath(u.get(), udev_list_entry_get_name(entry)));
        if (!d) {
            continue;
        }
        TtyDeviceFacts t;
        t.devNode = Text(udev_device_get_devnode(d.get()));
        t.sysName = Text(udev_device_get_sysname(d.get()));
        // Only whether a parent exists is kept, so no parent pointer outlives d.
        t.hasParent = udev_device_get_parent(d.get()) != nullptr; // owned by d
        t.onUsb = udev_device_get_parent_with_subsystem_devtype(d.get(), "usb", nullptr) != nullptr;
        const std::string type = Text(udev_device_get_sysattr_value(d.get(), "type"));
        if (!type.empty()) {
            char* end = nullptr;
            // When strtol consumed no digits, end stays at the start and the type stays unset
            // rather than becoming 0, so a non-numeric attribute is never taken as type 0.
            const long value = std::strtol(type.c_str(), &end, 10);
            if (end != type.c_str()) {
                t.portType = value;
            }
        }
        t.modelFromDatabase = Text(udev_device_get_property_value(d.get(), "ID_MODEL_FROM_DATABASE"));
        t.model = Text(udev_device_get_property_value(d.get(), "ID_MODEL"));
        // Rejected devices are dropped silently; accepted ones are moved onto the end of the
        // caller's vector, after whatever it already held.
        if (auto port = SerialPortFromTty(t)) {
            ports.push_back(std::move(*port));
        }
    }
    return {};
}
