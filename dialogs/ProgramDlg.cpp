/*
 * Lets the user pick one of kPresets presets from a list whose names come from the g_PresetImages
 * name fields, and works on that preset, m_nCurrent, which is 1-based. Store validates the typed
 * name, writes it to the store, the list and the live image, and then has the view download the
 * preset; Recall and Delete work only while the link is synchronised. The file buttons hand the
 * chosen all-or-one mode to the view. The dialog sets g_pModalOwner when it opens and clears it on
 * destroy or destruction, but only while it still points at this dialog.
 */
#include "dialogs/ProgramDlg.h"

#include <algorithm>

#include "controls/SharedDrawing.h"
#include "dialogs/DisplayDlg.h"
#include "dialogs/MainViewForDialogs.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "image/TextFields.h"
#include "platform/ui/UiServices.h"
#include "protocol/DeviceFrame.h"
#include "protocol/LinkGlobals.h"

namespace scene = res::scene;

namespace
{
constexpr int kNameField = static_cast<int>(image::kPresetNameSize);
constexpr COLORREF kListGround = RGB(247, 247, 255), kListText = RGB(0, 0, 255);

// The preset number is 1-based; the store index is that number minus 1.
BYTE* StoreName(int preset)
{
    return g_PresetImages[static_cast<std::size_t>(preset - 1)].Header().data();
}

void CopyStoreNameToLive(int preset)
{
    std::copy_n(StoreName(preset), image::kPresetNameSize, g_DeviceImage.Header().begin());
}
} // namespace

CProgramDlg::CProgramDlg(CWnd* parent)
    : CDialog(IDD, parent)
{
}

CProgramDlg::~CProgramDlg()
{
    ReleaseModalOwner();
}

void CProgramDlg::ReleaseModalOwner()
{
    // The owner is cleared only while it still points here, so calling this twice, or after
    // another dialog has taken over, leaves it unchanged.
    if (g_pModalOwner == this)
        g_pModalOwner = nullptr;
}

const MessageMap* CProgramDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapNotify(scene::kList, NM_CLICK, &CProgramDlg::OnListClick),
            MapCommand(scene::kStore, &CProgramDlg::OnButtonStore),
            MapCommand(scene::kRecall, &CProgramDlg::OnButtonRecall),
            MapCommand(scene::kDelete, &CProgramDlg::OnButtonDelete),
            MapCommand(scene::kFileRecall, &CProgramDlg::OnFileRecall),
            MapCommand(scene::kFileStore, &CProgramDlg::OnFileStore),
            MapCommand(scene::kRecallMode, &CProgramDlg::OnRecallMode),
            MapCommand(scene::kStoreMode, &CProgramDlg::OnStoreMode),
        });
    return &map;
}

void CProgramDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, scene::kList, m_list);
    DDX_Control(dx, scene::kIdLabel, m_lblId);
    DDX_Control(dx, scene::kNumber, m_lblNumber);
    DDX_Control(dx, scene::kNameLabel, m_lblName);
    DDX_Control(dx, scene::kNameEdit, m_editName);
    DDX_Control(dx, scene::kStore, m_btnStore);
    DDX_Control(dx, scene::kRecall, m_btnRecall);
    DDX_Control(dx, scene::kDelete, m_btnDelete);
    DDX_Control(dx, scene::kFileGroup, m_groupFiles);
    DDX_Control(dx, scene::kOpenAll, m_radioOpenAll);
    DDX_Control(dx, scene::kOpenOne, m_radioOpenOne);
    DDX_Control(dx, scene::kFileRecall, m_btnFileRecall);
    DDX_Control(dx, scene::kSaveAll, m_radioSaveAll);
    DDX_Control(dx, scene::kSaveOne, m_radioSaveOne);
    DDX_Control(dx, scene::kFileStore, m_btnFileStore);
    DDX_Control(dx, scene::kRecallMode, m_radioRecallMode);
    DDX_Control(dx, scene::kStoreMode, m_radioStoreMode);
}

