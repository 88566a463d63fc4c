/*
 * Runs the firmware update window. Start hands the file and the chosen interface to the view's
 * CUpgradeTransfer, which loads the file, stops the link and begins the search. A search that is
 * still going is stepped by kSearchTimer ticks until it connects or fails. OnInitDialog publishes
 * a progress link and a status link, built on this window's handle, into atomic globals. The
 * link's worker then posts bar and status messages, which the handlers here apply to the controls.
 * ReleaseLinks withdraws both links on destruction, and IsBusy blocks browsing, the reset and
 * closing while an update searches or runs.
 */
#include "dialogs/UpgradeDlg.h"

#include "controls/SharedDrawing.h"
#include <algorithm>
#include <climits>
#include <filesystem>
#include <vector>

#include "dialogs/MainViewForDialogs.h"
#include "dialogs/ProgressBarLink.h"
#include "dialogs/StatusTextLink.h"
#include "image/SharedGlobals.h"
#include "link/UpgradeTransfer.h"
#include "platform/core/Settings.h"
#include "platform/device/SerialPortInfo.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowDC.h"
#include "protocol/LinkGlobals.h"

namespace
{
namespace ids = res::upgrade;

// This text is shown and kept as the port when no serial port is listed.
constexpr const char* kNoPort = "NULL";
constexpr const char* kFirmwareFilter = "Firmware|*.mva;*.MVA;*.contr;*.CONTR||";
constexpr DWORD kFirmwareDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;

bool Chinese()
{
    return g_bChineseUI.load() != 0;
}

// The value round-trips through the signed LPARAM, so a posted negative number survives: a WPARAM
// made from -5 comes back as -5.
int Signed(WPARAM value)
{
    return static_cast<int>(static_cast<LPARAM>(value));
}

std::string SearchingText()
{
    return Chinese() ? "搜索待升级设备" : "Search for upgraded devices";
}

// The view's file dialog for firmware files; the choice goes to the update
// with the process's folder and into the history.
bool ChooseFirmwareFile(CWnd* owner, CUpgradeTransfer& transfer)
{
    FileDialogRequest request;
    request.open = true;
    request.filters = ParseFileFilter(kFirmwareFilter);
    request.flags = kFirmwareDialogFlags;
    if (!UiServices().FileDialog(owner, request))
        return false;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    SettingsStore store(SettingsStore::DefaultPath());
    // If the current folder cannot be read, an empty folder is passed instead.
    transfer.TakeChosenFile(request.path, error ? std::string() : current.string(), store);
    return true;
}
} // namespace

CUpgradeDlg::CUpgradeDlg(IMainViewForDialogs& view, CWnd* parent)
    : CDialog(IDD, parent)
    , m_view(view)
{
}

CUpgradeDlg::~CUpgradeDlg()
{
    ReleaseLinks();
    DestroyWindow();
}

std::string CUpgradeDlg::RefusalText()
{
    return Chinese() ? "更新中 请勿关闭!" : "Don't close up the update!";
}

bool CUpgradeDlg::IsBusy() const
{
    // The dialog is busy during the transfer (g_bUpgrading) and also during the search that
    // precedes it.
    return g_bUpgrading.load() != 0 || m_view.FirmwareUpgrade().IsSearching();
}

const MessageMap* CUpgradeDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommand(ids::kStartButton, &CUpgradeDlg::OnStart),
            MapCommand(ids::kBrowseButton, &CUpgradeDlg::OnBrowse),
            MapCommand(ids::kCancelButton, &CUpgradeDlg::OnButtonCancel),
            MapCommand(ids::kFactoryResetButton, &CUpgradeDlg::OnFactoryReset),
            MapCommand(ids::kCloseButton, &CUpgradeDlg::OnButtonClose),
            MapMessage(WM_PROGRESSBAR_SETRANGE, &CUpgradeDlg::OnBarSetRange),
            MapMessage(WM_PROGRESSBAR_SETPOS, &CUpgradeDlg::OnBarSetPos),
            MapMessage(WM_PROGRESSBAR_OFFSETPOS, &CUpgradeDlg::OnBarOffsetPos),
            MapMessage(WM_STATUSTEXT_CHANGED, &CUpgradeDlg::OnStatusChanged),
        });
    return &map;
}

void CUpgradeDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, ids::kPathEdit, m_editPath);
    DDX_Control(dx, ids::kBrowseButton, m_btnBrowse);
    DDX_Control(dx, ids::kStartButton, m_btnStart);
    DDX_Control(dx, ids::kFactoryResetButton, m_btnReset);
    DDX_Control(dx, ids::kCancelButton, m_btnCancel);
    DDX_Control(dx, ids::kCloseButton, m_btnClose);
    DDX_Control(dx, ids::kProgressBar, m_progress);
    DDX_Control(dx, ids::kStatusText, m_status);
    DDX_Control(dx, ids::kRadioUsb, m_radioUsb);
    DDX_Control(dx, ids::kRadioWifi, m_radioWifi);
    DDX_Control(dx, ids::kRadioCom, m_radioCom);
    DDX_Control(dx, ids::kPortList, m_portList);
    DDX_Control(dx, ids::kFileGroup, m_groupFile);
    DDX_Control(dx, ids::kInterfaceGroup, m_groupInterface);
    DDX_Control(dx, ids::kFileLabel, m_labelFile);
    DDX_Control(dx, ids::kInterfaceLabel, m_labelInterface);
    DDX_Radio(dx, ids::kRadioUsb, m_nInterface);
}

BOOL CUpgradeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bmBackChinese.LoadBitmap(ids::kBackgroundChinese);
    m_bmBackEnglish.LoadBitmap(ids::kBackgroundEnglish);
    FillComPortList();

    const bool chinese = Chinese();
    SetWindowText(chinese ? "设备固件更新" : "Device Firmware Update");
    m_groupInterface.SetText(chinese ? "通信接口" : "Communication interface");
    m_groupFile.SetText(chinese ? "文件" : "Update File");
    m_labelFile.SetWindowText(chinese ? "Hex文件" : "File");
    m_labelInterface.SetWindowText(chinese ? "通信接口" : "Communication interface");
    SetButtonSkins();

    m_editPath.SetWindowText(g_strFirmwarePath);

    m_progress.SetShowText(TRUE);
    // The link holds only this window's handle; it is published through an atomic global so that
    // the link's worker can post to the bar.
    m_barLink = std::make_shared<CProgressBarLink>(GetSafeHwnd());
    g_pUpgradeProgress.store(m_barLink);

    m_status.SetTextColor(kStatusColour);
    m_status.SetWindowText("");
    m_statusLink = std::make_shared<CStatusTextLink>(GetSafeHwnd());
    // From here on, status text set by the link reaches OnStatusChanged as WM_STATUSTEXT_CHANGED.
    g_pUpgradeStatus.store(m_statusLink);
    return TRUE;
}

