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
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/ViewWindowFactory.h"
#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/BtnPng.h"
#include "controls/CFStatic.h"
#include "controls/ComBoxBtn.h"
#include "controls/EnTabCtrl.h"
#include "controls/FontStatic.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/MsgBox.h"
#include "controls/MyProgressCtrl.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SLamp.h"
#include "controls/TransparentStatic.h"
#include "controls/XPButton.h"
#include "dialogs/DisplayDlg.h"
#include "dialogs/MainViewForDialogs.h"
#include "dialogs/OutputDlg.h"
#include "dialogs/OutputPanelHost.h"
#include "link/KTVCommand.h"
#include "link/LinkOwner.h"
#include "link/LinkTimerService.h"
#include "link/OlderLinkThread.h"
#include "link/SerialLinkView.h"
#include "link/TcpLink.h"
#include "link/UpgradeTransfer.h"
#include "link/UsbLinkView.h"
#include "platform/device/DeviceNotifier.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"
#include "platform/ui/View.h"
#include "res/ConnectButton.h"

class CButton;
class CInputData;
class CKTV_Data;
class CMenu;
class CSerialLink;
class CUsbLink;
class CSendData;
class CVelmarDoc;
class IHidDeviceSource;
class IMainViewForDialogs;

class CVelmarView : public CFormView,
                    public ILinkOwner,
                    public IUsbLinkView,
                    public IDeviceChangeSink,
                    public IUpgradeHost,
                    public ISerialLinkView,
                    public IMainViewForDialogs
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
    // Any thread: keeps the notice with the present link's generation in the
    // view's mailbox and posts WM_LINK_NOTICE for it (WM_LINK_FAILED also
    // carries the generation as its wParam). A notice whose link has ended or
    // been replaced by the time it is handled is dropped.
    void PostLinkMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The present link's generation: it moves on at every link start and
    // every end, so nothing a link posted acts after it.
    WPARAM LinkGeneration() const { return m_nLinkGeneration.load(); }
    // WM_LINK_NOTICE: hands the mailbox's notice number to its handler when
    // its link is still the present one; drops it otherwise.
    LRESULT OnLinkNotice(WPARAM number, LPARAM);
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
    void RequestPresetReadback(int source, int unused);
    // Queues the write of a system item while the view is connected to a
    // synchronised processor. Connected but not yet synchronised, the item is
    // written when the read-back ends (one the start reads is not: the
    // processor's value stands). Without a link nothing.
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
    // The preset dialogs' member too (fromStore nonzero: toStore).
    void DownloadPreset(int source, int fromStore);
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
    int m_nWriteBatches = 0; // write batches queued since the view began
    int m_nWriteBatchesDone = 0; // of them, done or dropped
    int m_nStoreBatch = 0; // the number of the last preset store's batch while it is on its way; 0 none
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
    // Posts WM_LINK_NOTICE for the mailbox's notice number (carrying message)
    // to the link window; FALSE when that window is gone. Any thread.
    virtual BOOL PostLinkNotice(WPARAM number, UINT message);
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
    // Moves on at every link start and end; each notice is kept with the
    // generation of its time, so one from a link ended since (a worker's last
    // words before a quick replug) changes nothing on the next link.
    std::atomic<WPARAM> m_nLinkGeneration { 1 };
    struct LinkNotice {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        WPARAM generation = 0;
    };
    std::mutex m_linkNoticesLock; // guards the two below
    std::map<WPARAM, LinkNotice> m_linkNotices; // posted and not yet handled, by number
    WPARAM m_nLastLinkNotice = 0;

    // ===================================================================
    // The surface's controls: their members, binding, set-up, keyboard and
    // focus rules, and the delay units.
    //   VelmarViewControls.cpp  DoDataExchange: the member of every control
    //   VelmarViewSetup.cpp     InitControls
    //   VelmarViewKeys.cpp      PreTranslateMessage
    //   VelmarViewUnits.cpp     the delay-unit buttons, their marks and
    //                           SetDelayUnit; the view modes' filter set-ups
