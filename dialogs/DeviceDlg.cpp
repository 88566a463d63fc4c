/*
 * Offers a new device number from 1 to kDeviceIdCount and the nonzero entries of g_awDeviceIds,
 * and reads the selections into plain fields through ReadSelectedNumber. DDX_Radio ties the two
 * radio buttons to m_nMode.
 */
#include "dialogs/DeviceDlg.h"

#include "controls/SharedDrawing.h"
#include "image/SharedGlobals.h"
#include "platform/core/Text.h"
#include "protocol/LinkGlobals.h"
#include "res/StandbyDialogTemplates.h"

CDeviceDlg::CDeviceDlg(CWnd* parent)
    : CDialog(res::IDD_DEVICE, parent)
{
}

void CDeviceDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, res::IDC_NEW_ID_LIST, m_listNewId);
    DDX_Control(dx, res::IDC_DEVICE_LIST, m_listDevice);
    DDX_Control(dx, res::IDC_DEVICE_CHANGE_ID, m_radioChangeId);
    DDX_Control(dx, res::IDC_DEVICE_CONNECT, m_radioConnect);
    DDX_Control(dx, IDOK, m_btnOk);
    DDX_Radio(dx, res::IDC_DEVICE_CHANGE_ID, m_nMode);
}

BOOL CDeviceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillLists();
    SetTexts();
    return TRUE;
}

void CDeviceDlg::FillLists()
{
    m_listNewId.ResetContent();
    for (int n = 1; n <= kDeviceIdCount; ++n)
        m_listNewId.AddString(text::FormatC("%d", n));
    // A current id of 1 gets 2 as the default new number, and any other id gets 1; each entry's
    // index is its number minus one.
    if (g_nDeviceId == 1) {
        m_nNewId = 2;
        m_listNewId.SetCurSel(1);
    } else {
        m_nNewId = 1;
        m_listNewId.SetCurSel(0);
    }
    m_listDevice.ResetContent();
    // Zero entries are free slots and are skipped; an empty table leaves no selection and a device
    // number of 0.
    for (const WORD id : g_awDeviceIds)
        if (id != 0)
            m_listDevice.AddString(text::FormatC("%d", id));
    if (m_listDevice.GetCount() == 0) {
        m_nDeviceId = 0;
    } else {
        m_listDevice.SetCurSel(0);
        ReadSelectedNumber(m_listDevice, m_nDeviceId);
    }
}

void CDeviceDlg::SetTexts()
{
    if (!g_bChineseUI)
        return;
    m_radioChangeId.SetWindowText("改变当前设备ID");
    m_radioConnect.SetWindowText("连接设备");
    m_btnOk.SetWindowText("确定");
    SetWindowText("设备");
}

void CDeviceDlg::ReadSelectedNumber(const CComboBox& list, int& number)
{
    const int index = list.GetCurSel();
    std::string entry;
    if (index < 0 || list.GetLBText(index, entry) < 0)
        return;
    // The number is kept when nothing is selected, the text is not an integer, or it lies outside
    // 0..65535.
    if (const auto value = text::ParseInteger(entry); value && *value >= 0 && *value <= 0xFFFF)
        number = static_cast<int>(*value);
}

void CDeviceDlg::OnNewIdSelChange()
{
    ReadSelectedNumber(m_listNewId, m_nNewId);
}

void CDeviceDlg::OnDeviceSelChange()
{
    ReadSelectedNumber(m_listDevice, m_nDeviceId);
}

BOOL CDeviceDlg::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)
            SetFocus();
        return FALSE;
    }
    return CDialog::PreTranslateMessage(msg);
}

HBRUSH CDeviceDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The dialog's own background uses the shared background brush; controls keep the default
    // colours.
    if (ctlColor == CTLCOLOR_DLG || wnd == this)
        return &g_brBackground;
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}
