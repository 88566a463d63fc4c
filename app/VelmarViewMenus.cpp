// The top bar's menus and buttons, the windows they open (through the view's
// window factory), the mix switch, the model variants and the factory reset.

#include "app/AboutSoftDlg.h"
#include "app/VelmarView.h"
#include "app/VersionDlg.h"
#include "controls/SurfaceState.h"
#include "dialogs/LimiterDlg.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "image/TextFields.h"
#include "link/LinkOwner.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "platform/ui/Menu.h"
#include "protocol/DeviceFrame.h"
#include "protocol/FrameBuilders.h"
#include "protocol/LinkGlobals.h"
#include "res/LanguageSkins.h"
#include "res/MessageIds.h"
#include "res/ResourceIds.h"

namespace
{
// These are the control and command IDs that MenuMessages routes to the handlers below.
constexpr UINT kMenuButton = 2065, kPresetButton = 3415, kLevelGridButton = 3418, kMixToggle = 3417,
               kQuickPresetButton = 8805, kLevelGridButton2 = 8806, kScenesButton = 8801, kLimiterButton = 8802,
               kReportButton = 8803, kHelpButton = 8804, kChannelLabel = 8964, kSelectModelCommand = 32775;
// The level grid opened from ShowLimiterDlg always gets this fixed top position. Its left edge is
// aligned with output 0's select button.
constexpr int kLevelGridTop = 200;
// The outputs that model variant 1 makes a subwoofer pair.
constexpr int kPairFirst = 4, kPairSecond = 5;
} // namespace

std::vector<MessageEntry> CVelmarView::MenuMessages()
{
    return {
        MapCommand(kMenuButton, &CVelmarView::OnShowMenu),
        MapCommand(kPresetButton, &CVelmarView::OnShowPresetMenu),
        MapCommand(ID_ABOUT_DEVICE, &CVelmarView::OnAbout),
        MapCommand(kLevelGridButton, &CVelmarView::ShowLimiterDlg),
        MapCommand(kLevelGridButton2, &CVelmarView::ShowLimiterDlgAtButton),
        MapMessage(WM_LIMITERDLG_CLOSED, &CVelmarView::OnLimiterDlgClosed),
        MapCommand(kQuickPresetButton, &CVelmarView::ShowSourceChangeDlg),
        MapMessage(WM_SOURCECHANGEDLG_CLOSED, &CVelmarView::OnSourceChangeDlgClosed),
        MapCommand(kScenesButton, &CVelmarView::OnProgram),
        MapCommand(kLimiterButton, &CVelmarView::OnSystem),
        MapCommand(kReportButton, &CVelmarView::OnReport),
        MapCommand(kHelpButton, &CVelmarView::OnHelpDlg),
        MapCommand(kSelectModelCommand, &CVelmarView::OnSelectModel),
        MapCommand(kMixToggle, &CVelmarView::OnMixToggle),
        MapCommand(kChannelLabel, &CVelmarView::OnChLabel),
        MapMessage(WM_MODEL_VARIANT_CHANGED, &CVelmarView::OnModelVariantChanged),
    };
}

void CVelmarView::SetWindowFactory(std::unique_ptr<IViewWindowFactory> factory)
{
    // A null factory is replaced by the default one, so m_windowFactory is never null after this
    // call.
    m_windowFactory = factory ? std::move(factory) : std::make_unique<DefaultViewWindowFactory>();
}

// ---- menus ----

void CVelmarView::TrackSurfaceMenu(UINT chineseMenu, int chinesePopup, int englishPopup, int x, int y)
{
    const bool chinese = g_bChineseUI.load() != 0;
    CMenu menu;
    // The English UI uses a single menu resource for every call. Only the Chinese UI uses the
    // caller's menu, and the popup index is chosen by language as well.
    if (!menu.LoadMenu(chinese ? chineseMenu : res::IDR_MENU_ENGLISH))
        return;
    if (CMenu* popup = menu.GetSubMenu(chinese ? chinesePopup : englishPopup))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, x, y, this);
    // The menu is destroyed once TrackPopupMenu returns. The chosen command has been sent to this
    // view as WM_COMMAND by then.
    menu.DestroyMenu();
}

void CVelmarView::OnShowMenu()
{
    CRect r;
    m_btnMenu.GetWindowRect(&r);
    TrackSurfaceMenu(res::IDR_MENU_CHINESE, 0, 0, r.left - 10, r.bottom + 5);
}

