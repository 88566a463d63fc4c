// The surface's set-up: skins, ranges, kinds, buddies, lists, fonts and
// colours of every control family, in the order the surface needs them (a
// spin's range reaches its buddy edit, so the buddy comes first). The images
// are the skin table's (res/SurfaceSkins.h); the language switch replaces
// the language-dependent ones afterwards.

#include <array>
#include <initializer_list>
#include <string>

#include "app/VelmarView.h"
#include "controls/NumEditKind.h"
#include "controls/SharedDrawing.h"
#include "controls/SurfaceState.h"
#include "image/SharedGlobals.h"
#include "platform/gdi/Diagnostics.h"
#include "res/SurfaceSkins.h"

namespace
{

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLegendColor = RGB(103, 146, 255);
constexpr COLORREF kCaptionColor = RGB(174, 172, 172);
constexpr COLORREF kRoleHoverColor = RGB(255, 32, 32);

// Every list id of the surface's combo buttons.
constexpr UINT kDelayUnitList = 2060, kSourceList = 3965, kCrossoverModeList = 3966, kHpfTypeList = 5514,
               kHpfSlopeList = 5515, kLpfTypeList = 5516, kLpfSlopeList = 5517;

const std::initializer_list<const char*> kDelayUnits = { "毫秒", "厘米" };
const std::initializer_list<const char*> kSources
    = { "高电平", "低电平", "蓝牙", "光纤", "同轴", "播放器", "DSD HiFi" };
const std::initializer_list<const char*> kCrossoverModes
    = { "默认全频", "前主三分", "前主两分", "前两超低", "前两中置", "一般模式" };
const std::initializer_list<const char*> kFilterTypes = { "宁克", "贝塞尔", "巴特沃斯" };
const std::initializer_list<const char*> kLowPassSlopes
    = { "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF" };

// The skin table's images of a control.
std::array<UINT, 6> ImagesOf(const CWnd& control)
{
    const auto images = res::SurfaceImagesOf(static_cast<UINT>(control.GetDlgCtrlID()));
    SABRELI_ASSERT(images.has_value());
    return images.value_or(std::array<UINT, 6> {});
}

void Skin(CXPButton& button)
{
    const auto i = ImagesOf(button);
    // A skin of a checked trio alone (Connect, minimise, close) shows it: the button is checked for good.
    if (i[0] != 0 && i[3] == 0 && i[4] == 0 && i[5] == 0)
        button.SetCheck(TRUE);
    button.SetBitmaps(i[0], i[1], i[2], i[3], i[4], i[5]);
}

void Skin(CBitButton& button)
{
    const auto i = ImagesOf(button);
    button.SetBitmaps(i[0], i[1], i[2], i[3], i[4], i[5]);
}

void Skin(CBtnPng& button)
{
    const auto i = ImagesOf(button);
    button.LoadImages(i[0], i[1], i[2]);
    button.LoadCheckedImages(i[3], i[4], i[5]);
}

// Channel and thumb with their active images; the thumb's pixel (0, 0) is its transparent colour.
void Skin(CBitmapSlider& slider)
{
    const auto i = ImagesOf(slider);
    slider.SetBitmapChannel(i[0], i[1]);
    slider.SetBitmapThumb(i[2], i[3], TRUE);
}

// Face, a new list filled with entries, selection (none for -1), focus on mouse move.
void SetUpSelector(
    CComBoxBtn& selector, CWnd* owner, UINT listId, std::initializer_list<const char*> entries, int selection = -1)
{
    const auto i = ImagesOf(selector);
    selector.SetBitmap(i[0], i[1]);
    selector.CreateList(owner, listId);
    selector.ResetContent();
    for (const char* entry : entries)
        selector.AddString(entry);
    if (selection >= 0)
        selector.SetCurSel(selection);
    selector.SetListFocusOnMove(TRUE);
}

// A spin whose buddy edit holds the value: the buddy first, then the range it takes over.
void Pair(CNumSpin& spin, CNumEdit& edit, int min, int max)
{
    spin.SetBuddy(&edit);
    spin.SetRange(min, max);
}

// An edit and a slider highlighted together while either has the focus.
void Buddies(CNumEdit& edit, CBitmapSlider& slider)
{
    edit.SetBuddySlider(&slider);
    slider.SetBuddyEdit(&edit);
}

int DelayKind(int unit)
{
    switch (unit) {
    case 0:
        return NEK_DELAY_MS;
    case 1:
        return NEK_DELAY_CM;
    default:
        return NEK_DELAY_INCH;
    }
}

} // namespace

