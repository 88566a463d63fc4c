#pragma once
// CVelmarView: the main control surface, a form view on template 101 that
// fills the child frame of the main window. It owns the surface's controls
// and the link's command engine, and is the window the link reports to
// (ILinkOwner: messages are posted, from any thread).
//
// One class over several files, one per concern, each with its handlers:
//   VelmarView.cpp        members, construction, the initial update, the document
//   VelmarViewWindow.cpp  painting, the window drag, minimise and close, destruction
//   VelmarViewFiles.cpp   the data folder and the data-file dialogs' initial names
//   VelmarViewLink.cpp    the link's owner window, the USB link and its display, hot-plug
//   VelmarViewLinkStart.cpp    the link start, Connect and the identity check
//   VelmarViewLinkHandlers.cpp the link messages' handlers
// User-interface thread, except PostLinkMessage.

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "controls/MsgBox.h"
#include "link/KTVCommand.h"
#include "link/LinkOwner.h"
#include "link/UsbLinkView.h"
#include "platform/device/DeviceNotifier.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/View.h"
#include "res/ConnectButton.h"

class CButton;
class CInputData;
class CKTV_Data;
class CUsbLink;
class CVelmarDoc;
class IHidDeviceSource;

class CVelmarView : public CFormView, public ILinkOwner, public IUsbLinkView, public IDeviceChangeSink
{
public:
    // The folder under the base folder that the data-file dialogs open in.
    static constexpr const char* kDataFolderName = "DataFile";

    CVelmarView();
    ~CVelmarView() override;

    // --- VelmarView.cpp ---
    void OnInitialUpdate() override;
    // m_pData := the parameter set of the view's document.
    void AttachDocumentData();
    // The view's document (a CVelmarDoc; null before the view joins one).
    CVelmarDoc* GetDocument() const;

    // --- VelmarViewWindow.cpp ---
    void OnButtonMinimize(); // 2282
    void OnButtonClose(); // 2281
    // The held buttons' repeat notice: nothing to do on the surface.
    void OnSkinButtonRepeat(WPARAM id, LPARAM count);

    // --- VelmarViewFiles.cpp ---
    // The six initial names: the base folder, then DataFile and the pattern of each dialog.
    void PrepareFileNames();
    // Creates the base folder's DataFile when it does not exist; FALSE when it cannot be made.
    BOOL CreateDataFolder();
    // The base folder: the application's folder in the user's data directory ($XDG_DATA_HOME/sabreli).
    static std::string DefaultBaseFolder();

    // ==== Device link (VelmarViewLink*.cpp) ====
    // --- VelmarViewLink.cpp ---
    void PostLinkMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Stops the link's worker (full: also forgets it and leaves the link
    // closed); TRUE after a full stop.
    virtual BOOL StopLink(BOOL full);
    // Releases this copy's claim on the device: stops the worker, stops
    // watching devices and closes the device (the claim is the open device).
    virtual void ClearUsbNameReg();
    // The USB link over CreateHidSource's devices (made by the initial update).
    void CreateUsbLink();
    // Where devices are found: the system's HID interfaces (the virtual
    // device among them when SABRELI_VIRTUAL_HID is set). Tests hand their own.
    virtual std::unique_ptr<IHidDeviceSource> CreateHidSource();
    // Watches arrivals and removals of HID interfaces, with the view as sink.
    virtual void RegisterHidNotification();
    // The link; null before the initial update and after the claim is released.
    CUsbLink* UsbLink() const { return m_usbLink.get(); }
    // Arrival and removal notices (the notifier's sink).
    void OnDeviceChange(UINT event, const std::string& path) override;
    BOOL FindHidDevice();
    int StartLink();
    int CloseUsbLink();
    int StopAndCloseLink();
    void ReportLinkFailure();
    // Queues system reads (the caller holds g_csLink or no worker runs).
    void RequestDeviceInfo(int all);
    LRESULT OnUsbReopen(WPARAM, LPARAM); // WM_LINK_USB_REOPEN
    // IUsbLinkView: the controls that show the link's state.
    void KillServiceTimer() override;
    void SetTransferBarPos(int pos) override;
    void SetPresetNameText(const std::string& text) override;
    void SetCaptionText(const std::string& text) override;
    void SetLevelMeter(int level) override;
    void HideBusy() override;
    void SetConnectButtonImage(bool connected) override;
    void ShowMessage(const std::string& text) override;
    // The Connect button's pictures as last set.
    res::ConnectButtonImages ConnectImages() const { return m_connectImages; }

