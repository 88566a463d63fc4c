// The panel's set-up, language, painting, keys and message map.

#include "dialogs/OutputDlg.h"
#include "controls/SharedDrawing.h"

#include "dialogs/OutputPanelHost.h"
#include "image/SharedGlobals.h"
#include "platform/ui/WindowDC.h"
#include "res/MessageIds.h"

namespace panel = res::panel;

namespace
{

// The band labels' normal look. OutputDlgBands.cpp repeats these values to restore a label after
// its highlight, so both copies must change together, or a restored label will differ from one set
// up here.
constexpr COLORREF kLabelColour = RGB(200, 200, 200);
constexpr int kLabelHeight = 15;
constexpr DWORD kNormalWeight = 1;
constexpr int kGainTextLimit = 6;
// These are passed to CreateStretched in InitBandColumns as the base height and the percentage of
// the band edits' font.
constexpr int kEditFontHeight = 11;
constexpr int kEditFontPercent = 72;

// Entry k of both slope lists stands for slope code k + 1: entry 2, "24dB/Oct", is code 3. The
// array is sized by kSlopeEntries, so adding a text without raising that count does not compile.
constexpr const char* kSlopeTexts[COutputDlg::kSlopeEntries]
    = { "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct", "42dB/Oct", "48dB/Oct" };
// These are the limiter release list's texts in list order. The array's own length sets how many
// entries InitSideControls adds.
constexpr const char* kReleaseEntries[] = { "Atk × 2", "Atk × 4", "Atk × 6", "Atk × 8", "Atk × 16", "Atk × 32" };

// A linear search by pointer identity that returns the slot of w, or -1 when w is absent. N is the
// array's size, 3 * kBands for FocusNextBandEdit's order.
template <std::size_t N> int IndexOf(const std::array<CWnd*, N>& windows, const CWnd* w)
{
    for (std::size_t i = 0; i < N; ++i)
        if (windows[i] == w)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// This only binds the panel template. No controls exist until the window is created, so set-up
// waits for OnInitDialog and InitControls.
COutputDlg::COutputDlg(CWnd* parent)
    : CDialog(panel::kTemplate, parent)
{
}

// The window is destroyed in the body, before the member controls' destructors run.
COutputDlg::~COutputDlg()
{
    DestroyWindow();
}

const MessageMap* COutputDlg::GetMessageMap() const
{
    // last is the offset of the final band, so each range covers kBands consecutive ids from its
    // row's first id. Each row's resource ids must therefore be contiguous.
    constexpr UINT last = kBands - 1;
    // The map is built once, on the first call, and chained to CDialog's map. Each field's edit
    // and spin share one handler, so a typed value and a spin click take the same path. Both
    // slider messages share one handler, which finds the band from wParam.
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommandRange(panel::kFirstFreqEdit, panel::kFirstFreqEdit + last, &COutputDlg::OnBandFreqChanged),
            MapCommandRange(panel::kFirstFreqSpin, panel::kFirstFreqSpin + last, &COutputDlg::OnBandFreqChanged),
            MapCommandRange(panel::kFirstQEdit, panel::kFirstQEdit + last, &COutputDlg::OnBandQChanged),
            MapCommandRange(panel::kFirstQSpin, panel::kFirstQSpin + last, &COutputDlg::OnBandQChanged),
            MapCommandRange(panel::kFirstGainEdit, panel::kFirstGainEdit + last, &COutputDlg::OnBandGainChanged),
            MapCommandRange(panel::kFirstGainSpin, panel::kFirstGainSpin + last, &COutputDlg::OnBandGainChanged),
            MapCommandRange(panel::kFirstBypass, panel::kFirstBypass + last, &COutputDlg::OnBandBypassClicked),
            MapMessage(WM_SLIDER_MOVING, &COutputDlg::OnSliderMessage),
            MapMessage(WM_SLIDER_MOVED, &COutputDlg::OnSliderMessage),
            MapNotification(panel::kHpfFamily, CBN_SELCHANGE, &COutputDlg::OnHpfFamilyChanged),
            MapNotification(panel::kHpfSlope, CBN_SELCHANGE, &COutputDlg::OnHpfSlopeChanged),
            MapCommand(panel::kHpfFreqEdit, &COutputDlg::OnHpfFreqChanged),
            MapCommand(panel::kHpfFreqSpin, &COutputDlg::OnHpfFreqChanged),
            MapNotification(panel::kLpfFamily, CBN_SELCHANGE, &COutputDlg::OnLpfFamilyChanged),
            MapNotification(panel::kLpfSlope, CBN_SELCHANGE, &COutputDlg::OnLpfSlopeChanged),
            MapCommand(panel::kLpfFreqEdit, &COutputDlg::OnLpfFreqChanged),
            MapCommand(panel::kLpfFreqSpin, &COutputDlg::OnLpfFreqChanged),
            MapCommand(panel::kThresholdEdit, &COutputDlg::OnLimitThresholdChanged),
            MapCommand(panel::kThresholdSpin, &COutputDlg::OnLimitThresholdChanged),
            MapCommand(panel::kAttackEdit, &COutputDlg::OnLimitAttackChanged),
            MapCommand(panel::kAttackSpin, &COutputDlg::OnLimitAttackChanged),
            MapNotification(panel::kReleaseList, CBN_SELCHANGE, &COutputDlg::OnLimitReleaseChanged),
            MapCommand(panel::kGainEdit, &COutputDlg::OnOutputGainChanged),
            MapCommand(panel::kGainSpin, &COutputDlg::OnOutputGainChanged),
            MapNotification(panel::kAllBypassCheck, BN_CLICKED, &COutputDlg::OnAllBypassCheck),
            MapNotification(panel::kAllBypassButton, BN_CLICKED, &COutputDlg::OnAllBypassButton),
            MapMessage(WM_SKINBUTTON_REPEAT, &COutputDlg::OnSkinButtonRepeat),
            MapNotification(panel::kModeButton, BN_CLICKED, &COutputDlg::OnEqModeSwitch),
            MapMessage(WM_XPBUTTON_REPEAT, &COutputDlg::OnXPButtonRepeat),
            MapNotification(panel::kResetButton, BN_CLICKED, &COutputDlg::OnResetEq),
        });
    return &map;
}

void COutputDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Each band control is subclassed as the row's first id plus n. Array index n is therefore
    // band n, matching the ranges in GetMessageMap.
    for (int n = 0; n < kBands; ++n) {
        DDX_Control(dx, static_cast<int>(panel::kFirstLabel) + n, m_labels[n]);
        DDX_Control(dx, static_cast<int>(panel::kFirstFreqEdit) + n, m_freqEdits[n]);
        DDX_Control(dx, static_cast<int>(panel::kFirstFreqSpin) + n, m_freqSpins[n]);
        DDX_Control(dx, static_cast<int>(panel::kFirstQEdit) + n, m_qEdits[n]);
        DDX_Control(dx, static_cast<int>(panel::kFirstQSpin) + n, m_qSpins[n]);
        DDX_Control(dx, static_cast<int>(panel::kFirstGainEdit) + n, m_gainEdits[n]);
        DDX_Control(dx, static_cast<int>(panel::kFirstGainSpin) + n, m_gainSpins[n]);
        DDX_Control(dx, static_cast<int>(panel::kFirstSlider) + n, m_sliders[n]);
        DDX_Control(dx, static_cast<int>(panel::kFirstBypass) + n, m_bypassButtons[n]);
    }
    DDX_Control(dx, panel::kHpfFamily, m_hpfFamily);
    DDX_Control(dx, panel::kLpfFamily, m_lpfFamily);
    DDX_Control(dx, panel::kHpfSlope, m_hpfSlope);
    DDX_Control(dx, panel::kLpfSlope, m_lpfSlope);
    DDX_Control(dx, panel::kReleaseList, m_release);
    DDX_Control(dx, panel::kHpfFreqEdit, m_hpfFreqEdit);
    DDX_Control(dx, panel::kHpfFreqSpin, m_hpfFreqSpin);
    DDX_Control(dx, panel::kLpfFreqEdit, m_lpfFreqEdit);
    DDX_Control(dx, panel::kLpfFreqSpin, m_lpfFreqSpin);
    DDX_Control(dx, panel::kThresholdEdit, m_thresholdEdit);
    DDX_Control(dx, panel::kThresholdSpin, m_thresholdSpin);
    DDX_Control(dx, panel::kAttackEdit, m_attackEdit);
    DDX_Control(dx, panel::kAttackSpin, m_attackSpin);
    DDX_Control(dx, panel::kGainEdit, m_gainEdit);
    DDX_Control(dx, panel::kGainSpin, m_gainSpin);
    DDX_Control(dx, panel::kAllBypassCheck, m_allBypassCheck);
    DDX_Control(dx, panel::kAllBypassButton, m_allBypassButton);
    DDX_Control(dx, panel::kModeButton, m_modeButton);
    DDX_Control(dx, panel::kResetButton, m_resetButton);
}

