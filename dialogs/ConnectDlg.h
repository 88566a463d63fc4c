#pragma once
// The link choice: USB, network or serial port (with the port), handed to
// the process-wide link type when the user presses Link. Nothing in the
// program opens it yet. User-interface thread.

#include <string>
#include <vector>

#include "controls/ButtonRadio.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CConnectDlg : public CDialog
{
public:
    explicit CConnectDlg(CWnd* parent = nullptr);

    // The chosen serial port's name ("ttyUSB0"), or "NULL" when none is present.
    const std::string& GetPort() const { return m_strPort; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // Link: g_bReuseRunningLink := the interface is unchanged, g_nLinkType := the interface.
    void OnOK() override;
    const MessageMap* GetMessageMap() const override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

    void OnUsb();
    void OnWifi();
    void OnCom();
    void OnPortSelChange();
    // Lists the present serial ports (not opened) by their friendly names and
    // selects the chosen one, else the first USB port, else the first; "NULL"
    // alone when there is none.
    void FillPortList();

private:
    void ReadInterface();
    // The port name behind list entry index; "NULL" for the entry that stands for none.
    std::string PortNameAt(int index) const;

    int m_nInterface = 0; // 0 USB, 1 network, 2 serial port
    CComboBox m_list;
    CButtonRadio m_radioUsb;
    CButtonRadio m_radioWifi;
    CButtonRadio m_radioCom;
    CButton m_btnLink;
    std::string m_strPort;
    std::vector<std::string> m_portNames; // the port name of each list entry
};
