#pragma once
// The device number: either a new number for the processor (1 to 250) or a
// device to connect to, from the link's table of device numbers. Enter and
// Escape close nothing. Nothing in the program opens it yet.
// User-interface thread.

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CDeviceDlg : public CDialog
{
public:
    explicit CDeviceDlg(CWnd* parent = nullptr);

    // 0 change the current device id, 1 connect to a device.
    int GetMode() const { return m_nMode; }
    int GetNewId() const { return m_nNewId; }
    // The chosen device's number, 0 when the table offers none.
    int GetDeviceId() const { return m_nDeviceId; }

    // Key-downs pass without the dialog keys; Enter and Escape first move the
    // focus to the dialog window.
    BOOL PreTranslateMessage(MSG* msg) override;

    // The number of the selected entry into the new number or the chosen
    // device number. No notification of the lists reaches them.
    void OnNewIdSelChange();
    void OnDeviceSelChange();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void FillLists();
    void SetTexts();

private:
    // The number that the selected entry of list shows; keep when none is selected.
    static void ReadSelectedNumber(const CComboBox& list, int& number);

    CComboBox m_listNewId;
    CComboBox m_listDevice;
    CButton m_radioChangeId;
    CButton m_radioConnect;
    CButton m_btnOk;
    int m_nMode = 0;
    int m_nNewId = 0;
    int m_nDeviceId = 0;
};
