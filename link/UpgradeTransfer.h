#pragma once
// CUpgradeTransfer: a firmware update over the USB link. The main view owns
// one next to its CUsbLink and forwards its update members to it: the
// firmware-update dialog loads the file, stops the running link and searches
// the processor again (the search is stepped by the dialog's timer, so the
// user-interface thread keeps running); the link's worker then runs
// Transact again and again while the update event is set: each writes the
// head of the queue (refilled from the file by CUpgradeFrames) as one HID
// output report and reads the processor's reply, pausing per item. The
// engine's acceptance of the last item posts WM_LINK_UPGRADE_DONE, which the
// view hands to OnUpgradeDone.
//
// The USB link carries an update itself; the connect step and the closing of
// a serial link are the host's (IUpgradeHost), the network's connect step the
// one the view hands over (SetNetworkConnect).
//
// Threads: Transact and its halves run on the worker, taking g_csLink only
// around the queue and the receiver, never across a pause; everything else
// on the user-interface thread, with the worker stopped where it says so.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "link/UpgradeFrames.h"
#include "platform/core/Types.h"

class CKTVCommand;
class CUsbLink;
class ILinkOwner;
class SettingsStore;

// What the update shows on the main view. User-interface thread.
class IUpgradeHost
{
public:
    virtual ~IUpgradeHost() = default;
    // A message box with an OK button (text UTF-8); returns when it is closed.
    virtual void ShowMessageBox(const std::string& text) = 0;
    // The view's transfer bar (control 1414) to the range lower..upper.
    virtual void SetTransferBarRange(int lower, int upper) = 0;
    // The links of the other transports (g_nLinkType network or serial), which
    // the host owns: closes the running one.
    virtual void CloseTransportLink() { }
    // Their connect step: 1 when the link is open and started in update mode;
    // 0 after the transport's own failure report. reuse: its link is still
    // open and is started without opening it again.
    virtual int ConnectTransportForUpgrade(bool reuse)
    {
        (void)reuse;
        return 0;
    }
    // The update started, stopped or closed a link: the view takes the
    // link's connected state as its own.
    virtual void LinkStateChanged() { }
};

// Range of the update's progress bars for the loaded file (file size / 296 + 6).
extern std::atomic<int> g_nUpgradeBlocks;
// A controller-firmware (".contr") file is loaded for the update.
extern std::atomic<int> g_bControllerFirmwareLoaded;

class CUpgradeTransfer
{
public:
    // Registry key and values of the firmware history.
    static constexpr const char* kHistoryKey = "Software/SABRELI-PRO.exe/USB";
    static constexpr const char* kHistoryName = "Name";
    static constexpr const char* kHistoryPath = "Path";
    // Longest path the history gives back; a longer stored value is ignored.
    static constexpr std::size_t kMaxHistoryChars = 4096;

    // The search for the processor: every kSearchStepMs, for kSearchSeconds.
    static constexpr std::int64_t kSearchStepMs = 50;
    static constexpr double kSearchSeconds = 10.0;
    // Writer: pause when nothing is queued; a frame goes out at most kMaxWrites times.
    static constexpr std::int64_t kIdleMs = 50;
    static constexpr int kMaxWrites = 2;
    // Reader: a complete reply within kReplySeconds of the transaction's start;
    // after an accepted main start the processor restarts: reopen after kRestartMs.
    static constexpr double kReplySeconds = 10.0;
    static constexpr std::int64_t kFailurePauseMs = 10;
    static constexpr std::int64_t kRestartMs = 3000;
    // The loader-entry burst: reports kBurstReportGapMs apart for kBurstSeconds,
    // then kBurstRestMs of rest; kBurstPairs pairs of 'C' and 0x11.
    static constexpr double kBurstSeconds = 1.0;
    static constexpr std::int64_t kBurstReportGapMs = 5;
    static constexpr std::int64_t kBurstRestMs = 1000;
    static constexpr int kBurstPairs = 32;

    enum class Search { Connected, Searching, Failed };
    // The network link's connect step (CTcpLink::ConnectForUpgrade): 1 when
    // the link is up in update mode; it reports its own failure.
    using NetworkConnect = std::function<int(bool reuse)>;

    // All must outlive the transfer. Installs Transact as the link worker's
    // update transaction: construct it before the link starts a worker.
    CUpgradeTransfer(CKTVCommand& engine, CUsbLink& link, ILinkOwner& owner, IUpgradeHost& host);
    // Takes the transaction back from the worker; the link's worker must not run.
    ~CUpgradeTransfer();
    CUpgradeTransfer(const CUpgradeTransfer&) = delete;
    CUpgradeTransfer& operator=(const CUpgradeTransfer&) = delete;