void CVelmarView::InitControls()
{
    // 1. The top bar's buttons with the Chinese images (the language sets its own after).
    Skin(m_btnMenu);
    Skin(m_btnPreset);
    Skin(m_btnMixToggle);
    Skin(m_btnLevelGrid);
    // 2.
    Skin(m_btnMinimize);
    Skin(m_btnClose);
    m_lblPosMode2.SetTextColor(RGB(255, 0, 0));
    Skin(m_btnQuickPresets);
    Skin(m_btnLevelGrid2);
    Skin(m_btnModeOpen);
    Skin(m_btnModeSave);
    Skin(m_btnLink56);
    Skin(m_btnFrontPair);
    Skin(m_btnRearPair);
    Skin(m_btnEqReset);
    // 3.
    for (CXPButton& select : m_btnSelect) {
        Skin(select);
        select.SetCheck(FALSE);
    }
    // 4. The strips: level 0..60 steps shown as -60..0 dB, the slider's top at 0 dB.
    for (int n = 0; n < 10; ++n) {
        Pair(m_spinLevel[n], m_editLevel[n], 0, 60);
        m_editLevel[n].SetStep(1.0);
        m_editLevel[n].SetOffset(60.0);
        m_editLevel[n].SetKind(NEK_GAIN_DB0, "");
        m_editLevel[n].LimitText(6);
        Skin(m_sliderLevel[n]);
        m_sliderLevel[n].SetRange(0, 60);
        m_sliderLevel[n].SetMargin(3, 0, 5, 0);
        Buddies(m_editLevel[n], m_sliderLevel[n]);
    }
    // 5. The hidden auxiliary levels, -20.0..20.0 dB in tenths.
    for (int k = 0; k < 3; ++k) {
        Pair(m_spinAuxLevel[k], m_editAuxLevel[k], 0, 400);
        m_editAuxLevel[k].SetStep(0.1);
        m_editAuxLevel[k].SetOffset(20.0);
        m_editAuxLevel[k].SetKind(NEK_GAIN, "");
        Skin(m_sliderAuxLevel[k]);
        m_sliderAuxLevel[k].SetRange(0, 400);
        m_sliderAuxLevel[k].SetMargin(4, 5, 0, 1);
        Buddies(m_editAuxLevel[k], m_sliderAuxLevel[k]);
    }
    // 6. The speaker places (the high-frequency ones small, by the skin table).
    for (CBtnPng& place : m_btnPlace)
        Skin(place);
    // 7. The master level, left to right, its value the position.
    Pair(m_spinMaster, m_editMaster, 0, 66);
    m_editMaster.SetStep(1.0);
    m_editMaster.SetOffset(60.0);
    m_editMaster.SetKind(NEK_GAIN_DB0, "");
    m_editMaster.LimitText(6);
    m_sliderMaster.SetDirect(TRUE);
    m_sliderMaster.SetVertical(FALSE);
    Skin(m_sliderMaster);
    m_sliderMaster.SetRange(0, 66);
    m_sliderMaster.SetMargin(3, 3, 3, 0);
    Skin(m_btnMasterOnOff);
    // 8. The hidden delay-unit selector.
    SetUpSelector(m_cbDelayUnit, this, kDelayUnitList, kDelayUnits, g_nDelayUnit);
    // 9. The delay edits, 0..960 steps of 1/48 ms.
    for (int k = 0; k < 18; ++k) {
        Pair(m_spinDelay[k], m_editDelay[k], 0, 960);
        m_editDelay[k].SetKind(NEK_DELAY_INCH, "");
        m_editDelay[k].SetKind(DelayKind(g_nDelayUnit), "");
        m_editDelay[k].LimitText(10);
        m_editDelay[k].SetValue(0);
    }
    // 10.
    for (CXPButton& curve : m_btnCurve) {
        Skin(curve);
        curve.SetAutoRepeat(FALSE);
        curve.SetCheck(FALSE);
    }
    // 11. The legend of the ten visible outputs.
    for (int k = 0; k < 10; ++k) {
        m_lblLegend[k].SetFontSize(15);
        m_lblLegend[k].SetTextColor(kLegendColor);
    }
    // 12. The hidden speaker-role buttons.
    for (CBitButton& role : m_btnRole) {
        Skin(role);
        role.SetWindowText("空");
        role.SetTextColors(kWhite, kRoleHoverColor, kWhite, kWhite, kWhite, kWhite);
    }
    // 13. The hidden mix toggles, each column its own images.
    for (CXPButton& mix : m_btnMix) {
        Skin(mix);
        mix.SetCheck(FALSE);
    }
    // 14. The hidden crossover-mode selector.
    SetUpSelector(m_cbCrossoverMode, this, kCrossoverModeList, kCrossoverModes);
    // 15. The delay units: the current one checked, the edits in it.
    for (CBitButton& unit : m_btnUnit)
        Skin(unit);
    SetDelayUnit(g_nDelayUnit);
    // 16. The hidden language button and Connect (not synchronised, Chinese).
    Skin(m_btnLanguage);
    Skin(m_btnConnect);
    // 17. The output on/off toggles (checked by the first refresh).
    for (CXPButton& onOff : m_btnOnOff)
        Skin(onOff);
    // 18. High-pass type and slope (the slopes come with the output's family), input source.
    SetUpSelector(m_cbHpfType, this, kHpfTypeList, kFilterTypes);
    SetUpSelector(m_cbHpfSlope, this, kHpfSlopeList, {});
    SetUpSelector(m_cbSource, this, kSourceList, kSources);
    // 19. Crossover frequencies 20..20000 Hz; the power-on delay 5..50.
    m_editLpfFreq.SetKind(NEK_FREQ_HZ, "");
    m_editHpfFreq.SetKind(NEK_FREQ_HZ, "");
    Pair(m_spinLpfFreq, m_editLpfFreq, 20, 20000);
    Pair(m_spinHpfFreq, m_editHpfFreq, 20, 20000);
    m_editPowerOn.SetKind(NEK_DOUBLE_A, "");
    Pair(m_spinPowerOn, m_editPowerOn, 5, 50);
    // 20. Low-pass type and slope.
    SetUpSelector(m_cbLpfType, this, kLpfTypeList, kFilterTypes);
    SetUpSelector(m_cbLpfSlope, this, kLpfSlopeList, kLowPassSlopes);
    // The hidden band editor's ranges (its spins' buddies where the template has the edits).
    SetUpBandEditor();
    // 21. The hidden static 1873 and meter 2399.
    m_lblPosMode.SetBkColor(RGB(255, 0, 0));
    m_lblPosMode.SetFontStatic("", 18, kWhite, 1);
    m_meterSpare.Initialize();
    // 22. The equaliser panel's frame paints its whole area and carries no tabs.
    m_tabPanel.SetBkgndColor(kBackgroundColor);
    m_tabPanel.EnableDraw(2);
    CEnTabCtrl::EnableCustomLook(TRUE, 0x1F);
    m_tabPanel.Invalidate();
    m_tabPanel.SetItemSize(CSize(-10, -20));
    // 23. The output equaliser panel inside the frame, hidden.
    CreateOutputPanel();
    // 24. Fonts A and B: the name field, the caption and the position static.
    m_fontA.DeleteObject();
    m_fontA.CreateFont(16, 900, "Arial");
    m_fontB.DeleteObject();
    m_fontB.CreateFont(20, 500, "Arial");
    m_editName.SetFont(&m_fontA);
    m_lblCaption.SetTextColor(kCaptionColor);
    m_lblCaption.SetFont(&m_fontA);
    m_lblCaption.SetWindowText(g_strCaptionModel);
    m_lblPosName.SetFont(&m_fontB);
    // 25. Output 0 on every control (in view modes 1 and 2).
    m_nCurOut = 0;
    SelectOutput(0);
    // 26. The progress window, hidden until a batch shows it.
    g_pProgressDlg = nullptr;
    m_pProgressDlg.reset();
    m_pProgressDlg = std::make_unique<CDisplayDlg>(this);
    g_pProgressDlg = m_pProgressDlg.get();
    m_pProgressDlg->Create(CDisplayDlg::IDD, this);
    m_pProgressDlg->HideBusy();
    // 27. Only the ms mark is set, whatever the unit.
    SetUnitMarkMs(1);
    SetUnitMarkCm(0);
    SetUnitMarkInch(0);
}
