#pragma once
// CUpgradeDlg: the modal "Device Firmware Update" window (template 270). The
// user picks a firmware file and starts the update: the view's update
// (CUpgradeTransfer) loads the file, stops the running link and searches the
// processor again, every 50 ms from this window's timer for up to 10 s, so
// the window keeps handling events; then the link's worker runs the transfer
// and moves the bar. The same window restores the processor's factory
// settings. While an update searches or runs, closing, browsing and the reset
// are refused with a message and start does nothing, and Enter and Escape
// close nothing; otherwise Escape closes the window as Cancel (it has no close
// box of its own).
//
// While the window exists, g_pUpgradeProgress and g_pUpgradeStatus
// (link/LinkOwner.h) hold its bar and its status text for the link; both are
// cleared before the window goes.
//
// User-interface thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/BitButton.h"
#include "controls/ButtonRadio.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/SxGroupBox.h"
#include "controls/TransparentStatic.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "res/UpgradeTemplate.h"

class IMainViewForDialogs;
class CProgressBarLink;
class CStatusTextLink;

class CUpgradeDlg : public CDialog
{
public:
    static constexpr UINT IDD = res::upgrade::kTemplate;
    static constexpr UINT_PTR kSearchTimer = 1;
    static constexpr COLORREF kStatusColour = RGB(0, 0, 255);

    // view: not owned, outlives the window.
    explicit CUpgradeDlg(IMainViewForDialogs& view, CWnd* parent = nullptr);
    ~CUpgradeDlg() override;

    // The refusal while an update searches or runs.
    static std::string RefusalText();
    // An update searches the processor or runs.
    bool IsBusy() const;
    CGradientProgressCtrl& Bar() { return m_progress; }
    // The chosen serial port's name ("NULL" when none is present).
    const std::string& GetPort() const { return m_strPort; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    const MessageMap* GetMessageMap() const override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnTimer(UINT_PTR id) override;
    // The path field: dark text on white, so it stands out from the background.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnClose() override;
    void OnDestroy() override;
    // Enter and Escape reach no button (PreTranslateMessage): the dialog's own OK and Cancel end nothing.
    void OnOK() override { }
    void OnCancel() override { }

    void OnStart();
    void OnBrowse();
    void OnFactoryReset();
    void OnButtonCancel();
    void OnButtonClose();
    // Lists the present serial ports (not opened) by their display names and
    // selects the chosen one, else the first USB port, else the first; "NULL"
    // alone when there is none.
    void FillComPortList();

private:
    LRESULT OnBarSetRange(WPARAM lower, LPARAM upper);
    LRESULT OnBarSetPos(WPARAM pos, LPARAM);
    LRESULT OnBarOffsetPos(WPARAM delta, LPARAM);
    LRESULT OnStatusChanged(WPARAM, LPARAM);
    // The search found the processor: the bar shows 0 of the file's range.
    void OnTransferStarted();
    void EndSearch();
    void CloseUnlessBusy();
    // The buttons' bitmaps in the interface language; each shown button takes
    // its face's size, so the whole face and its label show.
    void SetButtonSkins();
    void ReleaseLinks();

    IMainViewForDialogs& m_view;
    int m_nInterface = 0; // 0 USB, 1 network, 2 serial port
    std::string m_strPort;
    // Each listed port's display name with the name it is opened by ("ttyUSB0").
    std::vector<std::pair<std::string, std::string>> m_portNames;
    int m_nStartResult = 0;

    CBitmap m_bmBackChinese;
    CBitmap m_bmBackEnglish;
    CBrush m_brField { RGB(255, 255, 255) };
    CEdit m_editPath;
    CBitButton m_btnBrowse;
    CBitButton m_btnStart;
    CBitButton m_btnReset;
    CBitButton m_btnCancel;
    CBitButton m_btnClose;
    CGradientProgressCtrl m_progress;
    CTransparentStatic m_status;
    CButtonRadio m_radioUsb;
    CButtonRadio m_radioWifi;
    CButtonRadio m_radioCom;
    CComboBox m_portList;
    CSxGroupBox m_groupFile;
    CSxGroupBox m_groupInterface;
    CTransparentStatic m_labelFile;
    CTransparentStatic m_labelInterface;

    std::shared_ptr<CProgressBarLink> m_barLink;
    std::shared_ptr<CStatusTextLink> m_statusLink;
};

// The firmware-update command of the surface's menu: runs the window
// modally, then clears g_pUpgradeProgress and g_bUpgrading. Its result.
int RunFirmwareUpdateDialog(IMainViewForDialogs& view, CWnd* parent = nullptr);