public:
    // Sets up every control family before the first value shows (once, from
    // the initial update, after the binding and before the language).
    void InitControls();
    // View mode 1: music input 0's band 6 peaking and band 8 high shelf;
    // outputs 0..5 list every crossover slope.
    void SetupModeFilters1();
    // View mode 2: music input 0's band 6 high shelf; outputs 0..5 list only
    // 12 and 24 dB/oct.
    void SetupModeFilters2();
    void OnUnitMs(); // 2285, 2307
    void OnUnitCm(); // 2286, 2308
    void OnUnitInch(); // 2287, 2309
    // The hidden mark of a unit: its flag and its button's images.
    void SetUnitMarkMs(int on);
    void SetUnitMarkCm(int on);
    void SetUnitMarkInch(int on);
    // g_nDelayUnit := unit (0 ms, 1 cm, 2 inch): checks its button, and every
    // delay edit shows its value in it. Another unit changes nothing.
    void SetDelayUnit(int unit);
    BOOL PreTranslateMessage(MSG* msg) override;

    // --- VelmarViewSelection.cpp: the edited output ---
    // ShowOutput (n) while the view mode is 1 or 2; otherwise nothing.
    void SelectOutput(int n);
    // Makes output n (0..9) the edited one: its place, curve and select
    // buttons marked (and its joint partner's select button), the graph on
    // it. Another n changes nothing.
    void ShowOutput(int n);
    // The delay spin and the place button of a speaker-role code (taken as a
    // byte); 0 for a code without a place.
    static int RoleToDelaySpin(int code);
    static int RoleToChButton(int code);

    // --- VelmarViewRefresh.cpp: every control from the model ---
    // The refresh after every change of the whole model, the open level grid
    // included. A model value outside a control's range shows clamped to it;
    // the model keeps its value.
    void UpdateAllControls();
    // Each output's delay in the delay edit of its role's place.
    void RefreshRoleDelays();
    // The hidden auxiliary levels from the system block.
    void RefreshAuxLevels();
    // The hidden role buttons' texts: the role names of outputs 0..11 (empty
    // for a code without a name).
    void RefreshRoleButtonTexts();
    // The mix toggles of outputs 0..9, columns 0..5, from their level bytes.
    void UpdateMixButtons();
    // Every output its own link group again (under the link lock); the link
    // buttons, the other outputs' select buttons unchecked; the role buttons
    // 3400..3407 enabled, the crossover-mode selector shown.
    void UnlinkAllOutputs();
    // The places some output's role uses: their buttons enabled and delay edits shown; the others not.
    void UpdateSpeakerSlots();
    // --- VelmarViewWindow.cpp ---
    // The dark field under delay edit k (view coordinates), drawn while the edit shows.
    CRect DelayFieldRect(int k) const;
    void PaintDelayFields(CDC& dc);

    // --- VelmarViewCaptions.cpp: what the hidden name field and caption show ---
    // A file's title: its first 13 bytes in the processor's code page, never
    // half a character, after the caption prefix.
    void ShowFileCaption(const std::string& title);
    // The live preset's name, whole, after the caption prefix.
    void ShowPresetCaption();

    // --- VelmarViewStrips.cpp: the output strips and the master slider ---
    LRESULT OnSliderMoved(WPARAM id, LPARAM position); // returns 1
    LRESULT OnSliderMoving(WPARAM id, LPARAM position); // returns 1
    void OnOutputLevelSlider(int n);
    void OnOutputLevelEdit(int n); // 8630 + n, 8610 + n
    // The other outputs of n's link group show their gain (0 while muted).
    void RefreshGroupLevels(int n);
    void OnOutputOnOff(int n); // 6050 + n
    void OnOutputPolarity(int n); // 1944 + n
    void OnAuxLevelSlider(int k);
    void OnAuxLevelEdit(int k); // 8640 + k, 8620 + k
    // The master level from its edit or spin (2225, 2226): stored, switched
    // on and sent at once when it changed.
    void OnMasterLevelEdit();
    void OnMasterOnOff(); // 2280: toggled, stored and sent at once

    // Controls by family; an array's index is the id minus its first id.
    CXPButton m_btnConnect; // 1413
    CXPButton m_btnPolarity[10]; // 1944-1953
    CXPButton m_btnPosition[4]; // 2066-2069, listening-position radios (hidden)
    CXPButton m_btnModeOpen, m_btnModeSave; // 2070, 2071 (hidden)
    CXPButton m_btnCurve[12]; // 2103-2114
    CXPButton m_btnReset; // 2228 (hidden)
    CXPButton m_btnDelayManager; // 2246 (hidden)
    CXPButton m_btnJointTuning; // 2247
    CXPButton m_btnLink34, m_btnLink56, m_btnLinkAll; // 2248-2250 (hidden)
    CXPButton m_btnMasterOnOff, m_btnClose, m_btnMinimize; // 2280-2282
    CXPButton m_btnAllBypassProxy, m_btnEqModeProxy; // 2299, 2306 (hidden)
    CXPButton m_btnOnOff[10]; // 6050-6059
    CXPButton m_btnSelect[12]; // 6703-6714
    CXPButton m_btnMix[144]; // 7001-7144 (hidden): row r, column c at 12 r + c
    CXPButton m_btnLanguage, m_btnScenes, m_btnLimiter, m_btnReport, m_btnHelp; // 8800-8804 (hidden)
    CXPButton m_btnPositionUp[6], m_btnPositionDown[6]; // 8914-8919, 8920-8925 (hidden)
    CNumSpin m_spinMaster; // 2226
    CNumSpin m_spinBand[30]; // 2352-2381 (hidden)
    CNumSpin m_spinDelay[18]; // 2610-2627
    CNumSpin m_spinHpfFreq, m_spinLpfFreq, m_spinPowerOn; // 5501, 5503, 5518
    CNumSpin m_spinLevel[10]; // 8610-8619
    CNumSpin m_spinAuxLevel[3]; // 8620-8622 (hidden)
    CNumSpin m_spinOutputDelay[4]; // 8646-8649 (hidden)
    CNumEdit m_editBand[21]; // kBandEditIds (hidden)
    CNumEdit m_editMaster; // 2225
    CNumEdit m_editOutputDelay[4]; // 2384-2387 (hidden)
    CNumEdit m_editDelay[18]; // 2580-2597
    CNumEdit m_editPowerOn, m_editHpfFreq, m_editLpfFreq; // 5351, 5500, 5502
    CNumEdit m_editLevel[10]; // 8630-8639
    CNumEdit m_editAuxLevel[3]; // 8640-8642 (hidden)
    CBitButton m_btnMenu; // 2065
    CBitButton m_btnUnit[3]; // 2285 ms, 2286 cm, 2287 inch: the index is the unit
    CBitButton m_btnUnitMark[3]; // 2307-2309 (hidden), the same order
    CBitButton m_btnBandBypass[10]; // 2321-2330 (hidden)
    CBitButton m_btnEqReset; // 2331
    CBitButton m_btnFrontPair, m_btnRearPair; // 2382, 2383 (hidden)
    CBitButton m_btnAllBypass; // 2388
    CBitButton m_btnRole[12]; // 3400-3411 (hidden)
    CBitButton m_btnPreset; // 3415
    CBitButton m_btnMixToggle, m_btnLevelGrid; // 3417, 3418
    CBitButton m_btnQuickPresets, m_btnLevelGrid2; // 8805, 8806 (hidden)
    CFontStatic m_lblPosMode, m_lblPosMode2; // 1873, 2072 (hidden)
    CFontStatic m_lblLegend[12]; // 2428-2439
    CFontStatic m_lblPositionDelay[6]; // 8960-8965 (hidden)
    CBtnPng m_btnPlace[18]; // 2700-2717
    CBitmapSlider m_sliderMaster; // 2227
    CBitmapSlider m_sliderLevel[10]; // 8650-8659
    CBitmapSlider m_sliderAuxLevel[3]; // 8660-8662 (hidden)
    CComBoxBtn m_cbDelayUnit; // 2064 (hidden), list 2060
    CComBoxBtn m_cbSource; // 2400, list 3965
    CComBoxBtn m_cbNoiseGate; // 2874, list 3967
    CComBoxBtn m_cbCrossoverMode; // 3416 (hidden), list 3966
    CComBoxBtn m_cbHpfType, m_cbHpfSlope, m_cbLpfType, m_cbLpfSlope; // 5510-5513, lists 5514-5517
    CSLamp m_meter[6]; // 1404-1409 (hidden)
    CSLamp m_meterSpare; // 2399 (hidden)
    CComboBox m_listGroup[6]; // 8600-8605 (hidden)
    CTransparentStatic m_lblPosName; // 1483 (hidden)
    CTransparentStatic m_lblCaption; // 2284 (hidden)
    CStatic m_picture; // 1970 (hidden)
    CEdit m_editName; // 1002 (hidden)
    CGradientProgressCtrl m_progressTransfer; // 1414 (hidden)
    CMyProgressCtrl m_progressSpare; // 2397 (hidden)
    CEnTabCtrl m_tabPanel; // 1368, the equaliser panel's frame
    CFStatic m_graph; // 1000, the response graph

    // The hidden band edits' ids, in the order of m_editBand.
    static const UINT kBandEditIds[21];
    // Fonts A (Arial 16, weight 900) and B (Arial 20, weight 500).
    CFont m_fontA, m_fontB;
    // Which hidden unit mark is set (only the marks' own members read them).
    int m_bUnitMarkMs = 0, m_bUnitMarkCm = 0, m_bUnitMarkInch = 0;
    // The progress window, made hidden by the set-up and kept for the view's life.
    std::unique_ptr<CDisplayDlg> m_pProgressDlg;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    static std::vector<MessageEntry> UnitMessages(); // VelmarViewUnits.cpp
    static std::vector<MessageEntry> StripMessages(); // VelmarViewStrips.cpp
    // Both slider notices: moved (the strips move the focus to their edit) or moving.
    void OnSliderNotice(UINT id, bool moved);
    // The master level from the slider: stored, switched on and requested when it changed.
    void OnMasterLevelSlider();
    // The unit handlers' common part: the unit, then exactly its own mark set.
    void ChooseUnit(int unit);
    // ===================================================================
    // ==== Device link (VelmarViewLink*.cpp) ====
    static std::vector<MessageEntry> LinkMessages(); // VelmarViewLink.cpp
    // m_bConnected := the link's state.
    void SyncLinkState();
    // m_bConnected := up; a link that goes down moves the generation on.
    void SetLinkUp(bool up);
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
    // A link start's reads are still to end: their read-back restores the
    // system items as the processor reported them.
    bool m_bStartReadsPending = false;
    // System items changed while the link was up but not synchronised
    // (item, source), written once the read-back has ended.
    std::vector<std::pair<int, int>> m_deferredItems;
    // What every start of a link does on the view: a new generation, not
    // synchronised, no item deferred, the start's reads to come.
    void NoteLinkStart();
    // Writes the deferred items (the start's read items dropped when the
    // read-back was the start's).
    void SendDeferredItems(bool startReadBack);
    // Closes the link of the current type (USB, network or serial); the
    // worker is stopped first by the caller.
    void CloseCurrentLink();
    std::array<BYTE, 10> m_abSavedOnOff {}; // a silenced link group's switches
    BYTE m_nSavedOnOff = 0; // a bracketed resend's switch
    // ==== end of the device link ====

    // ==== The output equaliser panel on the surface (VelmarViewPanel*.cpp) ====
