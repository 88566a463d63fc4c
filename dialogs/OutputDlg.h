#pragma once
// COutputDlg: the output equaliser panel (template 136), a child of the
// surface's tab frame 1368 that edits the 31 bands of the selected output
// (g_nCurChannel) and, below the visible band columns, its crossover, output
// gain and limiter. Every band edit goes into the output at once, is copied
// to the same band of every other output of its link group (g_nLinkGroup)
// and redraws the surface's response graph.
//
// The surface creates it once (Create with the tab frame as parent), calls
// InitControls and ApplyLanguage, and on every output selection SetHost,
// SetData, UpdateFromModel and Show. Until the first UpdateFromModel no
// handler changes anything. The resets go through the IMainViewForDialogs
// given with SetDialogView (none: the mode switch stores the mode only).
//
// The files: OutputDlg.cpp (set-up, language, painting, keys, message map),
// OutputDlgBands.cpp (refresh, band handlers and their group copies),
// OutputDlgCrossover.cpp (crossover, output gain, limiter),
// OutputDlgModes.cpp (All ByPass, the PEQ/GEQ switch, the reset).
//
// User-interface thread only.

#include <array>

#include "controls/BitmapSlider.h"
#include "controls/ButtonRadio.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "res/OutputPanelTemplate.h"

class CFilter;
class CKTV_Data;
class CKTV_OutData;
class IMainViewForDialogs;
class IOutputPanelHost;

class COutputDlg : public CDialog
{
public:
    static constexpr int kBands = res::panel::kBands;
    // Which edit of a band is highlighted.
    enum EditRow { kFreqRow = 0, kQRow = 1, kGainRow = 2 };

    explicit COutputDlg(CWnd* parent = nullptr);
    ~COutputDlg() override;

    // Not owned; set by the surface each time it shows an output.
    void SetHost(IOutputPanelHost* host) { m_pHost = host; }
    void SetData(CKTV_Data* data) { m_pData = data; }
    void SetDialogView(IMainViewForDialogs* view) { m_pDialogView = view; }
    CKTV_OutData* Output() const { return m_pOutput; }

    // ---- called by the surface ----
    // Ranges, kinds, skins, fonts and lists of every control (once, after Create).
    void InitControls();
    // The language's button skins and family lists (selections kept); the
    // background follows at the next paint.
    void ApplyLanguage();
    // Output g_nCurChannel of the data into every control: All ByPass and the
    // mode indicators, the bands, the crossover, output gain and limiter
    // (loaded without notifying, so nothing is stamped). No output there
    // (no data, or a channel outside 0..9): nothing.
    void UpdateFromModel();
    virtual void Show(int showCommand);
    // The view mode changed: nothing to do on the panel.
    void OnViewModeChanged(int mode);
    // Band 0..30 was dragged on the graph: its column reloads and its
    // frequency, Q and gain (not its bypass) go to the group. Other values: nothing.
    void SyncBand(int band);
    // The surface's All ByPass button: the toggle.
    void CallAllBypass();

    // ---- band handlers (n = 0..30; other n do nothing) ----
    void OnBandFreqChanged(int n);
    void OnBandQChanged(int n);
    void OnBandGainChanged(int n);
    void OnBandSliderChanged(int n);
    void OnBandBypassClicked(int n);
    // The bypass forwarder that nothing reaches: band's bypass button.
    void OnBypassForwarder(int band);

    // ---- crossover, output gain, limiter ----
    void OnHpfFamilyChanged();
    void OnHpfSlopeChanged();
    void OnHpfFreqChanged();
    void OnLpfFamilyChanged();
    void OnLpfSlopeChanged();
    void OnLpfFreqChanged();
    void OnOutputGainChanged();
    void OnLimitThresholdChanged();
    void OnLimitAttackChanged();
    void OnLimitReleaseChanged();

    // ---- modes ----
    // All ByPass: toggles the current output's forced-off bands against the
    // surface's button 2388 and resends the link group under g_csLink.
    void OnAllBypass();
    // The PEQ/GEQ switch: asks, and only after OK stores the mode, shows it,
    // copies it to the group and resets the group's equaliser.
    void OnEqModeSwitch();
    // The EQ reset: asks, and after OK resets the group's equaliser.
    void OnResetEq();
    // Stamps the gain group of all ten outputs pending (while synchronised).
    void StampAllGainGroups();

    BOOL GetAllBypassed() const { return m_bAllBypassed; }
    BOOL GetGraphicMode() const { return m_bGraphicMode; }

    BOOL PreTranslateMessage(MSG* msg) override;