    // ---- Before the transfer (user-interface thread) ----
    // Reads g_strFirmwarePath whole and takes it as the update's file; 1 when
    // loaded. Every refusal unloads the file loaded before (no frames, both
    // loaded flags and g_nUpgradeBlocks 0), so nothing is sent until a good
    // file loads: a file that cannot be read, is empty or larger than
    // upgrade::kMaxFileBytes ("固件文件错误!" / "Hex File error!", the path
    // emptied); a name of neither kind, told apart by its extension in any
    // letter case ("升级文件类型错误！" / "Wrong type of update file!", the
    // path kept). Controller firmware first shows the warning to keep the
    // controller powered. Loaded: g_bMainFirmwareLoaded and
    // g_bControllerFirmwareLoaded by the kind, g_bUpgradeDone := 0,
    // g_nUpgradeBlocks and the view's transfer bar range from the file's size.
    int LoadUpgradeFile();
    // When a link is up: stops the worker fully and closes the link of the
    // current type (other than USB through the host). Answers 0.
    int StopLinkForUpgrade();
    // The network branch of the connect step; empty: none.
    void SetNetworkConnect(NetworkConnect connect) { m_networkConnect = std::move(connect); }
    // Starts the search for the processor (the clock's start time in
    // g_liLinkStart) with one attempt. A link type other than USB connects
    // once through the host (reusing its link only while g_bReuseRunningLink
    // is set and the link is still up): Connected or Failed. Connected: the queue is cleared,
    // g_bUpgrading := 1 and the link started (its worker in update mode).
    // Searching: call ContinueSearch every kSearchStepMs; arrivals of devices
    // are ignored meanwhile, so no normal link takes the processor. On the
    // network link with a connect step: the queue is cleared and that step
    // decides at once (Connected or Failed).
    Search BeginSearch();
    // One more attempt; Failed once more than kSearchSeconds have passed:
    // g_bUpgrading := 0, the link's failure text, queue cleared.
    Search ContinueSearch();
    bool IsSearching() const { return m_bSearching; }

    // ---- Endings (user-interface thread) ----
    // WM_LINK_UPGRADE_DONE: only for lParam kUpgradeDoneCode: stops the worker
    // fully, g_bUpgrading := 0, closes the link, the update's bar full,
    // "固件更新完成!" / "Update successfully!".
    void OnUpgradeDone(WPARAM wParam, LPARAM lParam);
    // An update that failed: stops and closes the link, g_bUpgrading := 0,
    // "固件更新失败！" / "The firmware update failed".
    void OnUpgradeFailed();

    // ---- History (user-interface thread) ----
    // The folder remembered with the file (the view gives its start folder).
    void SetFirmwareFolder(std::string folder) { m_strFirmwareFolder = std::move(folder); }
    const std::string& FirmwareFolder() const { return m_strFirmwareFolder; }
    // Stored "Name" into g_strFirmwarePath and "Path" into the folder; with no
    // stored key, writes both from the current values. Answers 1.
    int LoadUpgradeFileHistory(SettingsStore& store);
    // Writes "Name" and "Path". Answers 1.
    int SaveUpgradeFileHistory(SettingsStore& store);
    // A file chosen in the file dialog: g_strFirmwarePath := path, the folder
    // := currentDir + "/DataFile/*.bin", the history saved.
    void TakeChosenFile(const std::string& path, const std::string& currentDir, SettingsStore& store);

    // ---- The transfer (worker thread) ----
    // One transaction: 1 after a frame was written and its reply completed.
    // The writer counts every try of the head and gives up (WM_LINK_FAILED,
    // once) on its third; a report the device refuses counts as a try and
    // waits for no reply. Without an open device it idles kIdleMs. Every
    // pause is the worker's (CLinkWorker::Pause): a stop ends it at once.
    int Transact();
    int WriteUpgradeReports();
    int ReadUpgradeReply();
    // The pause after each read while the last written item is item.
    static std::int64_t ReadPauseMs(int item);

    // The file and its frames (tests build through them directly).
    CUpgradeFrames& Frames() { return m_frames; }

private:
    Search TrySearch();
    void CloseLink();
    // The update has ended: its last item forgotten, the view told.
    void Ended();
    // Nothing loaded: no frames, both loaded flags and the block count 0.
    void Unload();
    bool Pause(std::int64_t ms);
    // Posts WM_LINK_FAILED once per transfer; later transactions idle.
    void Fail();
    void SendLoaderEntryBurst();

    CKTVCommand& m_engine;
    CUsbLink& m_link;
    ILinkOwner& m_owner;
    IUpgradeHost& m_host;
    CUpgradeFrames m_frames;
    std::string m_strFirmwareFolder;
    bool m_bSearching = false;
    NetworkConnect m_networkConnect;
    std::atomic<int> m_nLastUpgradeItem { 0 };
    std::atomic<bool> m_bFailed { false };
};
