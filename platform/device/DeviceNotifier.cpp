/*
 * Reports arrivals and removals of HID interfaces from two sources to the sink, on the Qt thread
 * that built the notifier. A libudev netlink monitor filtered to hidraw feeds OnUdev through a
 * QSocketNotifier. The virtual device is tracked by an inotify watch on its socket's folder, and
 * its presence is held as an open watch connection to the server: that connection closing, or the
 * socket vanishing from the folder, means removal. Each start step leaves its notifier null when
 * it fails, which WatchesUdev and WatchesVirtual report.
 */
#include "platform/device/DeviceNotifier.h"

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <cstring>
#include <libudev.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/device/HidTypes.h"
#include "platform/device/UnixSocket.h"
#include "platform/device/VirtualHidProtocol.h"

namespace
{
// A QSocketNotifier that may be dropped from inside its own signal.
struct LaterDeleter {
    // Disabling stops further activated signals, and deleteLater defers the delete to the event
    // loop, so DropWatch can reset the notifier from inside OnWatchReadable without destroying the
    // object whose signal is running.
    void operator()(QSocketNotifier* n) const
    {
        n->setEnabled(false);
        n->deleteLater();
    }
};
using Notifier = std::unique_ptr<QSocketNotifier, LaterDeleter>;
} // namespace

struct DeviceNotifier::Impl {
    explicit Impl(IDeviceChangeSink& s)
        : sink(s)
    {
    }
    ~Impl();

    void StartUdev();
    void OnUdev();
    void StartVirtual();
    void OnInotify();
    void CheckVirtual(bool mayArrive);
    bool WatchOpen() const; // the server has not closed the watch
    void OnWatchReadable();
    void DropWatch();

    IDeviceChangeSink& sink;

    // Owned references, released in the destructor; the monitor is made from the context.
    udev* udevContext = nullptr;
    udev_monitor* monitor = nullptr;
    Notifier udevNotifier;

    std::string socketPath;
    std::string socketName; // file name inside its folder
    // Watches the socket's folder rather than the socket, so a socket created after construction
    // is still seen.
    unixsock::Fd inotifyFd;
    Notifier inotifyNotifier;
    unixsock::Fd watchFd; // open while the virtual device is present
    Notifier watchNotifier;
};

// The Fd members close after this body, when members are destroyed; resetting the notifiers here
// keeps each one gone before its descriptor closes.
DeviceNotifier::Impl::~Impl()
{
    // Notifiers go before the descriptors they watch.
    udevNotifier.reset();
    inotifyNotifier.reset();
    watchNotifier.reset();
    // The monitor is released before the context it was made from.
    if (monitor) {
        udev_monitor_unref(monitor);
    }
    if (udevContext) {
        udev_unref(udevContext);
    }
}

void DeviceNotifier::Impl::StartUdev()
{
    udevContext = udev_new();
    if (!udevContext) {
        return;
    }
    // The "udev" source delivers events after udev has processed them. Any failure here leaves
    // udevNotifier null, so WatchesUdev reports false.
    monitor = udev_monitor_new_from_netlink(udevContext, "udev");
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(monitor) < 0) {
        if (monitor) {
            udev_monitor_unref(monitor);
            monitor = nullptr;
        }
        return;
    }
    const int fd = udev_monitor_get_fd(monitor);
    if (fd < 0) {
        return;
    }
    udevNotifier.reset(new QSocketNotifier(fd, QSocketNotifier::Read));
    // The notifier is the connection's context object, so the connection ends with it.
    QObject::connect(udevNotifier.get(), &QSocketNotifier::activated, udevNotifier.get(), [this] { OnUdev(); });
}

void DeviceNotifier::Impl::OnUdev()
{
    // The monitor's socket does not block: take every queued event.
    while (udev_device* device = udev_monitor_receive_device(monitor)) {
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        // The node string belongs to the device, so it is copied before the device is released.
        std::string path = node ? node : "";
        udev_device_unref(device);
        // Events without a node are skipped; actions other than "add" and "remove" fall through
        // both branches.
        if (!action || path.empty()) {
            continue;
        }
        if (std::strcmp(action, "add") == 0) {
            sink.OnDeviceChange(DBT_DEVICEARRIVAL, path);
        } else if (std::strcmp(action, "remove") == 0) {
            sink.OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, path);
        }
    }
}

void DeviceNotifier::Impl::StartVirtual()
{
    // An empty path means no virtual device is configured; inotifyNotifier stays null.
    socketPath = virtualhid::SocketPathFromEnvironment();
    if (socketPath.empty()) {
        return;
    }
    // Examples: "/run/x/hid.sock" gives folder "/run/x" and name "hid.sock"; "hid.sock" gives
    // folder "."; "/hid.sock" gives folder "/"; "dir/" leaves the name empty and stops here.
    const std::size_t slash = socketPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : socketPath.substr(0, slash));
    socketName = slash == std::string::npos ? socketPath : socketPath.substr(slash + 1);
    if (socketName.empty()) {
        return;
    }
    // Non-blocking so OnInotify can read until the queue is empty. The mask covers the socket
    // appearing (create, rename in) and disappearing (delete, rename out).
    inotifyFd.Reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!inotifyFd.Valid()
        || ::inotify_add_watch(inotifyFd.Get(), folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM)
            < 0) {
        inotifyFd.Reset();
        return;
    }
    inotifyNotifier.reset(new QSocketNotifier(inotifyFd.Get(), QSocketNotifier::Read));
    QObject::connect(
        inotifyNotifier.get(), &QSocketNotifier::activated, inotifyNotifier.get(), [this] { OnInotify(); });
    // A server already listening gets its watch connection, but mayArrive false keeps this from
    // reporting an arrival.
    CheckVirtual(false);
}