public:
    // The equaliser panel inside frame 1368 (the language switch reaches it here).
    COutputDlg& OutputPanel() { return m_outputPanel; }
    // InitControls' step 23: the panel made from template 136 inside frame
    // 1368, set up, hidden and moved over the frame's client area.
    void CreateOutputPanel();
    void HidePanelControlsBelowItsFrame();
    // The output selection's part: the panel takes the view and the model,
    // reloads output g_nCurChannel and shows (nothing before it exists).
    void ShowPanelOutput();
    // Where Tab in frame 1368 goes: band 1's frequency edit, its gain edit in
    // graphic mode (null before the panel exists).
    CWnd* PanelEntry();
    void OnAllBypassProxy(); // 2299 (hidden): the panel's All ByPass by a posted notice
    void OnEqModeProxy(); // 2306 (hidden): the panel's PEQ/GEQ switch by a posted notice
    void OnAllBypass(); // 2388: the panel's All ByPass

private:
    static std::vector<MessageEntry> PanelMessages(); // VelmarViewPanel.cpp
    // What the panel asks of the surface, answered by the view's controls and resends.
    class CPanelHost final : public IOutputPanelHost
    {
    public:
        explicit CPanelHost(CVelmarView& view)
            : m_view(view)
        {
        }
        void RedrawGraph(int item) override;
        BOOL GetAllBypassCheck() const override;
        void SetAllBypassCheck(BOOL checked) override;
        void SetEqModeCheck(BOOL graphic) override;
        void SilenceAllOutputs(BOOL on) override;
        void SilenceLinkGroup(int output, BOOL on) override;
        void ResendOutputBracketed(int output) override;

    private:
        CVelmarView& m_view;
    };
    CPanelHost m_panelHost { *this };
    COutputDlg m_outputPanel;
    // ==== end of panel ====

    // ==== Crossover, band editor, resets and selectors (VelmarViewCrossover*.cpp) ====