void CVelmarView::OnShowPresetMenu()
{
    // Placed by the menu button, 50 pixels right of its left edge.
    CRect r;
    m_btnMenu.GetWindowRect(&r);
    // This opens popup 2 of the Chinese menu or popup 1 of the English one.
    TrackSurfaceMenu(res::IDR_MENU_CHINESE, 2, 1, r.left + 50, r.bottom + 5);
}

// ---- about and help ----

void CVelmarView::OnAbout()
{
    CAboutSoftDlg dialog;
    // The dialog shows the first 18 bytes of the stored device identity as text.
    dialog.m_strDeviceVersion = BytesToString(g_abDeviceIdentity.data(), 18);
    dialog.DoModal();
}

void CVelmarView::OnHelpDlg()
{
    CVersionDlg dialog;
    if (dialog.DoModal() == IDOK)
        SendMessage(WM_COMMAND, ID_FIRMWARE_UPDATE);
    g_pUpgradeProgress.store(nullptr);
    g_bUpgrading = 0;
}

// ---- modeless windows ----

void CVelmarView::ShowModeless(ModelessWindow made, std::unique_ptr<CWnd>& keep, HWND& handle, int x, int y)
{
    // A factory that returns nothing, or a window without a handle, leaves keep and handle
    // unchanged. The show handlers then stay free to try again.
    if (!made.window || made.window->GetSafeHwnd() == nullptr)
        return;
    keep = std::move(made.window);
    // The handle is cached so that CloseModeless can tell whether the window has already destroyed
    // itself.
    handle = keep->GetSafeHwnd();
    keep->MoveWindow(x, y, made.size.cx, made.size.cy, TRUE);
    keep->ShowWindow(SW_SHOW);
}

void CVelmarView::CloseModeless(std::unique_ptr<CWnd>& keep, HWND& handle)
{
    if (!keep)
        return;
    // The window may have gone by itself: its handle then names no window.
    if (::IsWindow(handle))
        keep->DestroyWindow();
    keep.reset();
    handle = nullptr;
}

void CVelmarView::ShowLimiterDlg()
{
    // Both level-grid buttons share m_pLimiterDlg. While one grid is open, clicking either button
    // does nothing.
    if (m_pLimiterDlg)
        return;
    CRect r;
    m_btnSelect[0].GetWindowRect(&r);
    ShowModeless(m_windowFactory->CreateLevelGrid(*this), m_pLimiterDlg, m_hLimiterDlg, r.left, kLevelGridTop);
}

void CVelmarView::ShowLimiterDlgAtButton()
{
    if (m_pLimiterDlg)
        return;
    CRect r;
    m_btnLevelGrid2.GetWindowRect(&r);
    ShowModeless(m_windowFactory->CreateLevelGrid(*this), m_pLimiterDlg, m_hLimiterDlg, r.left, r.bottom + 2);
}

LRESULT CVelmarView::OnLimiterDlgClosed(WPARAM, LPARAM)
{
    CloseModeless(m_pLimiterDlg, m_hLimiterDlg);
    return 0;
}

void CVelmarView::ShowSourceChangeDlg()
{
    if (m_pSourceChangeDlg)
        return;
    CRect r;
    m_btnQuickPresets.GetWindowRect(&r);
    ShowModeless(
        m_windowFactory->CreateQuickPresets(*this), m_pSourceChangeDlg, m_hSourceChangeDlg, r.left, r.bottom + 2);
}

LRESULT CVelmarView::OnSourceChangeDlgClosed(WPARAM, LPARAM)
{
    CloseModeless(m_pSourceChangeDlg, m_hSourceChangeDlg);
    return 0;
}

// ---- modal windows ----

void CVelmarView::OnProgram()
{
    m_windowFactory->RunSceneManager(*this);
    // The modal owner pointer is cleared once the scene manager returns.
    g_pModalOwner = nullptr;
}

void CVelmarView::OnSystem()
{
    m_windowFactory->RunLimiterSettings(*this);
}

void CVelmarView::OnReport()
{
    m_windowFactory->RunReport(*this);
}

void CVelmarView::OnSelectModel()
{
    m_windowFactory->RunModelSelection(*this);
}

// ---- the mix switch ----

void CVelmarView::OnMixToggle()
{
    // Item 6 of the system block holds the mix flag, which toggles between 0 and 1. The button
    // shows the new value, and the general system item sends it.
    g_SystemBlock[6] = g_SystemBlock[6] == 0 ? 1 : 0;
    m_btnMixToggle.SetCheck(g_SystemBlock[6]);
    SendSystemItem(SYS_GENERAL, 0);
}

// ---- model variants ----