BOOL CProgramDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool zh = g_bChineseUI != 0;

    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.SetBkColor(kListGround);
    m_list.SetTextBkColor(kListGround);
    m_list.SetTextColor(kListText);
    m_list.InsertColumn(0, "ID", LVCFMT_CENTER, 30);
    m_list.InsertColumn(1, zh ? "组名" : "Name", LVCFMT_CENTER, 176);
    // Row r holds preset r+1; its name cell stays empty until FillNames.
    for (int row = 0; row < kPresets; ++row) {
        m_list.InsertItem(row, std::to_string(row + 1));
        m_list.SetItemText(row, 1, "");
    }
    m_lblId.SetRightAlign(TRUE);
    m_editName.SetLimitText(kNameLimit);
    m_editName.SetChineseAllowed(FALSE);

    for (CButton* button : { &m_btnStore, &m_btnRecall, &m_btnDelete, &m_btnFileRecall, &m_btnFileStore,
             static_cast<CButton*>(&m_radioOpenAll), static_cast<CButton*>(&m_radioOpenOne),
             static_cast<CButton*>(&m_radioSaveAll), static_cast<CButton*>(&m_radioSaveOne),
             static_cast<CButton*>(&m_radioRecallMode), static_cast<CButton*>(&m_radioStoreMode) })
        button->SetFont(&g_fontArial16);
    if (zh) {
        m_lblId.SetWindowText("组号：");
        m_lblName.SetWindowText("组名：");
        m_btnStore.SetWindowText("存储");
        m_btnRecall.SetWindowText("调用");
        m_btnDelete.SetWindowText("删除");
        m_groupFiles.SetText("电脑程序");
        m_radioOpenAll.SetWindowText("从电脑调用所有组数据");
        m_radioOpenOne.SetWindowText("从电脑调用单组数据");
        m_btnFileRecall.SetWindowText("调用");
        m_radioSaveAll.SetWindowText("存储所有组数据到电脑");
        m_radioSaveOne.SetWindowText("存储单组数据到电脑");
        m_btnFileStore.SetWindowText("存储");
        m_radioRecallMode.SetWindowText("从设备调用单组组数据");
        m_radioStoreMode.SetWindowText("存储单组数据到设备");
    }
    m_radioOpenAll.SetCheck(BST_CHECKED);
    m_radioSaveAll.SetCheck(BST_CHECKED);

    // The editing controls are enabled only if the link was synchronised when the dialog opened;
    // they are not updated afterwards.
    const BOOL synced = g_bLinkSynced ? TRUE : FALSE;
    for (CWnd* control : { static_cast<CWnd*>(&m_btnStore), static_cast<CWnd*>(&m_btnRecall),
             static_cast<CWnd*>(&m_btnDelete), static_cast<CWnd*>(&m_editName) })
        control->EnableWindow(synced);

    FillNames();
    // Selects preset 1 and shows its name and number.
    MakeCurrent(1);

    SetWindowText(zh ? "存储" : "Store");
    SetWindowPos(nullptr, 0, 0, scene::kWidth, scene::kHeight, SWP_NOMOVE | SWP_NOZORDER);
    g_pModalOwner = this;
    return TRUE;
}

void CProgramDlg::OnDestroy()
{
    ReleaseModalOwner();
    CDialog::OnDestroy();
}

HBRUSH CProgramDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_DLG || wnd == this)
        return &g_brBackground;
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

// ---------------------------------------------------------------- the list

void CProgramDlg::FillNames()
{
    for (int preset = 1; preset <= kPresets; ++preset)
        m_list.SetItemText(preset - 1, 1, BytesToString(StoreName(preset), kNameField));
}

void CProgramDlg::ShowCurrent()
{
    // The name is taken from the list cell, not from the store, so it matches whatever the list
    // currently shows.
    m_editName.SetWindowText(m_list.GetItemText(m_nCurrent - 1, 1));
    m_lblNumber.SetWindowText(std::to_string(m_nCurrent));
    CRect area;
    m_lblNumber.GetWindowRect(&area);
    // Only the number label's area is repainted.
    ScreenToClient(&area);
    InvalidateRect(&area);
}

void CProgramDlg::MakeCurrent(int preset)
{
    // Out-of-range numbers are clamped, so 0 gives preset 1 and kPresets+1 gives kPresets.
    m_nCurrent = std::clamp(preset, 1, kPresets);
    m_list.SetItemState(m_nCurrent - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ShowCurrent();
}

void CProgramDlg::OnListClick(NMHDR*, LRESULT* result)
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // A click that leaves no row selected keeps the current preset.
    if (row >= 0 && row < kPresets) {
        m_nCurrent = row + 1;
        ShowCurrent();
    }
    *result = 0;
}

BOOL CProgramDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    // Enter and Escape are swallowed and focus moves to the dialog, so neither key closes it.
    if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) {
        SetFocus();
        return TRUE;
    }
    if (msg->hwnd == m_list.GetSafeHwnd() && (msg->wParam == VK_DOWN || msg->wParam == VK_UP)) {
        const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
        // The row is 0-based: Down selects row+2 as a preset number, so row 2 (preset 3) goes to
        // preset 4, and clamping keeps the last row in place; with no selection, Down goes to
        // preset 1.
        if (msg->wParam == VK_DOWN)
            MakeCurrent(row < 0 ? 1 : row + 2);
        else if (row >= 0)
            MakeCurrent(row);
        return TRUE;
    }
    // Every other key, Tab included, goes to the focused control as it is.
    return FALSE;
}

