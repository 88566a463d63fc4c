#pragma once
// CUsbLink: the main view's USB link. It finds and opens the processor, owns
// the open device and the link worker, follows arrivals and removals of HID
// interfaces, and closes the link again. The view owns one, forwards its
// link members to it and implements IUsbLinkView for the controls the link
// changes; the engine's messages and the worker's failures reach the view by
// posting through ILinkOwner.
//
// Claims: a processor belongs to the copy of the program that holds it open
// (HidOpen is unshared; its lock ends with the device or the process). A path
// is free when a trial open does not answer Busy.
//
// Threads: everything on the user-interface thread, except ReopenUsbDevice,
// which the worker runs during a firmware update. The device is replaced only
// with g_bHidOpen cleared first and under g_csLink, so the worker is never
// inside a call on a device that goes away.

#include <memory>
#include <string>

#include "link/HidDeviceSource.h"
#include "link/LinkWorker.h"
#include "link/UsbLinkView.h"
#include "platform/device/DeviceNotifier.h"

class CKTVCommand;
class CKTV_Data;
class ILinkOwner;

class CUsbLink final : public IDeviceChangeSink
{
public:
    // All must outlive the link. source: where devices are found and opened
    // (SystemHidSource for the real program).
    CUsbLink(CKTVCommand& engine, CKTV_Data& model, ILinkOwner& owner, IUsbLinkView& view, IHidDeviceSource& source);
    // Stops the worker (not fully) and closes the device.
    ~CUsbLink();
    CUsbLink(const CUsbLink&) = delete;
    CUsbLink& operator=(const CUsbLink&) = delete;

    // ---- Link state held for the view ----
    bool IsConnected() const { return m_bConnected; }
    // The serial link's open and close set it too (ISerialLinkView).
    void SetConnected(bool connected) { m_bConnected = connected; }
    int GetBatchCount() const { return m_nBatchCount; }
    void SetBatchCount(int count) { m_nBatchCount = count; }
    bool IsDeviceOpen() const { return m_device != nullptr; }
    // The open device, or null: for the worker's transactions only (a
    // firmware update's writes and reads run outside g_csLink; the device
    // changes only while g_bHidOpen is clear).
    HidDevice* Device() const { return m_device.get(); }
    CLinkWorker& Worker() { return m_worker; }
    // Why the last FindHidDevice opened nothing: None when it found and
    // opened the processor or found none; Busy, PermissionDenied or Failed
    // when the processor's open failed (the message says so for the user).
    HidOpenError LastOpenError() const { return m_lastOpenError; }
    const std::string& LastOpenMessage() const { return m_lastOpenMessage; }

    // ---- Discovery and claims ----
    // Watches arrivals and removals (a DeviceNotifier with this link as sink).
    void RegisterHidNotification();
    // Closes any open device, then opens the first present processor in
    // enumeration order; false when there is none or its open fails (held
    // elsewhere: silently; LastOpenError tells why).
    bool FindHidDevice();
    // Opens g_strDevicePath; true when it is open (and so claimed). An open
    // (here or by FindHidDevice) while no link is up clears g_nTcpRetryCount.
    bool OpenHidPath();
    // Whether no copy of the program holds path.
    bool IsDevicePathFree(const std::string& path);
    // Paths of every present processor into g_astrUsbDevices; none present:
    // g_bHidOpen := 0. Answers how many.
    int ListUsbDevices();
    // g_strDevicePath := itself when listed and free, else the first free path
    // of g_astrUsbDevices, else empty. True when a path was chosen.
    bool SelectFreeDevicePath();

    // ---- Hot-plug ----
    // While set, arrivals are ignored (a firmware update searches the
    // restarted processor itself).
    void IgnoreArrivals(bool ignore) { m_bIgnoreArrivals = ignore; }
    // Arrival while no link is up and arrivals are not ignored: OnHidArrival. Removal of the open device
    // (paths compared ignoring case) unless an update runs (g_bUpgrading) and
    // the processor restarts for it (last item UPG_MVA_START or
    // UPG_ENTER_LOADER): g_bHidOpen, g_bUpgrading and g_nLastUpgradeItem :=
    // 0, StopAndCloseLink, ReportLinkFailure; the queue is kept. Anything
    // else: nothing.
    void OnDeviceChange(UINT event, const std::string& path) override;
    // Takes an arriving processor that no copy holds: opens it, clears the
    // queue and every pending stamp, batch count := 0, connected, USB link,
    // clears g_bLinkSynced (it stays clear until the read-back), queues the
    // identity read, zeroes the input report, shows Connect as connected and
    // starts the link. False (nothing changes) for a path that is not a
    // present processor, is held, or cannot be opened.
    bool OnHidArrival(const std::string& path);

    // ---- Link start, stop and close ----
    // Queues system reads (caller holds g_csLink or no worker runs). all
    // false: the identity read (not numbered). all true: general settings,
    // auxiliary levels, output roles and the six preset names, numbered from
    // the batch count on and counting progress.
    void RequestDeviceInfo(bool all);
    // Clears g_bFirmwareOutdated (and g_nLastUpgradeItem unless an update
    // runs), starts the worker when none exists, g_bHidOpen := 1, connected.
    // Answers 1.
    int StartLink();
    // The worker's stop (CLinkWorker::Stop); full also clears g_bHidOpen and
    // connected.
    bool StopLink(bool full);
    // Closes the device and resets the view's link display: service timer
    // killed, device closed, both reports zeroed, not connected, g_bBatchBusy
    // and g_bLinkSynced := 0, bar 0, preset name empty, caption
    // g_strCaptionModel, meter 0, every pending stamp cleared, progress window
    // hidden, Connect shown as not connected. Callers stop the worker first.
    int CloseUsbLink();
    // When a link is up: StopLink (full) and close the link of the current type.
    int StopAndCloseLink();
    // Shows the failure text of the current link type (USB: "unable to
    // connect", or the permission fix when the last search was refused it).
    void ReportLinkFailure();
    // WM_LINK_USB_REOPEN: closes the device (g_bHidOpen cleared first),
    // searches again and starts the link when found.
    void OnUsbReopen();
    // Closes the device and searches again; the search's result. The worker
    // runs it during a firmware update.
    bool ReopenUsbDevice();

private:
    // Closes the device: g_bHidOpen := 0, then under g_csLink the device goes
    // and both reports are zeroed.
    void CloseDevice();
    // Takes an opened device as the link's (under g_csLink), g_bHidOpen := 1,
    // has the worker drop stale replies before its next transaction and
    // rewinds the head, so it goes out to the new device whole.
    void AdoptDevice(std::unique_ptr<HidDevice> device);

    CKTVCommand& m_engine;
    CKTV_Data& m_model;
    IUsbLinkView& m_view;
    IHidDeviceSource& m_source;

    std::unique_ptr<HidDevice> m_device;
    CLinkWorker m_worker;
    std::unique_ptr<DeviceNotifier> m_notifier;

    bool m_bConnected = false;
    bool m_bIgnoreArrivals = false;
    int m_nBatchCount = 0;
    HidOpenError m_lastOpenError = HidOpenError::None;
    std::string m_lastOpenMessage;
};

// The USB link's failure text in the interface language (g_bChineseUI).
std::string UsbLinkFailureText();
