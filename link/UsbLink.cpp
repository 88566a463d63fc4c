#include "link/UsbLink.h"

#include <mutex>

#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/DevicePath.h"
#include "link/KTVCommand.h"
#include "link/TcpLink.h"
#include "link/UsbClaims.h"
#include "model/KTV_Data.h"
#include "protocol/FrameBuilders.h"
#include "protocol/LinkGlobals.h"

std::string UsbLinkFailureText()
{
    return g_bChineseUI.load() ? "无法连接设备" : "unable to connect";
}

CUsbLink::CUsbLink(
    CKTVCommand& engine, CKTV_Data& model, ILinkOwner& owner, IUsbLinkView& view, IHidDeviceSource& source)
    : m_engine(engine)
    , m_model(model)
    , m_view(view)
    , m_source(source)
    , m_worker(engine, model, owner, m_device)
{
}

CUsbLink::~CUsbLink()
{
    m_notifier.reset();
    m_worker.Stop(false);
    CloseDevice();
}

// ---- Discovery and claims ----

void CUsbLink::RegisterHidNotification()
{
    if (!m_notifier)
        m_notifier = std::make_unique<DeviceNotifier>(*this);
}

bool CUsbLink::FindHidDevice()
{
    CloseDevice();
    m_lastOpenError = HidOpenError::None;
    m_lastOpenMessage.clear();
    for (const HidDeviceInfo& info : m_source.Enumerate()) {
        if (!IsProcessor(info))
            continue;
        StoreDevicePath(info.path);
        HidOpenResult opened = m_source.Open(info.path);
        if (!opened.device) {
            m_lastOpenError = opened.error;
            m_lastOpenMessage = opened.message;
            return false;
        }
        AdoptDevice(std::move(opened.device));
        return true;
    }
    return false;
}

bool CUsbLink::OpenHidPath()
{
    CloseDevice();
    HidOpenResult opened = m_source.Open(LoadDevicePath());
    if (!opened.device)
        return false;
    AdoptDevice(std::move(opened.device));
    return true;
}

bool CUsbLink::IsDevicePathFree(const std::string& path)
{
    return ::IsDevicePathFree(m_source, path);
}

int CUsbLink::ListUsbDevices()
{
    g_astrUsbDevices = ListProcessorPaths(m_source);
    if (g_astrUsbDevices.empty())
        g_bHidOpen = 0;
    return static_cast<int>(g_astrUsbDevices.size());
}

bool CUsbLink::SelectFreeDevicePath()
{
    std::string chosen = ChooseFreePath(
        LoadDevicePath(), g_astrUsbDevices, [this](const std::string& path) { return IsDevicePathFree(path); });
    const bool found = !chosen.empty();
    StoreDevicePath(std::move(chosen));
    return found;
}

// ---- Hot-plug ----

void CUsbLink::OnDeviceChange(UINT event, const std::string& path)
{
    if (event == DBT_DEVICEARRIVAL) {
        if (!m_bConnected && !m_bIgnoreArrivals)
            OnHidArrival(path);
        return;
    }
    if (event != DBT_DEVICEREMOVECOMPLETE)
        return;
    // The processor leaves the bus by itself during two steps of an update
    // that runs; an item left from an update that has ended counts for nothing.
    const int lastItem = g_nLastUpgradeItem.load();
    const bool restarting = g_bUpgrading.load() != 0 && (lastItem == UPG_MVA_START || lastItem == UPG_ENTER_LOADER);
    if (!SameDevicePath(path, LoadDevicePath()) || g_bHidOpen.load() != 1 || restarting)
        return;
    g_bHidOpen = 0; // a transfer in progress ends at once
    g_bUpgrading = 0;
    g_nLastUpgradeItem = 0;
    StopAndCloseLink();
    ReportLinkFailure();
}