void DeviceNotifier::Impl::OnInotify()
{
    alignas(inotify_event) std::array<char, 4096> buffer;
    for (;;) {
        // Reads until read returns 0 or fails, which on this non-blocking descriptor includes an
        // empty queue.
        const ssize_t n = ::read(inotifyFd.Get(), buffer.data(), buffer.size());
        if (n <= 0) {
            return;
        }
        bool touched = false;
        std::size_t at = 0;
        const auto total = static_cast<std::size_t>(n);
        // Each record is a fixed header followed by len bytes of NUL-padded name; a record that
        // would run past the bytes read ends the scan of this chunk.
        while (at + sizeof(inotify_event) <= total) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const std::size_t next = at + sizeof(inotify_event) + event.len;
            if (next > total) {
                break;
            }
            // An overflow means events were lost, so the socket may have changed unseen and is
            // checked again.
            if (event.mask & IN_Q_OVERFLOW) {
                touched = true;
            } else if (event.len > 0) {
                const char* name = buffer.data() + at + sizeof(inotify_event);
                // strnlen drops the padding: a name "hid.sock" with len 16 compares as its 8
                // characters.
                if (std::string(name, strnlen(name, event.len)) == socketName) {
                    touched = true;
                }
            }
            at = next;
        }
        if (touched) {
            // One check per chunk read, however many matching events the chunk held.
            CheckVirtual(true);
        }
    }
}

void DeviceNotifier::Impl::CheckVirtual(bool mayArrive)
{
    const std::string devicePath = virtualhid::DevicePath(socketPath);
    if (watchFd.Valid()) {
        // Present while its socket takes connections and its watch is open. A
        // watch the server closed means it went away, even when a new server
        // listens already (unplugged and back before these events were read):
        // then the removal, and the arrival below.
        if (unixsock::IsListening(socketPath) && WatchOpen()) {
            return;
        }
        DropWatch();
        sink.OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, devicePath);
    }
    // Reached when no watch was held or one was just dropped: connecting and sending kWatch
    // registers a new watch. When no server answers, nothing is reported.
    unixsock::Fd fd = unixsock::Connect(socketPath);
    const BYTE watch[] = { virtualhid::kWatch };
    if (!fd.Valid() || !unixsock::SendMessage(fd.Get(), watch, virtualhid::kReplyTimeoutMs)) {
        return;
    }
    // From here until DropWatch, the held connection is what marks the virtual device as present.
    watchFd = std::move(fd);
    watchNotifier.reset(new QSocketNotifier(watchFd.Get(), QSocketNotifier::Read));
    QObject::connect(
        watchNotifier.get(), &QSocketNotifier::activated, watchNotifier.get(), [this] { OnWatchReadable(); });
    // False only from StartVirtual, so a device present at construction produces no arrival.
    if (mayArrive) {
        sink.OnDeviceChange(DBT_DEVICEARRIVAL, devicePath);
    }
}

void DeviceNotifier::Impl::OnWatchReadable()
{
    // The server never writes to a watch: readable means closed (or a stray
    // message, which is dropped).
    std::array<BYTE, virtualhid::kMaxMessage> buffer;
    // MSG_DONTWAIT keeps a spurious wake from blocking the event loop; reading consumes a stray
    // message so the notifier does not fire for it again.
    const ssize_t n = ::recv(watchFd.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR))) {
        return;
    }
    // Reached when recv returned 0 (the server closed the connection) or failed with another
    // error.
    DropWatch();
    sink.OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, virtualhid::DevicePath(socketPath));
}

// MSG_PEEK leaves any waiting byte in place for OnWatchReadable. EAGAIN or EWOULDBLOCK means open
// with nothing to read; 0 means the server closed it.
bool DeviceNotifier::Impl::WatchOpen() const
{
    BYTE byte = 0;
    const ssize_t n = ::recv(watchFd.Get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}

void DeviceNotifier::Impl::DropWatch()
{
    // The notifier is reset before its descriptor closes.
    watchNotifier.reset();
    watchFd.Reset();
}

DeviceNotifier::DeviceNotifier(IDeviceChangeSink& sink)
    : m_impl(std::make_unique<Impl>(sink))
{
    // Both sources start here, before the constructor returns; CheckVirtual runs with mayArrive
    // false, so no arrival is reported during construction.
    m_impl->StartUdev();
    m_impl->StartVirtual();
}

DeviceNotifier::~DeviceNotifier() = default;

bool DeviceNotifier::WatchesUdev() const
{
    // Null when StartUdev failed at any step.
    return m_impl->udevNotifier != nullptr;
}

bool DeviceNotifier::WatchesVirtual() const
{
    // Depends only on the folder watch; the virtual device itself need not be present.
    return m_impl->inotifyNotifier != nullptr;
}