void CVelmarView::SetVariantImages(int variant)
{
    const bool chinese = g_bChineseUI.load() != 0;
    for (int k = 0; k < 2; ++k) {
        const auto i = res::ModelVariantImages(k, variant, chinese);
        // Only the select buttons of outputs 4 and 5 change, each getting six bitmaps for the
        // variant and language.
        m_btnSelect[kPairFirst + k].SetBitmaps(i[0], i[1], i[2], i[3], i[4], i[5]);
    }
}

void CVelmarView::UndoVariantPairLink()
{
    // This does something only if the 5/6 pair is linked. Each output then goes back to its own
    // group, and the select marks are cleared except on the current channel.
    if (!m_btnLink56.GetCheck())
        return;
    {
        std::lock_guard lock(g_csLink);
        g_nLinkGroup[kPairFirst] = kPairFirst;
        g_nLinkGroup[kPairSecond] = kPairSecond;
    }
    m_btnLink56.SetCheck(FALSE);
    if (g_nCurChannel != kPairFirst)
        m_btnSelect[kPairFirst].SetCheck(FALSE);
    if (g_nCurChannel != kPairSecond)
        m_btnSelect[kPairSecond].SetCheck(FALSE);
}

void CVelmarView::ApplyModelVariant(int variant)
{
    CKTV_OutData* output = m_pData != nullptr ? m_pData->GetOutput(kPairFirst) : nullptr;
    CFilter* highPass = output != nullptr ? output->GetHighPass() : nullptr;
    CFilter* lowPass = output != nullptr ? output->GetLowPass() : nullptr;
    if (variant != 0) {
        m_btnLink56.ShowWindow(SW_SHOW);
        SetVariantImages(1);
    } else {
        m_btnLink56.ShowWindow(SW_HIDE);
        SetVariantImages(0);
        UndoVariantPairLink();
    }
    if (highPass != nullptr && lowPass != nullptr) {
        // Only output 4's filters move. A nonzero variant sets the high-pass to 20 and the
        // low-pass to 500. Variant 0 sets them to 256 and 2000.
        highPass->SetFreq(variant != 0 ? 20 : 256, TRUE);
        lowPass->SetFreq(variant != 0 ? 500 : 2000, TRUE);
    }
    if (g_nCurChannel == kPairFirst) {
        RefreshCrossoverPanel();
        m_graph.Redraw(-1);
    }
}

LRESULT CVelmarView::OnModelVariantChanged(WPARAM, LPARAM)
{
    // 255 maps to variant 0, and any other value maps to 1. Unlike ApplyModelVariant, this handler
    // leaves the filter frequencies as they are.
    m_nModelVariant = g_wModelVariant == 255 ? 0 : 1;
    m_btnPlace[3].ShowWindow(SW_SHOW); // 2703
    m_btnPlace[5].ShowWindow(SW_SHOW); // 2705
    const int show = m_nModelVariant != 0 ? SW_SHOW : SW_HIDE;
    m_editDelay[4].ShowWindow(show); // 2584
    m_editDelay[5].ShowWindow(show); // 2585
    m_btnLink56.ShowWindow(show);
    SetVariantImages(m_nModelVariant);
    if (m_nModelVariant == 0)
        UndoVariantPairLink();
    return 0;
}

// ---- factory reset ----

bool CVelmarView::QueueFactoryReset()
{
    if (!CanSendEdits())
        return false;
    // NoteLinkStart takes g_csLink itself, so it runs before the hold below. The reads queued by
    // QueueStartReads take g_csLink again inside this hold.
    NoteLinkStart();
    // One hold: nothing queued or pending before goes out after the reset,
    // and no edit before the read-back has loaded the factory values.
    std::lock_guard lock(g_csLink);
    m_command.ClearQueue();
    // The reset frame is queued on an emptied queue, ahead of the read-back. The read-back then
    // loads the values the device holds after the reset.
    m_command.QueuePacket(BuildSystemFrame(SYS_FACTORY_RESET, 0));
    if (m_pData != nullptr)
        m_pData->ClearAllModified();
    g_bLinkSynced = 0;
    QueueStartReads();
    return true;
}

void CVelmarView::RefreshLevelGrid()
{
    if (m_pLimiterDlg == nullptr || !::IsWindow(m_hLimiterDlg))
        return;
    // The factory may make any CWnd. Only a CLimiterDlg has a grid to update, so any other window
    // is skipped.
    if (auto* grid = dynamic_cast<CLimiterDlg*>(m_pLimiterDlg.get()))
        grid->UpdateGrid();
}