void CUpgradeDlg::SetButtonSkins()
{
    const bool chinese = Chinese();
    const auto set = [this](CBitButton& button, const ids::ButtonSkins& skins) {
        button.SetBitmaps(skins.normal, skins.hover, skins.pressed, skins.normal, skins.hover, skins.pressed);
        CBitmap face;
        // Hidden buttons and faces whose bitmap fails to load keep their template size.
        if (!(button.GetStyle() & WS_VISIBLE) || !face.LoadBitmap(skins.normal))
            return;
        CRect rect;
        button.GetWindowRect(&rect);
        // SetWindowPos takes the position in the parent's client coordinates, so the screen
        // rectangle is converted first.
        ScreenToClient(&rect);
        const CSize size = face.GetSize();
        button.SetWindowPos(nullptr, rect.left, rect.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    set(m_btnBrowse, chinese ? ids::kBrowseChinese : ids::kBrowseEnglish);
    set(m_btnStart, chinese ? ids::kStartChinese : ids::kStartEnglish);
    set(m_btnReset, chinese ? ids::kResetChinese : ids::kResetEnglish);
    set(m_btnCancel, chinese ? ids::kCancelChinese : ids::kCancelEnglish);
    set(m_btnClose, chinese ? ids::kCloseChinese : ids::kCloseEnglish);
}

void CUpgradeDlg::FillComPortList()
{
    std::vector<SerialPortInfo> ports;
    EnumerateSerialPorts(ports, false); // on a failure the ports found before it stay
    m_portList.ResetContent();
    m_portNames.clear();
    // This points into ports, which lives until the function ends, so it stays valid for the
    // choice below.
    const std::string* firstUsb = nullptr;
    for (const SerialPortInfo& port : ports) {
        const std::string& name = port.displayName.empty() ? port.portName : port.displayName;
        if (name.empty())
            continue;
        // A name the list refused is not recorded, so m_portNames matches the listed entries.
        if (m_portList.AddString(name) < 0)
            continue;
        m_portNames.emplace_back(name, port.portName);
        if (firstUsb == nullptr && port.usb)
            firstUsb = &name;
    }
    if (m_portList.GetCount() == 0) {
        m_portList.AddString(kNoPort);
        m_portList.SetCurSel(0);
        m_strPort = kNoPort;
        return;
    }
    // A previous choice is kept if it is still listed; otherwise the first USB port is tried, and
    // then index 0. For example, a previous "COM3" that is gone with a USB port present selects
    // that USB port.
    int chosen = m_strPort.empty() ? -1 : m_portList.FindString(0, m_strPort);
    if (chosen < 0 && firstUsb != nullptr) {
        m_strPort = *firstUsb;
        chosen = m_portList.FindString(0, m_strPort);
    }
    if (chosen < 0)
        chosen = 0;
    m_portList.SetCurSel(chosen);
    // m_strPort is rewritten with the exact listed text, which OnStart matches against
    // m_portNames.
    m_portList.GetLBText(chosen, m_strPort);
}

// ---- Start, browse, reset ----

void CUpgradeDlg::OnStart()
{
    if (IsBusy())
        return;
    // The typed path is stored before loading, and the load reads the file named by this global.
    g_strFirmwarePath = m_editPath.GetWindowText();
    // This reads the radio choice into m_nInterface.
    UpdateData(TRUE);
    CUpgradeTransfer& transfer = m_view.FirmwareUpgrade();
    // The connection state is taken before StopLinkForUpgrade closes the link.
    const bool wasConnected = m_view.IsConnected();
    if (!transfer.LoadUpgradeFile()) {
        m_editPath.SetWindowText(g_strFirmwarePath);
        return;
    }
    transfer.StopLinkForUpgrade();
    if (m_nInterface == LINK_SERIAL) {
        // The bare name the port is opened by ("/dev/" followed by it).
        g_strComPort = m_strPort;
        for (const auto& [display, name] : m_portNames)
            if (display == m_strPort)
                g_strComPort = name;
    }
    // Whichever road: the link that ran was closed just now, so the
    // processor is searched afresh and never reused.
    if (wasConnected && g_nLinkType.load() == m_nInterface) {
        g_bReuseRunningLink = 0;
    } else {
        // Example: connected over USB (0) and choosing serial (2) sets the flag to 1 and the link
        // type to 2.
        g_bReuseRunningLink = wasConnected ? 1 : 0;
        g_nLinkType = m_nInterface;
    }
    switch (transfer.BeginSearch()) {
    case CUpgradeTransfer::Search::Connected:
        m_nStartResult = 1;
        // The processor was found at once, so no timer is started.
        OnTransferStarted();
        break;
    case CUpgradeTransfer::Search::Searching:
        m_status.SetWindowText(SearchingText());
        // Each tick steps the search once, so the window keeps handling messages between steps.
        SetTimer(kSearchTimer, static_cast<UINT>(CUpgradeTransfer::kSearchStepMs));
        break;
    case CUpgradeTransfer::Search::Failed:
        m_nStartResult = 0;
        break;
    }
}

void CUpgradeDlg::OnTimer(UINT_PTR id)
{
    // Timers other than the search timer go to the base.
    if (id != kSearchTimer) {
        CDialog::OnTimer(id);
        return;
    }
    switch (m_view.FirmwareUpgrade().ContinueSearch()) {
    case CUpgradeTransfer::Search::Connected:
        // The timer is killed on both final outcomes; only Searching leaves it running.
        EndSearch();
        m_nStartResult = 1;
        OnTransferStarted();
        break;
    case CUpgradeTransfer::Search::Searching:
        m_status.SetWindowText(SearchingText());
        break;
    case CUpgradeTransfer::Search::Failed:
        EndSearch();
        m_nStartResult = 0;
        break;
    }
}

HBRUSH CUpgradeDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (wnd == &m_editPath && dc != nullptr) {
        dc->SetTextColor(RGB(20, 20, 28));
        dc->SetBkColor(RGB(255, 255, 255));
        // The brush is a member, so it outlives every paint that uses it.
        return &m_brField;
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CUpgradeDlg::EndSearch()
{
    KillTimer(kSearchTimer);
}

void CUpgradeDlg::OnTransferStarted()
{
    // The bar's range is the block count the loaded file produced.
    m_progress.SetRange(0, g_nUpgradeBlocks.load());
    m_progress.SetPos(0);
}

void CUpgradeDlg::OnBrowse()
{
    if (IsBusy()) {
        UiServices().MessageBox(this, RefusalText(), AfxGetAppName(), MB_OK);
        return;
    }
    ChooseFirmwareFile(this, m_view.FirmwareUpgrade());
    m_editPath.SetWindowText(g_strFirmwarePath);
}

void CUpgradeDlg::OnFactoryReset()
{
    if (IsBusy()) {
        UiServices().MessageBox(this, RefusalText(), AfxGetAppName(), MB_OK);
        return;
    }
    const std::string question = Chinese()
        ? "恢复出厂设置后，您的数据会全部丢失，这个过程是不可恢复的！ 选择'是'则清除数据，选择'否'则不进行操作"
        : "After restoring the factory settings, all your data will be lost. This process is not recoverable!  "
          "Choose 'YES' to clear the data, and choose 'NO' to do nothing.";
    if (UiServices().MessageBox(this, question, AfxGetAppName(), MB_YESNO) != IDYES)
        return;
    // A processor whose settings are not read yet takes no reset: it would
    // be reported as done and never sent.
    if (!m_view.QueueFactoryReset())
        UiServices().MessageBox(this, Chinese() ? "设备未连接" : "The device is not connected", AfxGetAppName(), MB_OK);
    // The window closes even when the reset could not be queued, after the message has been shown.
    EndDialog(IDOK);
}

// ---- Closing ----

void CUpgradeDlg::CloseUnlessBusy()
{
    if (IsBusy()) {
        UiServices().MessageBox(this, RefusalText(), AfxGetAppName(), MB_OK);
        return;
    }
    EndDialog(IDCANCEL);
}

void CUpgradeDlg::OnClose()
{
    CloseUnlessBusy();
}

void CUpgradeDlg::OnButtonCancel()
{
    CloseUnlessBusy();
}

void CUpgradeDlg::OnButtonClose()
{
    CloseUnlessBusy();
}

void CUpgradeDlg::ReleaseLinks()
{
    if (m_barLink) {
        std::shared_ptr<ILinkProgressBar> mine = m_barLink;
        // The global is cleared only if it still holds this window's link, so a link published
        // later is left alone.
        g_pUpgradeProgress.compare_exchange_strong(mine, nullptr);
        // Resetting the member makes a second call, from the destructor after OnDestroy, do
        // nothing.
        m_barLink.reset();
    }
    if (m_statusLink) {
        std::shared_ptr<ILinkStatusText> mine = m_statusLink;
        g_pUpgradeStatus.compare_exchange_strong(mine, nullptr);
        m_statusLink.reset();
    }
}

void CUpgradeDlg::OnDestroy()
{
    // If the window is destroyed during a search, the timer stops stepping it.
    KillTimer(kSearchTimer);
    ReleaseLinks();
    CDialog::OnDestroy();
}

BOOL CUpgradeDlg::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN) {
        // While busy, Escape ends nothing and falls through to the focus change below.
        if (msg->wParam == VK_ESCAPE && !IsBusy()) {
            EndDialog(IDCANCEL); // the window has no close box of its own
            return TRUE;
        }
        if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)
            SetFocus();
        // Every key-down, including Tab and the arrows, returns before the base's handling.
        return FALSE; // on to the focused window, without dialog keys
    }
    return CDialog::PreTranslateMessage(msg);
}