public:
    // --- VelmarViewCrossover.cpp: the crossover panel and the graph's drags ---
    // The panel shows output g_nCurChannel's crossover: family lists, slope
    // lists (rebuilt, nine entries) and frequencies; the output, its filters
    // and their six values are remembered for the handlers and group copies.
    void RefreshCrossoverPanel();
    // The family and slope lists 5514..5517 (the selection of 5510..5513).
    void OnHpfFamilyChanged();
    void OnHpfSlopeChanged();
    void OnLpfFamilyChanged();
    void OnLpfSlopeChanged();
    // The frequency edits and spins 5500/5501 and 5502/5503: the high-pass
    // never rises above the low-pass, nor the low-pass below the high-pass
    // (the corrected value goes back into the edit); on output 5 the
    // high-pass stays at or below 100 Hz.
    void OnHpfFreqChanged();
    void OnLpfFreqChanged();
    // The remembered value onto the same filter of every other output of
    // g_nCurChannel's link group (0..9), stamped. No lock.
    void CopyHpfFamilyToGroup();
    void CopyHpfSlopeToGroup();
    void CopyHpfFreqToGroup();
    void CopyLpfFamilyToGroup();
    void CopyLpfSlopeToGroup();
    void CopyLpfFreqToGroup();
    // WM_GRAPH_ITEM_CHANGED (item 0..32, 768 + output): a drag on the graph of
    // the selected output; notices of another output are ignored.
    LRESULT OnGraphItemChanged(WPARAM item, LPARAM key);
    // Item 31 or 32: the crossover's new frequency in its spin and copied to
    // the group; a band 0..30: copied to the pair partner.
    void ApplyGraphItem(int item);
    // The band's frequency, bandwidth and gain of the selected output onto the
    // same band of its pair partner (front pair 0/1 while 2382 is checked,
    // rear pair 2/3 while 2383 is); the graph is redrawn in every case.
    void CopyBandToPair(int band);
    // The partner of the selected output by the checked pair buttons, or -1.
    int PairPartner() const;

    // --- VelmarViewCrossoverBands.cpp: the hidden band editor, bands 0..9 ---
    // Each band spin its range (frequency 20..20000, bandwidth 0..295, gain
    // 0..400) and, where the template has it, its edit as buddy.
    void SetUpBandEditor();
    void OnBandBypass(int n); // 2321 + n
    // Bypassed: the button checked, gain edit 1004 + n "0.0", gain spin 200;
    // otherwise the button unchecked.
    void ShowBandBypass(BOOL bypassed, int n);
    // The bypass state onto band n of the pair partner.
    void CopyBypassToPair(int n, BOOL state);
    void ApplyBandFreq(int n); // 2332 + n, 2352 + n
    void ApplyBandQ(int n); // 2342 + n, 2362 + n
    void ApplyBandGain(int n); // 1004 + n, 2372 + n

    // --- VelmarViewCrossoverResets.cpp: the equaliser resets ---
    // Output n's 31 bands flat at their third-octave centres (not stamped);
    // while edits can be sent, its whole block queued, ending the resend when
    // n is the last output of the link mode. The caller holds g_csLink.
    void ResetChannelEq(int output);
    // Every output of g_nCurChannel's group reset and resent, the group
    // silenced around it, under the link lock; then the graph redrawn.
    void ResetGroupEq();
    void ResetGroupEqAfterModeChange();
    // The equaliser panel shows the model again (once it exists).
    void RefreshPanelFromModel();
    // Button 2228: asks, then ResetGroupEqAfterModeChange.
    void OnResetEqButton();
    // Button 2331: asks, then resets the selected output and, with joint
    // tuning on, its joint partner, under the link lock.
    void OnResetAllEq();

    // --- VelmarViewCrossoverSelectors.cpp: the general settings' lists ---
    // WM_COMBOBTN_SELCHANGE (list id, index): reads the list's combo button.
    LRESULT OnComboSelChange(WPARAM listId, LPARAM);
    void OnPowerOnDelayChanged(); // 5351, 5518