bool CUsbLink::OnHidArrival(const std::string& path)
{
    // Only the processor is taken: any other interface (a keyboard, a
    // security key) is never opened.
    if (!IsListedProcessor(m_source, path))
        return false;
    // The open is the claim test: a path another copy holds answers Busy.
    // (A trial open before it would race its own release on devices that
    // learn of a close later.)
    CloseDevice();
    HidOpenResult opened = m_source.Open(path);
    if (!opened.device)
        return false;
    StoreDevicePath(path);
    AdoptDevice(std::move(opened.device));
    {
        std::lock_guard lock(g_csLink);
        m_engine.ClearQueue();
    }
    m_model.ClearAllModified();
    g_bLinkSynced = 0; // nothing is written before this link's read-back
    m_nBatchCount = 0;
    m_bConnected = true;
    g_nLinkType = LINK_USB;
    {
        std::lock_guard lock(g_csLink);
        RequestDeviceInfo(false);
        g_abInReport.fill(0);
    }
    m_view.SetConnectButtonImage(true);
    StartLink();
    return true;
}

// ---- Link start, stop and close ----

void CUsbLink::RequestDeviceInfo(bool all)
{
    if (!all) {
        m_engine.QueuePacket(BuildSystemRequestFrame(g_nIdentityItem, 0, 0));
        return;
    }
    auto queueNumbered = [this](int item, int source) {
        auto record = BuildSystemRequestFrame(item, source, 0);
        if (!record)
            return;
        record->SetSequence(m_nBatchCount++);
        record->SetCountsProgress(1);
        m_engine.QueuePacket(std::move(record));
    };
    for (const int item : { SYS_GENERAL, SYS_AUX_LEVELS, SYS_OUTPUT_ROLES })
        queueNumbered(item, 0);
    for (int source = 1; source <= 6; ++source)
        queueNumbered(SYS_PRESET_NAME, source);
}

int CUsbLink::StartLink()
{
    g_bFirmwareOutdated = 0;
    if (!g_bUpgrading.load())
        g_nLastUpgradeItem = 0; // a normal link: every removal notice counts
    m_worker.Start();
    g_bHidOpen = 1;
    m_bConnected = true;
    return 1;
}

bool CUsbLink::StopLink(bool full)
{
    const bool stopped = m_worker.Stop(full);
    if (full)
        m_bConnected = false;
    return stopped;
}

int CUsbLink::CloseUsbLink()
{
    m_view.KillServiceTimer();
    CloseDevice();
    m_bConnected = false;
    g_bBatchBusy = 0;
    g_bLinkSynced = 0;
    m_view.SetTransferBarPos(0);
    m_view.SetPresetNameText("");
    m_view.SetCaptionText(g_strCaptionModel);
    m_view.SetLevelMeter(0);
    m_model.ClearAllModified();
    m_view.HideBusy();
    m_view.SetConnectButtonImage(false);
    return 1; // closing the device released its claim
}

int CUsbLink::StopAndCloseLink()
{
    if (m_bConnected) {
        StopLink(true);
        if (g_nLinkType.load() == LINK_USB)
            CloseUsbLink();
    }
    return 1;
}

void CUsbLink::ReportLinkFailure()
{
    if (g_nLinkType.load() != LINK_USB)
        return;
    m_view.ShowMessage(m_lastOpenError == HidOpenError::PermissionDenied ? m_lastOpenMessage : UsbLinkFailureText());
}

void CUsbLink::OnUsbReopen()
{
    CloseDevice();
    if (FindHidDevice())
        StartLink();
}

bool CUsbLink::ReopenUsbDevice()
{
    CloseDevice();
    return FindHidDevice();
}

void CUsbLink::CloseDevice()
{
    g_bHidOpen = 0;
    std::lock_guard lock(g_csLink);
    m_device.reset();
    g_abInReport.fill(0);
    g_abOutReport.fill(0);
}

void CUsbLink::AdoptDevice(std::unique_ptr<HidDevice> device)
{
    {
        std::lock_guard lock(g_csLink);
        m_device = std::move(device);
        // A head sent to the device before goes out again: its reply, if
        // any, is among those the worker drops.
        if (CSendData* head = m_engine.GetHead())
            head->ResetChunk();
    }
    g_bHidOpen = 1;
    if (!m_bConnected)
        g_nTcpRetryCount = 0; // a new link starts with no network reconnects counted
    m_worker.RequestDrain();
}
