#pragma once
// Arrival and removal of HID interfaces, delivered on the thread that created
// the notifier (the user-interface thread, whose Qt event loop must run).
// Real devices come from a libudev monitor on the hidraw subsystem (paths are
// the /dev/hidraw nodes that HidEnumerate lists); the virtual device's socket
// (SABRELI_VIRTUAL_HID, read at construction) arrives when a server makes it
// appear in its folder and is removed when the server closes it, stops, dies or
// removes it. A device present at construction produces no arrival.

#include <memory>
#include <string>

#include "platform/core/Types.h"

class IDeviceChangeSink
{
public:
    // event: DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE (HidTypes.h); path:
    // the interface's path as HidEnumerate lists it. Called on the notifier's
    // thread, never from inside the notifier's constructor or destructor.
    virtual void OnDeviceChange(UINT event, const std::string& path) = 0;

protected:
    ~IDeviceChangeSink() = default;
};

class DeviceNotifier
{
public:
    // Starts watching; sink must outlive the notifier and must not destroy it
    // from inside OnDeviceChange. A source that cannot be
    // watched (no udev netlink, no folder for the socket) is left out.
    explicit DeviceNotifier(IDeviceChangeSink& sink);
    ~DeviceNotifier();
    DeviceNotifier(const DeviceNotifier&) = delete;
    DeviceNotifier& operator=(const DeviceNotifier&) = delete;

    // Whether the udev monitor runs.
    bool WatchesUdev() const;
    // Whether the virtual device's socket is watched.
    bool WatchesVirtual() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