private:
    static std::vector<MessageEntry> CrossoverMessages(); // VelmarViewCrossover.cpp
    // The spins of the hidden band editor (n 0..9).
    CNumSpin& BandFreqSpin(int n) { return m_spinBand[n]; }
    CNumSpin& BandQSpin(int n) { return m_spinBand[10 + n]; }
    CNumSpin& BandGainSpin(int n) { return m_spinBand[20 + n]; }
    // Band n (0..30) of the selected output; null outside.
    class CFilter* SelectedBand(int n);
    // The remembered crossover of the panel (RefreshCrossoverPanel).
    class CKTV_OutData* m_pXoverOutput = nullptr;
    class CFilter* m_pXoverHpf = nullptr;
    class CFilter* m_pXoverLpf = nullptr;
    int m_nHpfFamily = 0, m_nHpfSlope = 0, m_nHpfFreq = 20;
    int m_nLpfFamily = 0, m_nLpfSlope = 0, m_nLpfFreq = 20000;
    // ==== end of crossover ====

    // ==== Speaker roles, channel buttons, curve and mix toggles (VelmarViewRoles*.cpp) ====
    //   VelmarViewRoles.cpp         select and CH buttons, curve and mix toggles
    //   VelmarViewRolesMenu.cpp     the role menu and its commands
    //   VelmarViewRolesPresets.cpp  role presets and crossover modes
public:
    // FindOutputForRole's answer when no output plays the role.
    static constexpr int kNoOutput = -1;
    // Select button 6703 + n: output n (0..9) becomes the selected one unless
    // it is already (button 6704 selects output 1 again all the same).
    void OnOutputButton(int n);
    // Curve toggle 2103 + n: flips output n's overlay on the graph, its
    // button's check and redraws; nothing for the selected output or n > 9.
    void ToggleCurve(int n);
    // CH button 2700 + k: selects the output playing the first role of the
    // button's place (2707 selects output 5); nothing when none plays it.
    void OnChButton(int k);
    // The output (0..9) playing `role` or, for the places of several roles
    // (1, 3, 7, 9, 14, 17), one of its family: a family's first output, a
    // plain role's last; kNoOutput when none does.
    int FindOutputForRole(int role) const;
    // Output `output` (0..9) takes role `code`'s crossover and mix: its
    // low-pass and high-pass frequencies (stamped) and its twelve level bytes
    // (both level groups stamped). A code above 24 changes no filter and
    // zeroes the levels.
    void ApplySpeakerRolePreset(int code, int output);
    // Role button 3400 + n (outputs 0..9): selects output n and shows the
    // role menu (popup 1 of menu 455) at the button's lower left corner.
    void OnRoleButton(int n);
    // Prepares the role menu for output n: each role of outputs 0..7 checked
    // and greyed, with the roles that conflict with another output's greyed.
    void UpdateOutputRoleMenu(CMenu* popup, int n) const;
    // Role command ID_ROLE_NONE + code: the selected output plays role code,
    // the role table is sent, the role's preset loaded and every control
    // refreshed.
    void OnRoleCommand(int code);
    // Crossover mode 0..6 sets the roles of outputs 0..11 (another mode
    // leaves them); then the table is sent, every output's role preset loaded
    // and every control refreshed.
    void ApplyCrossoverMode(int mode);
    // Mix toggle 7001 + index (row 12 r + column c, rows 0..9): flips level
    // byte c of output r between 0 and 100 and stamps its level group.
    void OnMixGridToggle(int index);

private:
    static std::vector<MessageEntry> RoleMessages(); // VelmarViewRoles.cpp
    // ==== end of roles ====

    // ==== Delays, mode files and channel links (VelmarViewDelays*.cpp, VelmarViewLinks*.cpp) ====