BOOL COutputDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both language backgrounds are loaded up front, so OnPaint only has to pick one by
    // g_bChineseUI.
    m_bmBackgroundChinese.LoadBitmap(panel::kBackgroundChinese);
    m_bmBackgroundEnglish.LoadBitmap(panel::kBackgroundEnglish);
    // No highlight exists yet. The highlight helpers restore whatever these point at, so they must
    // start null.
    m_pHighlightLabel = nullptr;
    m_pHighlightEdit = nullptr;
    return TRUE;
}

void COutputDlg::InitControls()
{
    // This must run after the window is created, because every call works on controls subclassed
    // in DoDataExchange.
    InitBandColumns();
    InitSideControls();
}

void COutputDlg::InitBandColumns()
{
    // Five characters ("20000", "4.233") fit the 25-pixel fields only narrowed.
    CFont natural;
    natural.CreateFont(kEditFontHeight, 400, "Arial");
    // The old font is deleted first, so a repeated InitControls replaces it rather than creating
    // over it. natural serves only as the base of the stretched copy.
    m_editFont.DeleteObject();
    m_editFont.CreateStretched(natural, kEditFontPercent);
    for (int n = 0; n < kBands; ++n) {
        for (CNumEdit* edit : { &m_freqEdits[n], &m_qEdits[n], &m_gainEdits[n] })
            edit->SetFont(&m_editFont);
        // Labels are 1-based: band 0 reads "1".
        m_labels[n].SetFontStatic(std::to_string(n + 1), kLabelHeight, kLabelColour, kNormalWeight);
        m_freqEdits[n].SetKind(NEK_FREQ_UNIT, "");
        m_freqSpins[n].SetBuddy(&m_freqEdits[n]);
        m_freqSpins[n].SetRange(20, 20000);
        // Q is edited as an index, 0..295, not as a Q value. LoadBand clamps to the same range.
        m_qEdits[n].SetKind(NEK_Q_TABLE, "");
        m_qSpins[n].SetBuddy(&m_qEdits[n]);
        m_qSpins[n].SetRange(0, 295);
        CNumEdit& gain = m_gainEdits[n];
        gain.SetKind(NEK_GAIN, "");
        gain.SetStep(0.1);
        // The gain spin and slider share the index range 0..400, the same range LoadBand and
        // OnBandSliderChanged clamp to. OutputDlgBands.cpp treats index 200 as 0 dB.
        gain.SetOffset(20.0);
        m_gainSpins[n].SetBuddy(&gain);
        m_gainSpins[n].SetRange(0, 400);
        CBitmapSlider& slider = m_sliders[n];
        slider.SetBitmapChannel(panel::kChannel, panel::kChannelActive);
        slider.SetBitmapThumb(panel::kThumb, panel::kThumbActive, TRUE);
        slider.SetRange(0, 400, FALSE);
        slider.SetMargin(5, 5, 1, 1);
        // Edit and slider are made buddies of each other, so one index moves both.
        gain.SetBuddySlider(&slider);
        slider.SetBuddyEdit(&gain);
        // The checked set comes first and the unchecked set after it. Each set uses one hover
        // bitmap for both its second and third states.
        m_bypassButtons[n].SetBitmaps(panel::kBypassChecked, panel::kBypassCheckedHover, panel::kBypassCheckedHover,
            panel::kBypassNormal, panel::kBypassHover, panel::kBypassHover);
    }
}