// ---------------------------------------------------------------- the processor's presets

void CProgramDlg::RefuseName(const char* chinese, const char* english, bool clear)
{
    UiServices().MessageBox(this, g_bChineseUI ? chinese : english, AfxGetAppName(), MB_OK);
    // Only the blank-name and duplicate-name refusals empty the edit box; an empty name is simply
    // reported.
    if (clear) {
        m_editName.SetWindowText("");
        m_editName.SetFocus();
    }
}

void CProgramDlg::OnButtonStore()
{
    m_strName = m_editName.GetWindowText();
    if (m_strName.empty()) {
        RefuseName("组名不能为空!", "The name can not be empty!", false);
        return;
    }
    if (IsBlankText(m_strName)) {
        RefuseName("组名不能全为空格!", "The name can not be all spaces!", true);
        return;
    }
    BYTE field[image::kPresetNameSize] {};
    // The name is converted to its stored bytes first, so the duplicate check compares the same
    // form that gets saved.
    StringToField(field, kNameField, m_strName);
    // Another preset's name; the current one may keep its own.
    if (IsNameUsed(m_nCurrent - 1, field, 1, kNameLimit)) {
        RefuseName("已有相同的组名称!", "Have been the same name!", true);
        return;
    }
    // The store, the list and the live image are updated in this order, before the view downloads
    // the preset.
    std::copy_n(field, image::kPresetNameSize, StoreName(m_nCurrent));
    m_list.SetItemText(m_nCurrent - 1, 1, m_strName);
    CopyStoreNameToLive(m_nCurrent);
    if (m_pView != nullptr) {
        m_pView->ShowPresetCaption();
        m_pView->DownloadPreset(m_nCurrent, 1);
    }
}

void CProgramDlg::OnButtonRecall()
{
    if (!g_bLinkSynced)
        return;
    CopyStoreNameToLive(m_nCurrent);
    if (m_pView != nullptr)
        m_pView->RequestPresetReadback(m_nCurrent);
}

void CProgramDlg::OnButtonDelete()
{
    const int answer = UiServices().MessageBox(this,
        g_bChineseUI ? "是否删除本组音效数据?" : "Are you delete this Source Data?", AfxGetAppName(), MB_OKCANCEL);
    if (answer != IDOK || !g_bLinkSynced)
        return;
    m_strName.clear();
    // Writing an empty string clears the store's name field.
    StringToField(StoreName(m_nCurrent), kNameField, m_strName);
    m_list.SetItemText(m_nCurrent - 1, 1, "");
    m_editName.SetWindowText("");
    if (m_pView != nullptr)
        m_pView->SendSystemItem(SYS_PRESET_NAME, m_nCurrent);
}

void CProgramDlg::StoreAsPresetSixAndClose()
{
    // While the link is unsynchronised, the dialog stays open and nothing is sent.
    if (!g_bLinkSynced)
        return;
    if (m_pView != nullptr)
        m_pView->DownloadPreset(kPresets, 1);
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- files and modes

void CProgramDlg::OnFileRecall()
{
    if (m_pView == nullptr)
        return;
    // 0 means every preset and 1 means a single preset, following the radio buttons.
    m_nOpenChoice = m_radioOpenAll.GetCheck() == BST_CHECKED ? 0 : 1;
    if (m_nOpenChoice == 0) {
        // The list and the edit box are refreshed only when the view reports 1.
        if (m_pView->CallLoadAllPresetsFile() == 1) {
            FillNames();
            ShowCurrent();
        }
    } else {
        m_pView->CallLoadPresetFile();
    }
}

void CProgramDlg::OnFileStore()
{
    if (m_pView == nullptr)
        return;
    m_nSaveChoice = m_radioSaveAll.GetCheck() == BST_CHECKED ? 0 : 1;
    if (m_nSaveChoice == 0)
        m_pView->ReadAllPresetsToFile();
    else
        m_pView->CallSavePresetFile();
}

void CProgramDlg::OnRecallMode()
{
    m_btnRecall.SetWindowText(g_bChineseUI ? "调用" : "UpLoad");
    // In recall mode the name cannot be edited.
    m_editName.SetReadOnly(TRUE);
    ShowCurrent();
}

void CProgramDlg::OnStoreMode()
{
    m_btnRecall.SetWindowText(g_bChineseUI ? "保存" : "Save");
    // In store mode the last preset's name stays read-only and does not take focus.
    if (m_nCurrent == kPresets) {
        m_editName.SetReadOnly(TRUE);
        return;
    }
    m_editName.SetReadOnly(FALSE);
    m_editName.SetFocus();
}