public:
    // --- VelmarViewDelays.cpp: the outputs' delays and the listening positions' delays ---
    // A delay of `steps` (1/48 ms) as text in g_nDelayUnit (0 ms, 1 cm, 2
    // inch) and the language; another unit gives an empty text.
    std::string FormatDelay(int steps) const;
    // Slot delay edit 2580 + slot or spin 2610 + slot: the output playing the
    // slot's role takes the spin's delay and becomes the selected output.
    void OnSlotDelay(int slot);
    // Output `output` (0..9) takes `steps` (0..960; others are refused): the
    // delay spin of its role's place shows it, and the output stores and
    // stamps it unless it holds that delay already. Never copied to the link group.
    void SetOutputDelay(int steps, int output);
    void OnOutputDelayEdit(int n); // 2384 + n, 8646 + n (hidden)
    // WM_XPBUTTON_REPEAT from position buttons Up 8914 + k / Down 8920 + k.
    LRESULT OnXpButtonRepeat(WPARAM id, LPARAM count);
    // Delay k of the current listening position one step up (down), 1, 20 or
    // 30 by the button's repeat count (up to 10, 11..20, above), within
    // 0..960; its label shows it. Stamps and sends nothing.
    void StepPositionDelayUp(int k);
    void StepPositionDelayDown(int k);
    void OnPositionUpClick(int k); // 8914 + k
    void OnPositionDownClick(int k); // 8920 + k
    // The current listening position's six delays into labels 8960..8965.
    void ShowPositionDelays();

    // --- VelmarViewDelaysModeFiles.cpp: mode files and the delay manager ---
    // Asks for a mode file and loads it (the position and its six delays);
    // then sends the setup item (64) and shows the position's delays.
    void LoadModeFile(); // 2070
    // Asks for a name (".klac" appended unless the name contains it) and
    // saves the current position there, asking before replacing a file.
    void SaveModeFile(); // 2071
    void CallLoadModeFile();
    void CallSaveModeFile();
    void OnDelayManager(); // 2246: the delay manager, modal

    // --- VelmarViewLinks.cpp: link groups ---
    // Output n joins group g: it takes a whole copy of every other member in
    // index order (so the highest-numbered one wins). Nothing when n is in g
    // already. The caller holds g_csLink.
    void AssignLinkGroup(int group, int output);
    // Target takes source's equaliser, crossovers, gain and mute (no stamp);
    // while the view can send, its whole block is queued (the caller holds
    // g_csLink), marked to end the resend when it is its link mode's last.
    void CopyChannel(int source, int target);
    // The output's polarity button, level spin and slider from the model.
    void RefreshStrip(int output);
    // After a link change: every strip, the crossover controls and the equaliser
    // panel show what the model holds.
    void ShowLinkedOutputs();
    // g_JointPairs from the role table of outputs 0..9; the active pairs' count.
    int BuildRolePairs();
    void OnJointTuning(); // 2247
    void OnLink34(); // 2248
    void OnLink56(); // 2249
    void OnLinkAll(); // 2250
    void OnLinkFrontPair(); // 2382
    void OnLinkRearPair(); // 2383
    void OnGroupCombo(int n); // 8600 + n, selection change

private:
    static std::vector<MessageEntry> DelayMessages(); // VelmarViewDelays.cpp
    static std::vector<MessageEntry> ModeFileMessages(); // VelmarViewDelaysModeFiles.cpp
    static std::vector<MessageEntry> LinkGroupMessages(); // VelmarViewLinks.cpp
    // Steps delay k of the current position by the signed step, within 0..960.
    void StepPositionDelay(int k, int step);
    // The dialog of a pair link (type 0 joint, 1 rear, 2 sub); -1 when
    // cancelled, else the direction chosen.
    int AskPairDirection(int type);
    // Link34 / Link56: the pair (first, second) on its button.
    void TogglePairLink(CXPButton& button, int type, int first, int second, bool silence);
    // The front and rear pair buttons: the pair linked without a dialog.
    void ToggleFixedPair(CBitButton& button, int first, int second);
    // Both outputs their own groups; the select button of the pair's output
    // that is not selected unchecked (both when neither is).
    void UnlinkPair(int first, int second);

public:
    // ==== end of delays and links ====

    // ==== Language, view mode, menus and the windows they open (VelmarViewLanguage*.cpp, VelmarViewMenus*.cpp) ====
public:
    // --- VelmarViewLanguage.cpp ---
    // The surface in the language of g_bChineseUI: g_bChineseMsg follows it,
    // the language's images, the word lists refilled keeping their
    // selections, the numeric edits and the position label re-formatted, the
    // input source shown again, the whole view repainted.
    void ApplyLanguage();
    void OnLanguageButton(); // 8800 (hidden): the other language
    void OnToggleLanguage(); // 32774: the other language
    // Lays the surface out for g_nViewMode (1 or 2): the main window's title,
    // the file names (mode 1), the mode's filter set-up (only at the first
    // application, so a later one stamps and sends no band kind), the selected
    // output shown again and the graph redrawn. Other modes change nothing.
    void ApplyViewMode();
    // WM_SETTINGCHANGE: a change of the work area (SPI_SETWORKAREA) or an
    // unspecified one (0) lays the surface out again and updates the main window.
    LRESULT OnSettingChange(WPARAM flags, LPARAM section);

    // --- VelmarViewMenus.cpp ---
    void OnShowMenu(); // 2065: the surface's menu below the button
    void OnShowPresetMenu(); // 3415: the preset menu
    void OnAbout(); // 32776: the about window
    void OnHelpDlg(); // 8804 (hidden): the help window, then on IDOK the firmware update (32777)
    // The level grid (3418 at output button 1's left edge, 200 pixels from the
    // top of the screen; 8806 below that button); nothing while one is open.
    void ShowLimiterDlg();
    void ShowLimiterDlgAtButton();
    LRESULT OnLimiterDlgClosed(WPARAM, LPARAM); // WM_LIMITERDLG_CLOSED
    void ShowSourceChangeDlg(); // 8805 (hidden): the quick presets below the button
    LRESULT OnSourceChangeDlgClosed(WPARAM, LPARAM); // WM_SOURCECHANGEDLG_CLOSED
    void OnProgram(); // 8801 (hidden): the scene manager
    void OnSystem(); // 8802 (hidden): the limiter settings
    void OnReport(); // 8803 (hidden): the parameter report
    void OnSelectModel(); // 32775: the model selection
    // 3417: the mix switch (system block byte 6) flips; the general settings are sent.
    void OnMixToggle();
    void OnChLabel() { } // 8964 (hidden static): nothing to do
    // Variant 1: the Link56 button shown, outputs 5 and 6 named subwoofers,
    // output 4's crossover 20..500 Hz; variant 0: the button hidden and its
    // link undone, centre and subwoofer, 256..2000 Hz.
    void ApplyModelVariant(int variant);
    // WM_MODEL_VARIANT_CHANGED: m_nModelVariant from g_wModelVariant and the
    // surface to match; the crossover stays.
    LRESULT OnModelVariantChanged(WPARAM, LPARAM);
    // While synchronised, under one hold of g_csLink: the queue emptied, the
    // factory reset (system item 137), every pending stamp and request
    // cleared, and the start's reads; true. Otherwise nothing and false.
    bool QueueFactoryReset();
    // The factory of the windows the commands open (the default one from construction).
    void SetWindowFactory(std::unique_ptr<IViewWindowFactory> factory);
    // The open level grid and quick-preset window, or null.
    CWnd* LevelGrid() const { return m_pLimiterDlg.get(); }
    // The open level grid shows the outputs' level bytes again.
    void RefreshLevelGrid();
    CWnd* QuickPresets() const { return m_pSourceChangeDlg.get(); }