void COutputDlg::InitSideControls()
{
    m_hpfFreqEdit.SetKind(NEK_FREQ_HZ, "");
    m_hpfFreqSpin.SetBuddy(&m_hpfFreqEdit);
    m_hpfFreqSpin.SetRange(20, 20000);
    m_lpfFreqEdit.SetKind(NEK_FREQ_HZ, "");
    m_lpfFreqSpin.SetBuddy(&m_lpfFreqEdit);
    m_lpfFreqSpin.SetRange(20, 20000);
    // The threshold uses index 0..360 with step 0.1 and offset 30.0. Unlike the band edits, the
    // output gain uses step 1.0 and a character limit.
    m_thresholdEdit.SetKind(NEK_LEVEL_DBU, "");
    m_thresholdEdit.SetStep(0.1);
    m_thresholdEdit.SetOffset(30.0);
    m_thresholdSpin.SetBuddy(&m_thresholdEdit);
    m_thresholdSpin.SetRange(0, 360);
    m_attackEdit.SetKind(NEK_TIME_MS, "");
    m_attackSpin.SetBuddy(&m_attackEdit);
    m_attackSpin.SetRange(0, 106);
    m_gainEdit.SetKind(NEK_GAIN_DB0, "");
    m_gainEdit.SetStep(1.0);
    m_gainEdit.SetOffset(60.0);
    m_gainEdit.LimitText(kGainTextLimit);
    m_gainSpin.SetBuddy(&m_gainEdit);
    m_gainSpin.SetRange(0, 60);
    // Both slope lists get the same texts in the same order, so one entry index means the same
    // slope code in either. Resetting first keeps a repeated call from duplicating entries.
    for (CComboBox* slopes : { &m_hpfSlope, &m_lpfSlope }) {
        slopes->ResetContent();
        for (const char* entry : kSlopeTexts)
            slopes->AddString(entry);
    }
    m_release.ResetContent();
    for (const char* entry : kReleaseEntries)
        m_release.AddString(entry);
    FillFamilyList(m_hpfFamily);
    FillFamilyList(m_lpfFamily);
}

void COutputDlg::FillFamilyList(CComboBox& list)
{
    static constexpr const char* kChinese[] = { "宁克", "贝塞尔", "巴特沃斯" };
    static constexpr const char* kEnglish[] = { "Link_Ril", "Bessel", "Butter_W" };
    // The selected position survives the rebuild. Both arrays list the families in the same order,
    // so index i names the same family in either language. With no selection (-1), none is
    // restored.
    const int selection = list.GetCurSel();
    list.ResetContent();
    // The conditional needs one type for both arrays. Giving them different lengths would not
    // compile, so the two languages must keep the same number of entries.
    const auto& entries = g_bChineseUI ? kChinese : kEnglish;
    for (const char* entry : entries)
        list.AddString(entry);
    if (selection >= 0)
        list.SetCurSel(selection);
}

void COutputDlg::ApplyLanguage()
{
    const bool chinese = g_bChineseUI != 0;
    const UINT reset = chinese ? panel::kResetChinese : panel::kResetEnglish;
    // Every skin pairs id, for the plain states, with id + 1, for the hover states, so each
    // language's resources must keep that pairing.
    m_resetButton.SetBitmaps(reset, reset + 1, reset + 1, reset, reset + 1, reset + 1);
    const UINT graphic = chinese ? panel::kModeGraphicChinese : panel::kModeGraphicEnglish;
    const UINT parametric = chinese ? panel::kModeChinese : panel::kModeEnglish;
    // The checked image is the graphic-mode one, matching UpdateFromModel's
    // SetCheck(m_bGraphicMode).
    m_modeButton.SetBitmaps(graphic, graphic + 1, graphic + 1, parametric, parametric + 1, parametric + 1);
    const UINT on = chinese ? panel::kAllBypassCheckedChinese : panel::kAllBypassCheckedEnglish;
    const UINT off = chinese ? panel::kAllBypassChinese : panel::kAllBypassEnglish;
    m_allBypassButton.SetBitmaps(on, on + 1, on + 1, off, off + 1, off + 1);
    FillFamilyList(m_lpfFamily);
    FillFamilyList(m_hpfFamily);
    // This repaints the background, which OnPaint picks by language at paint time.
    Invalidate();
}

void COutputDlg::Show(int showCommand)
{
    ShowWindow(showCommand);
}

void COutputDlg::OnViewModeChanged(int) { }

void COutputDlg::CallAllBypass()
{
    OnAllBypass();
}

void COutputDlg::RedrawGraph(int item)
{
    // Without a host, no redraw happens. Callers pass a band index, or -1 from CopyBandToGroup.
    if (m_pHost != nullptr)
        m_pHost->RedrawGraph(item);
}

// ---------------------------------------------------------------- messages

