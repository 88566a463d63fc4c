/*
 * An About dialog that shows the device's identity and serial number and can switch the interface
 * language. Switching flips the shared language flag, relabels the dialog and asks the main view,
 * if there is one, to reapply its language and position delays. The Firmware Update button ends
 * the dialog with IDOK and Quit ends it with IDCANCEL. Key presses bypass the dialog's own key
 * handling, so Enter and Escape cannot close it.
 */
#include "app/VersionDlg.h"

#include "app/AppGlobals.h"
#include "app/VelmarView.h"
#include "controls/SharedDrawing.h"
#include "dialogs/MainViewForDialogs.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "image/TextFields.h"
#include "platform/ui/DataExchange.h"
#include "protocol/LinkGlobals.h"
#include "res/AboutTemplates.h"

namespace
{
// Compared with g_nSystemLCID to choose the label of the language button while the interface is in
// English.
constexpr LCID kChineseLocale = 2052;
}

CVersionDlg::CVersionDlg(CWnd* parent)
    : CDialog(res::IDD_VERSION, parent)
{
}

// Built once on the first call, and it chains to CDialog's map for unhandled messages.
const MessageMap* CVersionDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommand(res::IDC_VERSION_UPGRADE, &CVersionDlg::OnUpgrade),
            MapCommand(res::IDC_VERSION_QUIT, &CVersionDlg::OnQuit),
            MapCommand(res::IDC_VERSION_LANGUAGE, &CVersionDlg::OnLanguage),
        });
    return &map;
}

void CVersionDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, static_cast<int>(res::IDC_VERSION_SERIAL), m_editSerial);
    DDX_Control(dx, static_cast<int>(res::IDC_VERSION_LANGUAGE), m_btnLanguage);
    DDX_Control(dx, static_cast<int>(res::IDC_VERSION_PICTURE), m_picture);
    DDX_Control(dx, static_cast<int>(res::IDC_VERSION_LINK), m_link);
    DDX_Control(dx, static_cast<int>(res::IDC_VERSION_MODEL), m_lblModel);
    DDX_Control(dx, static_cast<int>(res::IDC_VERSION_QUIT), m_btnQuit);
    DDX_Control(dx, static_cast<int>(res::IDC_VERSION_1875), m_lbl1875);
    DDX_Control(dx, static_cast<int>(res::IDC_VERSION_IDENTITY), m_lblIdentity);
    DDX_Control(dx, static_cast<int>(res::IDC_VERSION_1876), m_lbl1876);
    DDX_Control(dx, static_cast<int>(res::IDC_VERSION_UPGRADE), m_btnUpgrade);
}

// The caller chooses the Chinese caption, while the English caption is always "About". The
// language button names the other language. In English it reads "中文" only when the system locale
// matches kChineseLocale.
void CVersionDlg::ShowTexts(const char* chineseCaption)
{
    const bool chinese = g_bChineseUI.load() != 0;
    SetWindowText(chinese ? chineseCaption : "About");
    m_btnQuit.SetWindowText(chinese ? "退出" : "Quit");
    m_btnUpgrade.SetWindowText(chinese ? "设备固件更新" : "Firmware Update");
    if (chinese)
        m_btnLanguage.SetWindowText("English");
    else
        m_btnLanguage.SetWindowText(g_nSystemLCID == kChineseLocale ? "中文" : "Chinese");
}

BOOL CVersionDlg::OnInitDialog()
{
    // 1.
    CDialog::OnInitDialog();
    g_bUpgrading = 0;
    // 2.
    ShowTexts("帮助");
    // 3., 4.
    m_lblIdentity.SetWindowText(BytesToString(g_abDeviceIdentity.data(), 18));
    m_editSerial.SetWindowText("S/N:" + BytesToString(g_abDeviceSerial.data(), 25));
    return TRUE;
}

void CVersionDlg::OnLanguage()
{
    // Flips the shared flag between 0 and 1 before the texts are redrawn, so ShowTexts reads the
    // new language.
    g_bChineseUI = g_bChineseUI.load() ? 0 : 1;
    ShowTexts("关于");
    // Without a main view, only the dialog changes language.
    if (g_pMainView != nullptr) {
        g_pMainView->ApplyLanguage();
        g_pMainView->ShowPositionDelays();
    }
}

void CVersionDlg::OnUpgrade()
{
    EndDialog(IDOK);
}

void CVersionDlg::OnQuit()
{
    EndDialog(IDCANCEL);
}

BOOL CVersionDlg::PreTranslateMessage(MSG* msg)
{
    // Every key press skips CDialog's pretranslation. Enter and Escape only pull the focus to the
    // dialog itself.
    if (msg != nullptr && msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)
            SetFocus();
        return FALSE; // to the focused control, without the dialog's keys
    }
    return CDialog::PreTranslateMessage(msg);
}

// The dialog's body uses the shared background brush, and its controls keep their default colours.
HBRUSH CVersionDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_DLG || wnd == this)
        return &g_brBackground;
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}