    // --- VelmarViewLinkStart.cpp ---
    LRESULT OnLinkStart(WPARAM, LPARAM); // WM_LINK_START
    void OnConnect(); // 1413
    LRESULT OnDeviceIdentity(WPARAM, LPARAM); // WM_LINK_IDENTITY
    // The reads that follow an accepted identity, under g_csLink: batch
    // number 0, the nine system reads, the read-back of the live parameters.
    void QueueStartReads();
    // The start of every identity check on an opened device: empties the
    // queue, clears every pending stamp and g_bLinkSynced, batch number 0,
    // queues the identity read (under g_csLink), zeroes the input report,
    // shows Connect as connected and starts the link.
    void BeginIdentityRead();
    // A wrong identity: stops the worker, closes the link of the current type
    // (its whole end state), empties the queue and blanks the identity; no
    // link is started and nothing is shown.
    void GiveUpLink();
    // A start without the identity check (the link of the current type).
    void ConnectCurrentLink();
    // Whether the identity's first 15 bytes are the expected model's.
    static bool IsExpectedIdentity();

    // --- VelmarViewLinkHandlers.cpp ---
    LRESULT OnLinkFailed(WPARAM, LPARAM); // WM_LINK_FAILED
    LRESULT OnFirmwareOutdated(WPARAM, LPARAM); // WM_LINK_FIRMWARE_OUTDATED
    LRESULT OnPresetRead(WPARAM source, LPARAM); // WM_LINK_PRESET_READ
    LRESULT OnAllPresetsRead(WPARAM, LPARAM); // WM_LINK_ALL_PRESETS_READ
    LRESULT OnBatchDone(WPARAM, LPARAM); // WM_LINK_BATCH_DONE
    LRESULT OnPresetNameRead(WPARAM, LPARAM); // WM_LINK_NAME_READ
    LRESULT OnDeviceStatus(WPARAM source, LPARAM); // WM_LINK_STATUS
    LRESULT OnSetupRead(WPARAM, LPARAM); // WM_LINK_SETUP_READ
    LRESULT OnEffectRead(WPARAM, LPARAM); // WM_LINK_EFFECT_READ
    LRESULT OnLibraryRead(WPARAM, LPARAM); // WM_LINK_LIBRARY_READ
    LRESULT OnLevelRead(WPARAM, LPARAM); // WM_LINK_LEVEL_READ
    LRESULT OnSetViewMode(WPARAM mode, LPARAM); // WM_SET_VIEW_MODE
    LRESULT OnLinkDataError(WPARAM, LPARAM); // WM_LINK_DATA_ERROR
    // The user is choosing an input source in the selector (status reports wait).
    void SetSourceChanging(BOOL changing) { m_bSourceChanging = changing; }
    BOOL IsSourceChanging() const { return m_bSourceChanging; }

    // --- VelmarViewLinkBatches.cpp ---
    // The read-back of the live image (source 0: the caller holds g_csLink and
    // the numbering goes on) or of processor preset source.
    void RequestPresetReadback(int source, int unused = 0);
    // Queues the write of a system item while the view is connected to a
    // synchronised processor; otherwise nothing.
    void SendSystemItem(int item, int source);
    // The batch's progress display: bar 1414 and the progress window's bar
    // get the range 0..range (the last item's number) at 0, g_bBatchBusy := 1,
    // the window shows (flag: which window it disables, CDisplayDlg::ShowBusy).
    void ShowBatchProgress(int flag, int range);
    // Edits may be written: a link is up and its read-back has loaded the model.
    bool CanSendEdits() const;
    // Write batches: the live image and the six presets (outputs off around
    // the live blocks); one preset (source 0: the live state, toStore clear)
    // or the current parameters stored as processor preset source (toStore set).
    void DownloadAll();
    void DownloadPreset(int source, BOOL toStore);
    // The read batch of the all-presets file: the music input and the ten
    // outputs of presets 1 to 6 into their stores, numbered 0 to 65, range 66.
    // No link: the failure report and false.
    bool QueueAllPresetsRead();
    // Caller holds g_csLink. The output off, its whole block, on again; the
    // block ends a resend when the output is the last of its link mode.
    void ResendOutputBracketed(int output);
    // Caller holds g_csLink. Every output of output's link group off (on set,
    // remembering each switch) or back as remembered (on clear).
    void SilenceLinkGroup(int output, BOOL on);
    // The callers bracket bulk edits with it (1 before, 0 after): nothing to do.
    void SilenceAllOutputs(BOOL) { }
    // The first checked link button decides whether output ends its mode.
    BOOL IsLastChannelOfMode(int output);
    // Variants nothing calls (caller holds g_csLink): the microphone's and the
    // music input's bracketed resends, the effect block's resend, the output
    // resend without the end mark, the gain group queued off with the model
    // restored unsent, and the numbered write of library entry `entry`'s effect.
    void ResendMicBracketed(int input);
    void ResendMusicBracketed(int input);
    void ResendEffectBlock();
    void ResendOutputUnmarked(int output);
    void QueueOutputSwitchedOff(int output);
    void DownloadLibraryEffect(int entry);