LRESULT COutputDlg::OnSliderMessage(WPARAM wParam, LPARAM)
{
    const auto id = static_cast<UINT>(wParam);
    // wParam carries the slider's control id, and ids outside the band sliders are ignored. Moving
    // and moved both apply the gain, so a drag updates the output and its group at every step, not
    // only on release.
    if (id >= panel::kFirstSlider && id < panel::kFirstSlider + kBands)
        OnBandSliderChanged(static_cast<int>(id - panel::kFirstSlider));
    return 1;
}

LRESULT COutputDlg::OnSkinButtonRepeat(WPARAM, LPARAM)
{
    // This message is mapped without a control id, so any such repeat flips All ByPass, once per
    // message.
    OnAllBypass();
    return 0;
}

LRESULT COutputDlg::OnXPButtonRepeat(WPARAM, LPARAM)
{
    OnEqModeSwitch();
    return 0;
}

void COutputDlg::OnAllBypassButton()
{
    OnAllBypass();
}

void COutputDlg::OnAllBypassCheck()
{
    OnAllBypass();
}

// ---------------------------------------------------------------- painting

BOOL COutputDlg::OnEraseBkgnd(CDC*)
{
    // Nothing is erased here. The background comes only from the bitmap OnPaint draws.
    return FALSE;
}

void COutputDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawBitmap(dc, g_bChineseUI ? m_bmBackgroundChinese : m_bmBackgroundEnglish);
}

// ---------------------------------------------------------------- keys

BOOL COutputDlg::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    // Returning TRUE swallows the key. Returning FALSE without the base call lets it go on while
    // skipping the dialog's own key handling, which is how Enter, Escape and the last Tab avoid
    // dialog behaviour.
    if (msg->message == WM_KEYDOWN) {
        const CWnd* focus = CWnd::GetFocus();
        switch (msg->wParam) {
        case VK_LEFT:
            // Left and Right are taken only while a band slider has the focus. Otherwise they
            // reach the base handling.
            if (ActivateNeighbourSlider(focus, -1))
                return TRUE;
            break;
        case VK_RIGHT:
            if (ActivateNeighbourSlider(focus, 1))
                return TRUE;
            break;
        case VK_RETURN:
            if (FocusNextBandEdit(focus))
                return TRUE;
            SetFocus(); // commits the focused edit; the key goes on, pressing nothing
            return FALSE;
        case VK_ESCAPE:
            // Moving the focus to the panel commits the edit, and returning FALSE keeps the dialog
            // from acting on Escape.
            SetFocus();
            return FALSE;
        case VK_TAB:
            if (focus != nullptr && focus == &m_gainEdits[kBands - 1])
                return FALSE; // on to the surface's own keys, which leave the panel
            break;
        default:
            break;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

bool COutputDlg::ActivateNeighbourSlider(const CWnd* focus, int step)
{
    for (int n = 0; n < kBands; ++n) {
        if (focus != &m_sliders[n])
            continue;
        // Adding kBands keeps the dividend non-negative, so movement wraps. With step -1 on band
        // 0, (0 - 1 + kBands) % kBands is kBands - 1, the last band.
        const int next = (n + step + kBands) % kBands;
        // The activation is posted rather than sent, so it happens after this key's handling
        // returns.
        m_sliders[next].PostMessage(WM_SLIDER_ACTIVATE, 0, 0);
        return true;
    }
    return false;
}

bool COutputDlg::FocusNextBandEdit(const CWnd* focus)
{
    // The order is all frequency edits, then all Q edits, then all gain edits. Enter from the last
    // band's frequency goes to band 0's Q, and from the last gain it wraps to band 0's frequency.
    std::array<CWnd*, 3 * kBands> order {};
    for (int n = 0; n < kBands; ++n) {
        order[n] = &m_freqEdits[n];
        order[kBands + n] = &m_qEdits[n];
        order[2 * kBands + n] = &m_gainEdits[n];
    }
    const int at = IndexOf(order, focus);
    if (at < 0)
        return false;
    // The next edit that can take the focus: graphic mode disables the frequency and Q rows.
    for (std::size_t step = 1; step < order.size(); ++step) {
        CWnd* next = order[(static_cast<std::size_t>(at) + step) % order.size()];
        if (next->IsWindowEnabled() && (next->GetStyle() & WS_VISIBLE) != 0) {
            next->SetFocus(); // the edit that loses the focus commits
            return true;
        }
    }
    return false;
}
