/*
 * Lists serial ports from a replaceable source held in a global guarded by a mutex.
 * EnumerateSerialPorts copies the source under the lock and calls it outside the lock. It turns a
 * thrown exception into error text. When asked, it drops ports that are busy according to the same
 * flock probe CSerial::Open uses. Finally FillPortNames completes the names of every remaining
 * record.
 */
#include "platform/device/SerialPortInfo.h"

#include <algorithm>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>

#include "platform/device/UdevSerialPorts.h"
#include "platform/device/UnixSocket.h"

namespace
{

std::mutex g_sourceMutex;
SerialPortSource g_source; // null: the udev walk

// True when another opener holds the port (or it cannot be opened at all).
bool IsBusy(const std::string& path)
{
    // This takes the same non-blocking exclusive flock as CSerial::Open, so a port held open by a
    // CSerial counts as busy.
    unixsock::Fd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    return !fd.Valid() || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0;
}

} // namespace

SerialPortSource SetSerialPortSource(SerialPortSource source)
{
    std::lock_guard lock(g_sourceMutex);
    // The swap puts the new source in place and leaves the old one in the parameter, which is then
    // returned.
    std::swap(g_source, source);
    return source;
}

std::string SerialPortPath(const std::string& portName)
{
    return "/dev/" + portName;
}

void FillPortNames(SerialPortInfo& port)
{
    if (port.displayName.empty()) {
        port.displayName = port.portName;
    }
    if (port.description.empty()) {
        port.description = port.displayName;
    }
    // For example, "USB Serial (ttyUSB0)" becomes "USB Serial". A description that starts with "
    // (" has cut 0 and is kept whole.
    const std::size_t cut = port.description.find(" (");
    if (cut != std::string::npos && cut > 0 && port.description.back() == ')') {
        port.description.resize(cut);
    }
}

std::string EnumerateSerialPorts(std::vector<SerialPortInfo>& ports, bool busyCheck)
{
    ports.clear();
    SerialPortSource source;
    {
        std::lock_guard lock(g_sourceMutex);
        // Working on a copy means the source runs without the mutex held, so a source may itself
        // call SetSerialPortSource.
        source = g_source;
    }
    std::string error;
    try {
        error = source ? source(ports) : EnumerateUdevSerialPorts(ports);
    } catch (const std::exception& e) {
        // Records the source appended before throwing stay in ports and still go through the busy
        // check and name filling.
        error = e.what();
    }
    if (busyCheck) {
        std::erase_if(ports, [](const SerialPortInfo& p) { return IsBusy(p.devicePath); });
    }
    for (SerialPortInfo& port : ports) {
        FillPortNames(port);
    }
    return error;
}