    // Slope list entry k stands for slope code k + 1 (12 to 48 dB/oct).
    static constexpr int kSlopeEntries = 7;
    static int SlopeOfEntry(int entry) { return entry + 1; }
    // The entry of a slope code; -1 (no selection) for 6 dB/oct, off and others.
    static int EntryOfSlope(int slope) { return slope >= 1 && slope <= kSlopeEntries ? slope - 1 : -1; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    const MessageMap* GetMessageMap() const override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    // OutputDlg.cpp
    LRESULT OnSliderMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSkinButtonRepeat(WPARAM wParam, LPARAM lParam);
    LRESULT OnXPButtonRepeat(WPARAM wParam, LPARAM lParam);
    void OnAllBypassButton();
    void OnAllBypassCheck();
    void InitBandColumns();
    void InitSideControls();
    // Enter in a band edit: the focus to the next edit of the order
    // frequency, Q, gain, with wrap-around. True when the key was taken.
    bool FocusNextBandEdit(const CWnd* focus);
    bool ActivateNeighbourSlider(const CWnd* focus, int step);

    // OutputDlgBands.cpp
    CFilter* Band(int n) const;
    void ShowBandBypass(BOOL bypassed, int n);
    void UpdateAllBypassIndicators();
    void EnableFreqQEdits(BOOL graphic);
    void HighlightBandLabel(int n, BOOL on);
    void HighlightBandEdit(int n, int row, BOOL on);
    // The handlers' common end: graph redrawn with n, label n and one edit highlighted.
    void FinishBandEdit(int n, int row);
    // The gain handlers' part from the filter's setter on.
    void ApplyBandGain(int n, int g);
    void LoadBand(int n);
    // Band n of every other output of the current output's group.
    template <class Apply> void ForEachGroupBand(int n, Apply apply);
    void CopyBandFreqToGroup(int n);
    void CopyBandQToGroup(int n);
    void CopyBandGainToGroup(int n);
    void CopyBandBypassToGroup(int n, BOOL bypassed);
    void CopyBandToGroup(int n);

    // OutputDlgCrossover.cpp
    void LoadCrossover();
    // The high-pass (highPass set) or low-pass filter of every other output
    // of the group, 0..9; none while output 5 is current.
    template <class Apply> void ForEachGroupCrossover(bool highPass, Apply apply);
    void CopyHpfFamilyToGroup();
    void CopyHpfSlopeToGroup();
    void CopyHpfFreqToGroup();
    void CopyLpfFamilyToGroup();
    void CopyLpfSlopeToGroup();
    void CopyLpfFreqToGroup();

    // OutputDlgModes.cpp
    void CopyAllBypassToGroup();
    void FillFamilyList(CComboBox& list);

    CWnd* Item(UINT id) const { return GetDlgItem(static_cast<int>(id)); }
    void RedrawGraph(int item);

    IOutputPanelHost* m_pHost = nullptr;
    IMainViewForDialogs* m_pDialogView = nullptr;
    CKTV_Data* m_pData = nullptr;
    CKTV_OutData* m_pOutput = nullptr;
    int m_nLastFreq = 0, m_nLastQ = 0, m_nLastGain = 0;
    int m_nLastFamily = 0, m_nLastSlope = 0, m_nLastCrossoverFreq = 0;
    BOOL m_bAllBypassed = FALSE;
    BOOL m_bGraphicMode = FALSE;
    BOOL m_bBypassRequest = FALSE;
    CFontStatic* m_pHighlightLabel = nullptr;
    CNumEdit* m_pHighlightEdit = nullptr;
    CBitmap m_bmBackgroundChinese, m_bmBackgroundEnglish;
    CFont m_editFont; // the band edits': five digits fit their column

    std::array<CFontStatic, kBands> m_labels;
    std::array<CNumEdit, kBands> m_freqEdits, m_qEdits, m_gainEdits;
    std::array<CNumSpin, kBands> m_freqSpins, m_qSpins, m_gainSpins;
    std::array<CBitmapSlider, kBands> m_sliders;
    std::array<CXPButton, kBands> m_bypassButtons;

    CComboBox m_hpfFamily, m_lpfFamily, m_hpfSlope, m_lpfSlope, m_release;
    CNumEdit m_hpfFreqEdit, m_lpfFreqEdit, m_thresholdEdit, m_attackEdit, m_gainEdit;
    CNumSpin m_hpfFreqSpin, m_lpfFreqSpin, m_thresholdSpin, m_attackSpin, m_gainSpin;
    CButtonRadio m_allBypassCheck;
    CXPButton m_allBypassButton, m_modeButton, m_resetButton;
};
