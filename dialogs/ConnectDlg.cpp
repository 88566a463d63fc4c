/*
 * Offers a USB, network or serial link and a port list, starting from the process-wide link type.
 * Clicks on any of the three radios read the group back, and the port list is enabled only for the
 * serial choice. Each list entry maps to its port name through item data that indexes m_portNames,
 * and a selection change updates m_strPort from that table. OK checks the interface, then sets the
 * reuse flag and the link type before closing.
 */
#include "dialogs/ConnectDlg.h"

#include <vector>

#include "controls/SharedDrawing.h"
#include "image/SharedGlobals.h"
#include "platform/device/SerialPortInfo.h"
#include "platform/ui/MessageMap.h"
#include "protocol/LinkGlobals.h"
#include "res/StandbyDialogTemplates.h"

namespace
{
constexpr const char* kNoPort = "NULL";
}

CConnectDlg::CConnectDlg(CWnd* parent)
    : CDialog(res::IDD_CONNECT, parent)
{
}

const MessageMap* CConnectDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommand(res::IDC_LINK_USB, &CConnectDlg::OnUsb),
            MapCommand(res::IDC_LINK_WIFI, &CConnectDlg::OnWifi),
            MapCommand(res::IDC_LINK_COM, &CConnectDlg::OnCom),
            MapNotification(res::IDC_PORT_LIST, CBN_SELCHANGE, &CConnectDlg::OnPortSelChange),
        });
    return &map;
}

void CConnectDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, res::IDC_PORT_LIST, m_list);
    DDX_Control(dx, res::IDC_LINK_USB, m_radioUsb);
    DDX_Control(dx, res::IDC_LINK_WIFI, m_radioWifi);
    DDX_Control(dx, res::IDC_LINK_COM, m_radioCom);
    DDX_Control(dx, IDOK, m_btnLink);
    DDX_Radio(dx, res::IDC_LINK_USB, m_nInterface);
}

BOOL CConnectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (CButtonRadio* radio : { &m_radioUsb, &m_radioWifi, &m_radioCom })
        radio->SetTextColor(RGB(0, 0, 0));
    if (g_bChineseUI) {
        m_radioUsb.SetWindowText("使用USB连接到设备");
        m_radioWifi.SetWindowText("使用WIFI无线连接到设备");
        m_radioCom.SetWindowText("使用COM连接到设备");
        m_btnLink.SetWindowText("联机");
        SetWindowText("联机");
    }
    // Must come before UpdateData(FALSE), which pushes m_nInterface into the radios; otherwise the
    // radios would show the initial 0.
    m_nInterface = g_nLinkType;
    m_list.EnableWindow(m_nInterface == LINK_SERIAL);
    FillPortList();
    UpdateData(FALSE);
    return TRUE;
}

void CConnectDlg::FillPortList()
{
    std::vector<SerialPortInfo> ports;
    EnumerateSerialPorts(ports, false); // on a failure the ports found before it stay
    // The list and the name table are cleared together, so item data always indexes the current
    // table when this runs again.
    m_list.ResetContent();
    m_portNames.clear();
    int firstUsb = -1;
    int chosen = -1;
    for (const SerialPortInfo& port : ports) {
        if (port.portName.empty())
            continue;
        // The user reads the port's friendly name; the link opens its port name.
        const int index = m_list.AddString(port.displayName.empty() ? port.portName : port.displayName);
        // A failed AddString gives a negative index; that port then gets neither an entry nor a
        // name slot.
        if (index < 0)
            continue;
        // The name's slot, not the list position, goes into item data, so the mapping holds
        // wherever the list places the entry. Example: if the list sorts COM7 and COM3 into the
        // order COM3, COM7, entry 0 carries slot 1.
        m_list.SetItemData(index, m_portNames.size());
        m_portNames.push_back(port.portName);
        if (firstUsb < 0 && port.usb)
            firstUsb = index;
        // Keeps the previously chosen port if it is still present; the first match wins.
        if (chosen < 0 && port.portName == m_strPort)
            chosen = index;
    }
    // With no usable port, a lone "NULL" entry is selected and m_strPort is set to it, so GetPort
    // does not return a stale name.
    if (m_list.GetCount() == 0) {
        m_list.AddString(kNoPort);
        m_list.SetCurSel(0);
        m_strPort = kNoPort;
        return;
    }
    // Fallback order is the previous port, then the first USB port, then entry 0. Example: the
    // previous port is gone, COM1 (not USB) is at 0 and COM4 (USB) is at 1, so entry 1 is
    // selected.
    if (chosen < 0)
        chosen = firstUsb >= 0 ? firstUsb : 0;
    m_list.SetCurSel(chosen);
    m_strPort = PortNameAt(chosen);
}

std::string CConnectDlg::PortNameAt(int index) const
{
    // An index outside the list maps to m_portNames.size(), which the next test turns into "NULL".
    // Any item data past the table also gives "NULL", as with the lone "NULL" entry when the table
    // is empty.
    const std::uintptr_t k = index >= 0 && index < m_list.GetCount() ? m_list.GetItemData(index) : m_portNames.size();
    return k < m_portNames.size() ? m_portNames[k] : std::string(kNoPort);
}

void CConnectDlg::ReadInterface()
{
    UpdateData(TRUE);
    // The port list is enabled only for the serial choice.
    m_list.EnableWindow(m_nInterface == LINK_SERIAL);
}

void CConnectDlg::OnUsb()
{
    ReadInterface();
}

void CConnectDlg::OnWifi()
{
    ReadInterface();
}

void CConnectDlg::OnCom()
{
    ReadInterface();
}

void CConnectDlg::OnPortSelChange()
{
    const int index = m_list.GetCurSel();
    // With no selection (-1) the previous port stays.
    if (index >= 0)
        m_strPort = PortNameAt(index);
}

void CConnectDlg::OnOK()
{
    // A failed exchange leaves the dialog open.
    if (!UpdateData(TRUE))
        return;
    if (m_nInterface < LINK_USB || m_nInterface > LINK_SERIAL)
        return; // no interface chosen: the dialog stays open
    // Compared before g_nLinkType is overwritten. Example: serial chosen again while the link type
    // is serial gives 1; switching from USB to network gives 0.
    g_bReuseRunningLink = m_nInterface == g_nLinkType ? 1 : 0;
    g_nLinkType = m_nInterface;
    EndDialog(IDOK);
}

HBRUSH CConnectDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // Only the dialog's own background takes the shared brush; controls keep the base colours.
    if (ctlColor == CTLCOLOR_DLG || wnd == this)
        return &g_brBackground;
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}