// ---- The link's bar and status text ----

LRESULT CUpgradeDlg::OnBarSetRange(WPARAM lower, LPARAM upper)
{
    // The lower bound is read as signed; the upper bound is cast from LPARAM to int.
    m_progress.SetRange(Signed(lower), static_cast<int>(upper));
    m_progress.Invalidate(TRUE);
    return 0;
}

LRESULT CUpgradeDlg::OnBarSetPos(WPARAM pos, LPARAM)
{
    m_progress.SetPos(Signed(pos));
    return 0;
}

LRESULT CUpgradeDlg::OnBarOffsetPos(WPARAM delta, LPARAM)
{
    // The sum is taken in 64 bits and clamped, so INT_MAX - 1 plus 5 gives INT_MAX instead of
    // overflowing.
    const long long next = static_cast<long long>(m_progress.GetPos()) + Signed(delta);
    m_progress.SetPos(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
    return 0;
}

LRESULT CUpgradeDlg::OnStatusChanged(WPARAM, LPARAM)
{
    // After ReleaseLinks, a message still in the queue finds no link and changes nothing.
    if (m_statusLink)
        m_status.SetWindowText(m_statusLink->Take());
    return 0;
}

// ---- Painting ----

void CUpgradeDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawBitmap(dc, Chinese() ? m_bmBackChinese : m_bmBackEnglish);
}

BOOL CUpgradeDlg::OnEraseBkgnd(CDC*)
{
    return TRUE; // the background bitmap covers the client area
}

int RunFirmwareUpdateDialog(IMainViewForDialogs& view, CWnd* parent)
{
    int result = 0;
    {
        // The inner scope runs the destructor, which withdraws the links and destroys the window,
        // before the globals are cleared.
        CUpgradeDlg dialog(view, parent);
        result = dialog.DoModal();
    }
    // The progress global is cleared whatever ReleaseLinks left in it, and the upgrading flag is
    // dropped even if a transfer was started.
    g_pUpgradeProgress.store(nullptr);
    g_bUpgrading = 0;
    return result;
}