private:
    static std::vector<MessageEntry> LanguageMessages(); // VelmarViewLanguage.cpp
    static std::vector<MessageEntry> MenuMessages(); // VelmarViewMenus.cpp
    // Tracks popup `popup` of the language's menu at (x, y) (screen), the view as owner.
    void TrackSurfaceMenu(UINT chineseMenu, int chinesePopup, int englishPopup, int x, int y);
    // Places and shows a modeless window made by the factory; keeps it.
    void ShowModeless(ModelessWindow made, std::unique_ptr<CWnd>& keep, HWND& handle, int x, int y);
    // Destroys a kept modeless window unless it is gone already; frees it.
    static void CloseModeless(std::unique_ptr<CWnd>& keep, HWND& handle);
    // Output select buttons 6707 and 6708 in the variant's images.
    void SetVariantImages(int variant);
    // Link56 checked: outputs 4 and 5 their own groups again, the button
    // unchecked, their select buttons unchecked but the edited output's.
    void UndoVariantPairLink();
    std::unique_ptr<IViewWindowFactory> m_windowFactory = std::make_unique<DefaultViewWindowFactory>();
    std::unique_ptr<CWnd> m_pLimiterDlg;
    HWND m_hLimiterDlg = nullptr;
    std::unique_ptr<CWnd> m_pSourceChangeDlg;
    HWND m_hSourceChangeDlg = nullptr;
    bool m_bModeFiltersSet = false; // the view mode's filter set-up has run
    // ==== end of language and menus ====

    // ==== Parameter files and the preset dialogs' members (VelmarViewPresets*.cpp) ====
    // VelmarViewPresets.cpp        what the preset dialogs ask of the view
    // VelmarViewPresetFiles.cpp    the preset and all-presets files of the surface
    // VelmarViewPresetDialogs.cpp  the preset menu's recall and store windows
public:
    // --- VelmarViewPresets.cpp: the preset dialogs' members ---
    // The link to a processor is open.
    bool IsConnected() const;
    // DownloadPreset (int source, int fromStore): with the batches above.
    void RequestPresetReadback(int source) { RequestPresetReadback(source, 0); }
    // Caller holds g_csLink.
    void QueuePacket(std::unique_ptr<CSendData> frame);
    // The number the next item of a numbered batch gets (0 without a link).
    int GetBatchSequence() const;
    void SetBatchSequence(int next);
    // Both bars to 0..count, g_bBatchBusy, the progress window over the open modal dialog.
    void ShowBatchProgress(int count) { ShowBatchProgress(1, count); }
    CVelmarDoc& GetVelmarDoc();

    // --- VelmarViewPresetFiles.cpp: each returns 1 on success, 0 when cancelled or failed ---
    // The current parameters to a preset file (".dsps" added when the path
    // holds none), asking before replacing it; the caption shows its title.
    int SavePresetFile();
    // A preset file into the model, sent as the live settings, the caption
    // and every control refreshed. A refused file changes nothing.
    int LoadPresetFile();
    // The all-presets file's path (".sxba" added when the path holds none)
    // into g_strPresetFilePath and its title into g_strPresetFileTitle,
    // asking before a file would be replaced; nothing is written yet.
    int AskAllPresetsPath();
    // The all-presets file to g_strPresetFilePath; the caption shows g_strPresetFileTitle.
    int WriteAllPresetsFile();
    // An all-presets file into the images and the model, sent whole
    // (DownloadAll), every control refreshed, the caption its title.
    int LoadAllPresetsFile();
    int CallSavePresetFile() { return SavePresetFile(); }
    int CallLoadPresetFile() { return LoadPresetFile(); }
    int CallAskAllPresetsPath() { return AskAllPresetsPath(); }
    int CallLoadAllPresetsFile() { return LoadAllPresetsFile(); }
    // No link: the failure report and 0. Otherwise the path is asked (0 when
    // declined, nothing queued) and the six presets' 66 reads are queued; the
    // file is written when the last reply has arrived (OnAllPresetsRead).
    int ReadAllPresetsToFile();

    // --- VelmarViewPresetDialogs.cpp: the preset menu's windows, each made for its run ---
    void OnPresetOpen(); // 32771, 32827
    void OnPresetSave(); // 32772, 32826
    // The write batches on their way (DownloadAll, DownloadPreset): one more
    // queued, a preset store among them.
    void NoteWriteBatch(bool presetStore);
    // WM_LINK_BATCH_DONE of a write batch: the oldest one on its way is done.
    void NoteWriteBatchDone();
    // While no link is up: the batches on their way are dropped, and a preset
    // store among them is reported unfinished (posted, once).
    void NoteLinkEnded();
    LRESULT OnPresetStoreUnfinished(WPARAM, LPARAM); // WM_PRESET_STORE_UNFINISHED

