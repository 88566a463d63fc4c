/*
 * Runs a firmware update: it loads the chosen file into CUpgradeFrames, finds a device or has the
 * host connect a network transport, runs each update transaction on the USB worker, and reports
 * the end. The constructor registers Transact as the worker's upgrade transaction and the
 * destructor removes it. A transaction writes the queue head as output reports under g_csLink,
 * then polls input reports with a pause per item until a reply is complete or kReplySeconds have
 * passed. Failure is posted once through Fail. OnUpgradeDone and OnUpgradeFailed stop the link,
 * close it and tell the user. The history keeps the file path and folder in the settings store.
 */
#include "link/UpgradeTransfer.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "link/LinkOwner.h"
#include "link/UsbLink.h"
#include "platform/core/Clock.h"
#include "platform/core/FileIo.h"
#include "platform/core/Settings.h"
#include "protocol/DeviceFrame.h"
#include "protocol/LinkGlobals.h"

// Set by each successful load and cleared by Unload. It is the range of the progress bars.
std::atomic<int> g_nUpgradeBlocks { 0 };
std::atomic<int> g_bControllerFirmwareLoaded { 0 };

namespace
{
double SecondsSinceLinkStart()
{
    // When g_liPerfFreq is not set (0 or less), clk::kTicksPerSecond is used instead, so the
    // division never divides by zero.
    const std::int64_t freq = g_liPerfFreq > 0 ? g_liPerfFreq : clk::kTicksPerSecond;
    return static_cast<double>(clk::Now() - g_liLinkStart.load()) / static_cast<double>(freq);
}

bool Chinese()
{
    return g_bChineseUI.load() != 0;
}

std::string FileErrorText()
{
    return Chinese() ? "固件文件错误!" : "Hex File error!";
}

std::string WrongKindText()
{
    return Chinese() ? "升级文件类型错误！" : "Wrong type of update file!";
}
constexpr const char* kControllerWarning
    = "          手控器升级之前请断开蓝牙、退出U盘，\n    并且升级过程中请勿触碰任何设备防止断电！！！";

// A stored value longer than kMaxHistoryChars counts as absent, so loading the history leaves the
// current value unchanged.
std::optional<std::string> BoundedValue(SettingsStore& store, const char* name)
{
    auto value = store.GetString(CUpgradeTransfer::kHistoryKey, name);
    if (value && value->size() > CUpgradeTransfer::kMaxHistoryChars)
        return std::nullopt;
    return value;
}
} // namespace

CUpgradeTransfer::CUpgradeTransfer(CKTVCommand& engine, CUsbLink& link, ILinkOwner& owner, IUpgradeHost& host)
    : m_engine(engine)
    , m_link(link)
    , m_owner(owner)
    , m_host(host)
{
    // The lambda holds this. The destructor clears it so that the worker cannot call into a
    // destroyed object.
    m_link.Worker().SetUpgradeTransaction([this] { Transact(); });
}

CUpgradeTransfer::~CUpgradeTransfer()
{
    m_link.Worker().SetUpgradeTransaction({});
}

// ---- Before the transfer ----

void CUpgradeTransfer::Unload()
{
    m_frames.Clear();
    g_bMainFirmwareLoaded = 0;
    g_bControllerFirmwareLoaded = 0;
    g_nUpgradeBlocks = 0;
}

int CUpgradeTransfer::LoadUpgradeFile()
{
    const std::string path = g_strFirmwarePath;
    auto file = fileio::ReadWholeFile(path, upgrade::kMaxFileBytes);
    // If the file is missing, unreadable or empty, the update is unloaded and the path is cleared
    // as well.
    if (!file || file->empty()) {
        Unload();
        g_strFirmwarePath.clear();
        m_host.ShowMessageBox(FileErrorText());
        return 0;
    }
    const FirmwareKind kind = FirmwareKindOf(path);
    if (kind == FirmwareKind::None) {
        Unload(); // the path stays shown
        m_host.ShowMessageBox(WrongKindText());
        return 0;
    }
    if (kind == FirmwareKind::Controller)
        m_host.ShowMessageBox(kControllerWarning);
    // The count is taken before the bytes are moved into the frames: 600 bytes give 8.
    const int blocks = UpgradeBlockCount(file->size());
    m_frames.Load(kind, std::move(*file));
    g_bMainFirmwareLoaded = kind == FirmwareKind::Main ? 1 : 0;
    g_bControllerFirmwareLoaded = kind == FirmwareKind::Controller ? 1 : 0;
    g_bUpgradeDone = 0;
    g_nUpgradeBlocks = blocks;
    // A failure left over from an earlier update is cleared, so Transact does not just idle.
    m_bFailed = false;
    m_host.SetTransferBarRange(0, blocks);
    return 1;
}