    // --- VelmarViewLinkPositions.cpp: the four listening positions ---
    // The delay dialog's choice: the position becomes current and is sent.
    void SelectDelayPosition(int position);
    // After a preset load: change set, the position becomes current and is
    // sent (nothing when it is current already); change clear, only the
    // current radio is unchecked. Then the current position is shown.
    void ApplyDelayPosition(int position, BOOL change);
    // The position's name in label 2072 (positions 0..3; others leave it).
    void UpdatePositionLabels(int position);

    int m_nLevel = 0; // the level OnLevelRead shows (nothing writes it)
    // ==== end of the device link ====

    // --- state ---
    CKTVCommand m_command;
    CMsgBox m_msgBox;
    CBitmap m_bmpBackCN; // 285
    CBitmap m_bmpBackEN; // 284
    CKTV_Data* m_pData = nullptr;
    int m_nCurOut = 0;
    int m_bConnected = 0;
    int m_nPresetDlgMode = 0; // 0 none, 1 the recall dialog runs, 2 the store dialog runs
    int m_nModelVariant = 0;
    int m_bClosed = 0; // the close button has stopped the link
    CRect m_rcDrag; // presses here drag the main window
    int m_bDragging = 0;
    CPoint m_ptDragStart;
    std::string m_szBaseFolder;
    std::string m_szSavePresetName, m_szSaveAllName, m_szLoadPresetName, m_szLoadAllName, m_szLoadModeName,
        m_szSaveModeName;
    std::string m_szFirmwareFolder;

protected:
    // The whole table: each file's part, joined (VelmarView.cpp).
    const MessageMap* GetMessageMap() const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // --- VelmarViewWindow.cpp ---
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    // --- each file's part of the message map ---
    static std::vector<MessageEntry> WindowMessages(); // VelmarViewWindow.cpp

    // The window the link posts to; cleared when the window goes (read by the worker).
    std::atomic<HWND> m_hLinkWnd { nullptr };

    // ==== Device link (VelmarViewLink*.cpp) ====
    static std::vector<MessageEntry> LinkMessages(); // VelmarViewLink.cpp
    // m_bConnected := the link's state.
    void SyncLinkState();
    // The output off, its whole block, on again (VelmarViewLinkBatches.cpp);
    // mayEnd: the block ends a resend when the output is the last of its mode.
    void ResendOutput(int output, bool mayEnd);
    // An input off, its whole block, on again; slowLast marks the last frame.
    void ResendInput(CInputData* input, bool slowLast);
    CButton* CurrentPositionRadio();
    // Unchecks the current position's radio; position becomes current.
    void StoreDelayPosition(int position);
    // The current position's delays in their spins, its radio checked, its name.
    void ShowDelayPosition();
    std::unique_ptr<IHidDeviceSource> m_hidSource;
    std::unique_ptr<CUsbLink> m_usbLink;
    std::unique_ptr<DeviceNotifier> m_hidNotifier;
    res::ConnectButtonImages m_connectImages = res::ConnectButtonImagesFor(false, false);
    BOOL m_bSourceChanging = FALSE;
    std::array<BYTE, 10> m_abSavedOnOff {}; // a silenced link group's switches
    BYTE m_nSavedOnOff = 0; // a bracketed resend's switch
    // ==== end of the device link ====
};