private:
    static std::vector<MessageEntry> PresetMessages(); // VelmarViewPresetDialogs.cpp
    // The file dialog's path with ext appended when the path does not hold
    // it; after the question when that file exists. Empty when declined.
    std::string AskSavePath(
        const std::string& initial, const std::string& defaultExt, const std::string& filter, const std::string& ext);
    // ==== end of parameter files ====

    // ==== Firmware update and the serial link on the view (VelmarViewUpgrade*.cpp, VelmarViewSerial*.cpp) ====
public:
    // --- VelmarViewUpgrade.cpp ---
    // The firmware update next to the USB link (after CreateUsbLink); its
    // folder and the stored history (the initial update).
    void CreateUpgradeTransfer();
    void LoadFirmwareHistory();
    // The update; only while the view has its USB link (after the initial update).
    CUpgradeTransfer& FirmwareUpgrade();
    void OnFirmwareUpdate(); // ID_FIRMWARE_UPDATE: the firmware-update window, modal
    LRESULT OnUpgradeDone(WPARAM, LPARAM); // WM_LINK_UPGRADE_DONE
    // IUpgradeHost
    void ShowMessageBox(const std::string& text) override;
    void SetTransferBarRange(int lower, int upper) override;
    void CloseTransportLink() override;
    int ConnectTransportForUpgrade(bool reuse) override;
    void LinkStateChanged() override { SyncLinkState(); }

    // --- VelmarViewSerial.cpp ---
    // The serial link on the port named portName ("/dev/" followed by it);
    // 1 when open with its thread running.
    int OpenComLink(const std::string& portName);
    // Stops the port thread (no g_csLink held) and closes the serial link's display state. 1.
    int CloseComLink();
    CSerialLink* SerialLink() const { return m_serialLink.get(); }
    // ISerialLinkView
    void SetConnected(bool connected) override;
    void SetTransferText(const std::string& text) override;
    void Redraw() override;
    void ShowMessageBox(const std::string& text, const std::string& caption, bool stop) override;

private:
    static std::vector<MessageEntry> UpgradeMessages(); // VelmarViewUpgrade.cpp
    // Before the USB link goes: the worker stopped, the update and the serial link released.
    void ReleaseUpgradeAndSerial();
    void CreateSerialLink();
    std::unique_ptr<CUpgradeTransfer> m_upgrade;
    std::unique_ptr<CSerialLink> m_serialLink;
    // ==== end of firmware and serial ====

    // ==== Network link, older link thread, timer service (VelmarViewNetwork*.cpp) ====
public:
    // --- VelmarViewNetwork.cpp: the network link (CTcpLink) ---
    // Connects to g_strDeviceIp : g_nDevicePort and queues the identity read;
    // 1, or 0 with the failure shown. Starts no worker.
    int OpenTcpLink();
    // Closes the connection and resets the view's link display; 1.
    int CloseTcpLink();
    // Closes, pauses, connects again; 1 when connected.
    int ReconnectTcp();
    LRESULT OnTcpError(WPARAM, LPARAM); // WM_LINK_TCP_ERROR
    LRESULT OnTcpData(WPARAM, LPARAM count); // WM_LINK_TCP_DATA
    // The network branch of ConnectCurrentLink: OpenTcpLink, then StartLink.
    void ConnectTcpLink();
    // The network branch of the firmware update's connect step.
    int ConnectTcpForUpgrade(BOOL reuse);
    // The network link's failure text while the link type is the network.
    void ReportTcpLinkFailure();
    // The network link (made on first use; null before the initial update).
    CTcpLink* TcpLink();

    // --- VelmarViewNetworkService.cpp: the older link thread and the timer service ---
    // Starts the older link thread (nothing in the program does) or stops it.
    void StartOlderLinkThread();
    void StopOlderLinkThread();
    COlderLinkThread* OlderLinkThread() const { return m_olderLink.get(); }
    // The timer service of timer 1 (nothing in the program starts the timer).
    void UsbTick();
    void TcpTick();
    int ServiceUsbTick();
    BOOL IsHeadNoReplyPop();
    // The service (made on first use; null before the initial update).
    CLinkTimerService* TimerService();

protected:
    void OnTimer(UINT_PTR id) override;

private:
    class NetworkViewAdapter;
    static std::vector<MessageEntry> NetworkMessages(); // VelmarViewNetwork.cpp
    bool EnsureNetworkLink();
    std::shared_ptr<NetworkViewAdapter> m_networkView;
    std::unique_ptr<CTcpLink> m_tcpLink;
    std::unique_ptr<COlderLinkThread> m_olderLink;
    std::unique_ptr<CLinkTimerService> m_timerService;
    // ==== end of network link ====
};