int CUpgradeTransfer::StopLinkForUpgrade()
{
    if (m_link.IsConnected()) {
        // The worker is stopped fully before the transport closes. The function answers 0 in every
        // case.
        m_link.StopLink(true);
        CloseLink();
    }
    m_host.LinkStateChanged();
    return 0;
}

void CUpgradeTransfer::Ended()
{
    g_nLastUpgradeItem = 0;
    m_nLastUpgradeItem = 0;
    m_host.LinkStateChanged();
}

bool CUpgradeTransfer::Pause(std::int64_t ms)
{
    return m_link.Worker().Pause(ms);
}

void CUpgradeTransfer::CloseLink()
{
    if (g_nLinkType.load() == LINK_USB)
        m_link.CloseUsbLink();
    else
        m_host.CloseTransportLink();
}

CUpgradeTransfer::Search CUpgradeTransfer::BeginSearch()
{
    // The search timer starts here. TrySearch measures kSearchSeconds, and the burst kBurstSeconds
    // until Transact resets it, from this moment.
    g_liLinkStart = clk::Now();
    m_bSearching = true;
    m_link.IgnoreArrivals(true);
    // With a network connect callback set, there is a single connect without reuse and no search
    // loop.
    if (g_nLinkType.load() == LINK_NETWORK && m_networkConnect) {
        m_bSearching = false;
        m_link.IgnoreArrivals(false);
        {
            std::lock_guard lock(g_csLink);
            m_engine.ClearQueue();
        }
        m_bFailed = false;
        g_nLastUpgradeItem = 0;
        m_nLastUpgradeItem = 0;
        const Search result = m_networkConnect(false) != 0 ? Search::Connected : Search::Failed;
        m_host.LinkStateChanged();
        return result;
    }
    return TrySearch();
}

CUpgradeTransfer::Search CUpgradeTransfer::ContinueSearch()
{
    // Once a search has ended, ContinueSearch always answers Failed, so a polling caller must stop
    // at Connected or Failed.
    if (!m_bSearching)
        return Search::Failed;
    return TrySearch();
}

CUpgradeTransfer::Search CUpgradeTransfer::TrySearch()
{
    const bool usb = g_nLinkType.load() == LINK_USB;
    // On a non-USB link a failed connect falls straight through to the failure below, because only
    // USB keeps searching.
    if (!usb) {
        // A link that StopLinkForUpgrade closed a moment before is never reused.
        const bool reuse = g_bReuseRunningLink.load() != 0 && m_link.IsConnected();
        m_bFailed = false;
        g_nLastUpgradeItem = 0;
        m_nLastUpgradeItem = 0;
        if (m_host.ConnectTransportForUpgrade(reuse)) {
            m_bSearching = false;
            m_link.IgnoreArrivals(false);
            m_host.LinkStateChanged();
            return Search::Connected;
        }
    }
    if (usb && m_link.FindHidDevice()) {
        m_bSearching = false;
        m_link.IgnoreArrivals(false);
        {
            std::lock_guard lock(g_csLink);
            m_engine.ClearQueue();
        }
        m_bFailed = false;
        g_nLastUpgradeItem = 0;
        m_nLastUpgradeItem = 0;
        g_bUpgrading = 1;
        m_link.StartLink();
        m_host.LinkStateChanged();
        return Search::Connected;
    }
    // USB keeps answering Searching until kSearchSeconds after BeginSearch, and the caller calls
    // ContinueSearch again.
    if (usb && SecondsSinceLinkStart() <= kSearchSeconds)
        return Search::Searching;
    m_bSearching = false;
    m_link.IgnoreArrivals(false);
    g_bUpgrading = 0;
    m_link.ReportLinkFailure();
    {
        std::lock_guard lock(g_csLink);
        m_engine.ClearQueue();
    }
    Ended();
    return Search::Failed;
}

