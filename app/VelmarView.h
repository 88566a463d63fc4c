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
#include "link/KTVCommand.h"
#include "link/LinkOwner.h"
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
class CUsbLink;
class CSendData;
class CVelmarDoc;
class IHidDeviceSource;
class IMainViewForDialogs;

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
    void RequestPresetReadback(int source, int unused);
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
    // The refresh after every change of the whole model. A model value outside
    // a control's range shows clamped to it; the model keeps its value.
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

    // ==== The output equaliser panel on the surface (VelmarViewPanel*.cpp) ====
public:
    // ==== end of panel ====

    // ==== Crossover, band editor, resets and selectors (VelmarViewCrossover*.cpp) ====
public:
    // ==== end of crossover ====

    // ==== Speaker roles, channel buttons, curve and mix toggles (VelmarViewRoles*.cpp) ====
public:
    // ==== end of roles ====

    // ==== Delays, mode files and channel links (VelmarViewDelays*.cpp, VelmarViewLinks*.cpp) ====
public:
    // ==== end of delays and links ====

    // ==== Language, view mode, menus and the windows they open (VelmarViewLanguage*.cpp, VelmarViewMenus*.cpp) ====
public:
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
    // The preset dialogs' view: this view as the dialogs see it (null while
    // the view does not present that interface).
    IMainViewForDialogs* PresetDialogView();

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

private:
    static std::vector<MessageEntry> PresetMessages(); // VelmarViewPresetDialogs.cpp
    // The file dialog's path with ext appended when the path does not hold
    // it; after the question when that file exists. Empty when declined.
    std::string AskSavePath(
        const std::string& initial, const std::string& defaultExt, const std::string& filter, const std::string& ext);
    // ==== end of parameter files ====

    // ==== Firmware update and the serial link on the view (VelmarViewUpgrade*.cpp, VelmarViewSerial*.cpp) ====
public:
    // ==== end of firmware and serial ====

    // ==== Network link, older link thread, timer service (VelmarViewNetwork*.cpp) ====
public:
    // ==== end of network link ====
};
