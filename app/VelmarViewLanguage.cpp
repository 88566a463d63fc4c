// The language switch and the view mode's layout.

#include <initializer_list>

#include "app/VelmarView.h"
#include "controls/SurfaceState.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "platform/ui/App.h"
#include "platform/ui/SystemInfo.h"
#include "res/LanguageSkins.h"
#include "res/ResourceIds.h"

namespace
{
constexpr UINT kSourceList = 3965, kNoiseGateList = 3967;
constexpr UINT kSelectorFace = 240, kSelectorActiveFace = 241;

using Words = std::initializer_list<const char*>;
const Words kFilterTypesCN = { "宁克", "贝塞尔", "巴特沃斯" };
const Words kFilterTypesEN = { "Link_Ril", "Bessel", "Butter_W" };
const Words kSourcesCN = { "高电平", "低电平", "蓝牙", "光纤", "同轴", "播放器", "DSD HiFi" };
const Words kSourcesEN = { "High level", "RCA", "Bluetooth", "Optical", "Coaxial", "Player", "DSD HiFi" };
const Words kNoiseGateCN = { "关闭", "等级1", "等级2", "等级3", "等级4", "等级5", "等级6", "等级7", "等级8" };
const Words kNoiseGateEN = { "OFF", "Grade1", "Grade2", "Grade3", "Grade4", "Grade5", "Grade6", "Grade7", "Grade8" };
const Words kDelayUnitsCN = { "毫秒", "厘米" };
const Words kDelayUnitsEN = { "Ms", "Cm" };

// The language's images of control id, when the language gives it some.
template <class Button> void Reskin(Button& button, UINT id, bool chinese)
{
    if (const auto i = res::LanguageImagesOf(id, chinese))
        button.SetBitmaps((*i)[0], (*i)[1], (*i)[2], (*i)[3], (*i)[4], (*i)[5]);
}

// New entries; then the selection (one outside the list selects nothing new).
void Refill(CComBoxBtn& selector, Words entries, int selection)
{
    selector.ResetContent();
    for (const char* entry : entries)
        selector.AddString(entry);
    selector.SetCurSel(selection);
}

// The selector's faces and a drop list of its own, filled.
void FreshList(CComBoxBtn& selector, CWnd* owner, UINT listId, Words entries, int selection)
{
    selector.SetBitmap(kSelectorFace, kSelectorActiveFace);
    selector.CreateList(owner, listId);
    Refill(selector, entries, selection);
    selector.SetListFocusOnMove(TRUE);
}
} // namespace

std::vector<MessageEntry> CVelmarView::LanguageMessages()
{
    return {
        MapCommand(8800, &CVelmarView::OnLanguageButton),
        MapCommand(ID_LANGUAGE_TOGGLE, &CVelmarView::OnToggleLanguage),
        MapMessage(WM_SETTINGCHANGE, &CVelmarView::OnSettingChange),
    };
}

void CVelmarView::ApplyLanguage()
{
    // 1.
    g_bChineseMsg = g_bChineseUI.load();
    const bool chinese = g_bChineseUI.load() != 0;
    // 2. The images.
    Reskin(m_btnMenu, 2065, chinese);
    Reskin(m_btnPreset, 3415, chinese);
    Reskin(m_btnLevelGrid, 3418, chinese);
    Reskin(m_btnEqReset, 2331, chinese);
    Reskin(m_btnAllBypass, 2388, chinese);
    Reskin(m_btnJointTuning, 2247, chinese);
    SetConnectButtonImage(g_bLinkSynced.load() != 0);
    for (UINT n = 0; n < 10; ++n)
        Reskin(m_btnPolarity[n], 1944 + n, chinese);
    for (UINT n = 0; n < 6; ++n)
        Reskin(m_btnSelect[n], 6703 + n, chinese);
    Reskin(m_btnScenes, 8801, chinese);
    Reskin(m_btnLimiter, 8802, chinese);
    Reskin(m_btnReport, 8803, chinese);
    Reskin(m_btnHelp, 8804, chinese);
    Reskin(m_btnEqModeProxy, 2306, chinese);
    Reskin(m_btnReset, 2228, chinese);
    Reskin(m_btnAllBypassProxy, 2299, chinese);
    Reskin(m_btnDelayManager, 2246, chinese);
    // 3. The word lists; the type lists keep their selections.
    const int highPassType = m_cbHpfType.GetCurSel();
    const int lowPassType = m_cbLpfType.GetCurSel();
    Refill(m_cbHpfType, chinese ? kFilterTypesCN : kFilterTypesEN, highPassType);
    Refill(m_cbLpfType, chinese ? kFilterTypesCN : kFilterTypesEN, lowPassType);
    FreshList(m_cbSource, this, kSourceList, chinese ? kSourcesCN : kSourcesEN, g_SystemBlock[0]);
    FreshList(m_cbNoiseGate, this, kNoiseGateList, chinese ? kNoiseGateCN : kNoiseGateEN, g_SystemBlock[4]);
    Refill(m_cbDelayUnit, chinese ? kDelayUnitsCN : kDelayUnitsEN, g_nDelayUnit);
    // 4. The numeric edits' texts: the master level and outputs 1..6.
    m_editMaster.Refresh();
    for (int n = 0; n < 6; ++n)
        m_editLevel[n].Refresh();
    // 5. The position label.
    UpdatePositionLabels(g_DelayPositions[image::kCurrentPositionByte]);
    // 6. The input source.
    m_cbSource.SetCurSel(g_SystemBlock[0]);
    // 7. The equaliser panel.
    if (m_outputPanel.GetSafeHwnd() != nullptr)
        m_outputPanel.ApplyLanguage();
    // 8. The whole view, background included.
    Invalidate(TRUE);
}

void CVelmarView::OnLanguageButton()
{
    g_bChineseUI = g_bChineseUI.load() ? 0 : 1;
    g_bChineseMsg = g_bChineseUI.load();
    ApplyLanguage();
    Invalidate(TRUE);
}

void CVelmarView::OnToggleLanguage()
{
    g_bChineseUI = g_bChineseUI.load() ? 0 : 1;
    ApplyLanguage();
}

void CVelmarView::ApplyViewMode()
{
    const int mode = g_nViewMode;
    if (mode != 1 && mode != 2)
        return;
    // 1. Title, file names and the mode's filters; the filters once only, since
    // their kinds are stamped and would be sent at every later application.
    if (CWnd* main = AfxGetMainWnd())
        main->SetWindowText(g_strAppTitle);
    if (mode == 1)
        PrepareFileNames();
    if (!m_bModeFiltersSet) {
        m_bModeFiltersSet = true;
        if (mode == 1)
            SetupModeFilters1();
        else
            SetupModeFilters2();
    }
    if (m_outputPanel.GetSafeHwnd() != nullptr)
        m_outputPanel.OnViewModeChanged(0);
    // 3. The selected output on every control.
    SelectOutput(m_nCurOut);
    // 5.
    m_graph.Redraw(-1);
}

LRESULT CVelmarView::OnSettingChange(WPARAM flags, LPARAM)
{
    if (flags == SPI_SETWORKAREA || flags == 0) {
        ApplyViewMode();
        if (CWnd* main = AfxGetMainWnd())
            main->UpdateWindow();
    }
    return 0;
}