// ---- Endings ----

void CUpgradeTransfer::OnUpgradeDone(WPARAM, LPARAM lParam)
{
    // Any other lParam is ignored.
    if (lParam != kUpgradeDoneCode)
        return;
    m_link.StopLink(true);
    g_bUpgrading = 0;
    CloseLink();
    Ended();
    // Every block went out: the bar says so, whatever steps it counted.
    if (auto bar = g_pUpgradeProgress.load())
        bar->SetPos(g_nUpgradeBlocks.load());
    m_host.ShowMessageBox(Chinese() ? "固件更新完成!" : "Update successfully!");
}

void CUpgradeTransfer::OnUpgradeFailed()
{
    m_link.StopLink(true);
    g_bUpgrading = 0;
    CloseLink();
    Ended();
    m_host.ShowMessageBox(Chinese() ? "固件更新失败！" : "The firmware update failed");
}

// ---- History ----

int CUpgradeTransfer::LoadUpgradeFileHistory(SettingsStore& store)
{
    // On first use the current values are written, which creates the key.
    if (!store.KeyExists(kHistoryKey)) {
        SaveUpgradeFileHistory(store);
        return 1;
    }
    if (auto name = BoundedValue(store, kHistoryName))
        g_strFirmwarePath = *name;
    if (auto folder = BoundedValue(store, kHistoryPath))
        m_strFirmwareFolder = *folder;
    return 1;
}

int CUpgradeTransfer::SaveUpgradeFileHistory(SettingsStore& store)
{
    store.SetString(kHistoryKey, kHistoryName, g_strFirmwarePath);
    store.SetString(kHistoryKey, kHistoryPath, m_strFirmwareFolder);
    return 1;
}

void CUpgradeTransfer::TakeChosenFile(const std::string& path, const std::string& currentDir, SettingsStore& store)
{
    g_strFirmwarePath = path;
    // The folder is stored as a file pattern under currentDir, not as the folder of path.
    m_strFirmwareFolder = currentDir + "/DataFile/*.bin";
    SaveUpgradeFileHistory(store);
}

// ---- The transfer ----

std::int64_t CUpgradeTransfer::ReadPauseMs(int item)
{
    // The pause follows every input report read for the item: 2 ms for main firmware, 30 s for the
    // controller's start and info. Unknown items get no pause.
    switch (item) {
    case UPG_MVA_START:
    case UPG_MVA_INFO:
    case UPG_MVA_DATA:
    case UPG_MVA_END:
        return 2;
    case UPG_CONTR_START:
    case UPG_CONTR_INFO:
        return 30000;
    case UPG_CONTR_DATA:
        return 10000;
    case UPG_CONTR_END:
        return 8000;
    default:
        return 0;
    }
}

int CUpgradeTransfer::Transact()
{
    if (m_bFailed.load() || !m_link.Device() || !g_bHidOpen.load()) {
        // Given up (the view stops the worker on the failure notice), or no
        // device to write to (an update over another transport): idle at
        // the update's pace.
        Pause(kIdleMs);
        return 0;
    }
    // Restarting the timer here means kReplySeconds, and the loader burst's kBurstSeconds, count
    // from this write.
    g_liLinkStart = clk::Now();
    return WriteUpgradeReports() ? ReadUpgradeReply() : 0;
}

void CUpgradeTransfer::Fail()
{
    // exchange makes sure WM_LINK_FAILED is posted once until a load or a search clears m_bFailed.
    if (!m_bFailed.exchange(true))
        m_owner.PostLinkMessage(WM_LINK_FAILED, 0, 0);
}

int CUpgradeTransfer::WriteUpgradeReports()
{
    HidDevice* device = m_link.Device();
    if (!device || !g_bHidOpen.load())
        return 0;
    // The queue is shared with the user-interface thread: its head is used
    // under the link lock, which no pause here holds.
    std::unique_lock lock(g_csLink);
    // Frames are built only into an empty queue, so each build starts numbering at 1.
    if (m_engine.GetQueueSize() == 0)
        m_frames.BuildNext(m_engine);
    CSendData* head = m_engine.GetHead();
    if (!head) {
        lock.unlock();
        Pause(kIdleMs);
        return 0;
    }
    m_nLastUpgradeItem = head->GetCommandCode();
    g_nLastUpgradeItem = head->GetCommandCode();
    head->SetTries(head->GetTries() + 1);
    // After kMaxWrites writes of the same head the update fails. The unique_lock releases g_csLink
    // on return.
    if (head->GetTries() > kMaxWrites) {
        Fail();
        return 0;
    }
    if (head->GetCommandCode() == UPG_ENTER_LOADER) {
        lock.unlock();
        SendLoaderEntryBurst();
        return 0;
    }
    // Each attempt sends the record from its first chunk.
    head->ResetChunk();
    while (head->NextUsbChunk(g_abOutReport)) {
        const bool sent = device->SetOutputReport(g_abOutReport);
        // If the device closes mid-write, the transaction ends with no reply to wait for.
        if (!g_bHidOpen.load())
            return 0;
        if (!sent) {
            // Not written: no reply to wait for; the next transaction tries again.
            head->ResetChunk();
            return 0;
        }
    }
    return 1;
}

void CUpgradeTransfer::SendLoaderEntryBurst()
{
    HidDevice* device = m_link.Device();
    g_abOutReport.fill(0);
    // Byte 0 stays 0. Pair 0 fills bytes 1 and 2 and pair 1 fills bytes 3 and 4, each pair being
    // 'C' followed by 0x11.
    for (int i = 0; i < kBurstPairs; ++i) {
        g_abOutReport[1 + 2 * static_cast<std::size_t>(i)] = 'C';
        g_abOutReport[2 + 2 * static_cast<std::size_t>(i)] = 0x11;
    }
    const std::string searching = Chinese() ? "搜索待升级设备" : "Search for upgraded devices";
    // A stop seen by Pause, or a closed device, ends the burst early and leaves the record queued.
    while (SecondsSinceLinkStart() <= kBurstSeconds) {
        if (!device || !g_bHidOpen.load())
            return;
        device->Write(g_abOutReport);
        if (!Pause(kBurstReportGapMs))
            return;
        if (auto status = g_pUpgradeStatus.load())
            status->SetText(searching);
    }
    {
        std::lock_guard lock(g_csLink);
        // The loader-entry record is popped only after a full burst, so it is not sent again.
        m_engine.OnAckPopHead();
    }
    Pause(kBurstRestMs);
}

int CUpgradeTransfer::ReadUpgradeReply()
{
    const int item = m_nLastUpgradeItem.load();
    while (g_bHidOpen.load()) {
        HidDevice* device = m_link.Device();
        if (!device)
            return 0;
        const bool received = device->GetInputReport(g_abInReport);
        // The controller's items wait up to 30 s here: a stop (an unplug,
        // the window's end) must not wait that long.
        if (!Pause(ReadPauseMs(item)) || !g_bHidOpen.load())
            return 0;
        int complete = 0;
        if (received) {
            std::lock_guard lock(g_csLink);
            // A non-zero answer from RxFromHid means a whole reply arrived.
            complete = m_engine.RxFromHid(static_cast<int>(HID_REPORT_SIZE));
        }
        // Without a complete reply kReplySeconds after the write, the update pauses, then fails
        // unless the device has closed meanwhile.
        if (!complete && SecondsSinceLinkStart() > kReplySeconds) {
            if (!Pause(kFailurePauseMs))
                return 0;
            if (g_bHidOpen.load())
                Fail();
            return 0;
        }
        if (complete) {
            // After the main start item is answered, the device is reopened once kRestartMs have
            // passed. If the reopen fails, the update fails.
            if (item == UPG_MVA_START) {
                if (!Pause(kRestartMs))
                    return 0;
                if (!m_link.ReopenUsbDevice())
                    Fail();
            }
            return 1;
        }
    }
    return 0;
}
