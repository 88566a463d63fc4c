// The view as the link's owner window: the USB link it owns, the controls
// that show the link's state, the device notices, and stopping the link.

#include <mutex>
#include <utility>

#include "app/VelmarView.h"
#include "app/VelmarViewLinkIds.h"
#include "controls/ComBoxBtn.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/SLamp.h"
#include "controls/XPButton.h"
#include "dialogs/DisplayDlg.h"
#include "image/SharedGlobals.h"
#include "link/HidDeviceSource.h"
#include "link/LinkMessages.h"
#include "link/SerialLink.h"
#include "link/UsbLink.h"
#include "model/KTV_Data.h"
#include "protocol/LinkGlobals.h"
#include "res/MessageIds.h"

std::vector<MessageEntry> CVelmarView::LinkMessages()
{
    return {
        MapCommand(linkids::kConnectButton, &CVelmarView::OnConnect),
        MapMessage(WM_LINK_START, &CVelmarView::OnLinkStart),
        MapMessage(WM_LINK_NOTICE, &CVelmarView::OnLinkNotice),
        MapMessage(WM_LINK_IDENTITY, &CVelmarView::OnDeviceIdentity),
        MapMessage(WM_LINK_USB_REOPEN, &CVelmarView::OnUsbReopen),
        MapMessage(WM_LINK_FAILED, &CVelmarView::OnLinkFailed),
        MapMessage(WM_LINK_FIRMWARE_OUTDATED, &CVelmarView::OnFirmwareOutdated),
        MapMessage(WM_LINK_PRESET_READ, &CVelmarView::OnPresetRead),
        MapMessage(WM_LINK_ALL_PRESETS_READ, &CVelmarView::OnAllPresetsRead),
        MapMessage(WM_LINK_BATCH_DONE, &CVelmarView::OnBatchDone),
        MapMessage(WM_LINK_NAME_READ, &CVelmarView::OnPresetNameRead),
        MapMessage(WM_LINK_STATUS, &CVelmarView::OnDeviceStatus),
        MapMessage(WM_LINK_SETUP_READ, &CVelmarView::OnSetupRead),
        MapMessage(WM_LINK_EFFECT_READ, &CVelmarView::OnEffectRead),
        MapMessage(WM_LINK_LIBRARY_READ, &CVelmarView::OnLibraryRead),
        MapMessage(WM_LINK_LEVEL_READ, &CVelmarView::OnLevelRead),
        MapMessage(WM_SET_VIEW_MODE, &CVelmarView::OnSetViewMode),
        MapMessage(WM_LINK_DATA_ERROR, &CVelmarView::OnLinkDataError),
    };
}

void CVelmarView::PostLinkMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    WPARAM number = 0;
    {
        std::lock_guard lock(m_linkNoticesLock);
        const WPARAM generation = m_nLinkGeneration.load();
        if (message == WM_LINK_FAILED)
            wParam = generation;
        number = ++m_nLastLinkNotice;
        m_linkNotices[number] = { message, wParam, lParam, generation };
    }
    // A window destroyed meanwhile, or one whose handle is cleared, drops the notice.
    if (!PostLinkNotice(number, message)) {
        std::lock_guard lock(m_linkNoticesLock);
        m_linkNotices.erase(number);
    }
}

BOOL CVelmarView::PostLinkNotice(WPARAM number, UINT)
{
    return ::PostMessage(m_hLinkWnd.load(), WM_LINK_NOTICE, number, 0);
}

LRESULT CVelmarView::OnLinkNotice(WPARAM number, LPARAM)
{
    LinkNotice notice;
    {
        std::lock_guard lock(m_linkNoticesLock);
        const auto it = m_linkNotices.find(number);
        if (it == m_linkNotices.end())
            return 0;
        notice = it->second;
        m_linkNotices.erase(it);
    }
    // What a link posted before it ended, or before the next one started,
    // changes nothing: not the synchronisation, not the controls, not the link.
    if (notice.generation != m_nLinkGeneration.load())
        return 0;
    return SendMessage(notice.message, notice.wParam, notice.lParam);
}

// ---- The link ----

std::unique_ptr<IHidDeviceSource> CVelmarView::CreateHidSource()
{
    return std::make_unique<SystemHidSource>();
}

void CVelmarView::CreateUsbLink()
{
    if (m_usbLink || m_pData == nullptr)
        return;
    m_hidSource = CreateHidSource();
    m_usbLink = std::make_unique<CUsbLink>(m_command, *m_pData, *this, *this, *m_hidSource);
}

void CVelmarView::RegisterHidNotification()
{
    if (!m_hidNotifier)
        m_hidNotifier = std::make_unique<DeviceNotifier>(*this);
}

void CVelmarView::SyncLinkState()
{
    SetLinkUp(m_usbLink && m_usbLink->IsConnected());
    NoteLinkEnded();
}

void CVelmarView::SetLinkUp(bool up)
{
    const int was = std::exchange(m_bConnected, up ? 1 : 0);
    if (was != 0 && !up)
        ++m_nLinkGeneration; // the ended link's notices still queued are stale
}

void CVelmarView::OnDeviceChange(UINT event, const std::string& path)
{
    if (!m_usbLink)
        return;
    const int wasConnected = m_bConnected;
    if (event == DBT_DEVICEARRIVAL && !wasConnected)
        NoteLinkStart(); // an arrival that starts no link changes nothing that matters here
    m_usbLink->OnDeviceChange(event, path);
    SyncLinkState();
}

BOOL CVelmarView::FindHidDevice()
{
    return m_usbLink && m_usbLink->FindHidDevice() ? TRUE : FALSE;
}

int CVelmarView::StartLink()
{
    if (!m_usbLink)
        return 0;
    const int started = m_usbLink->StartLink();
    SyncLinkState();
    return started;
}

BOOL CVelmarView::StopLink(BOOL full)
{
    if (!m_usbLink) {
        if (full)
            SetLinkUp(false);
        return FALSE;
    }
    const bool stopped = m_usbLink->StopLink(full != FALSE);
    SyncLinkState();
    return stopped ? TRUE : FALSE;
}

int CVelmarView::CloseUsbLink()
{
    if (!m_usbLink)
        return 1;
    const int closed = m_usbLink->CloseUsbLink();
    SyncLinkState();
    return closed;
}

int CVelmarView::StopAndCloseLink()
{
    if (!m_usbLink)
        return 1;
    const bool serialUp = m_bConnected && g_nLinkType.load() == LINK_SERIAL;
    const int closed = m_usbLink->StopAndCloseLink();
    if (serialUp)
        CloseComLink(); // takes g_csLink itself: not held here
    SyncLinkState();
    return closed;
}

void CVelmarView::ReportLinkFailure()
{
    // Each link shows its text only while it is the current type.
    if (g_nLinkType.load() == LINK_SERIAL) {
        if (m_serialLink)
            m_serialLink->ReportLinkFailure();
        return;
    }
    if (m_usbLink)
        m_usbLink->ReportLinkFailure();
    ReportTcpLinkFailure();
}

void CVelmarView::RequestDeviceInfo(int all)
{
    if (m_usbLink)
        m_usbLink->RequestDeviceInfo(all != 0);
}

LRESULT CVelmarView::OnUsbReopen(WPARAM, LPARAM)
{
    if (m_usbLink) {
        m_usbLink->OnUsbReopen();
        SyncLinkState();
    }
    return 0;
}

void CVelmarView::ClearUsbNameReg()
{
    // The claim is the open device's lock: it goes with the device, which
    // closes once the worker has left and no notice can reopen it.
    ReleaseUpgradeAndSerial();
    m_hidNotifier.reset();
    m_usbLink.reset();
    SetLinkUp(false);
}

// ---- The controls that show the link ----

void CVelmarView::KillServiceTimer()
{
    if (GetSafeHwnd() != nullptr)
        KillTimer(linkids::kServiceTimer);
}

void CVelmarView::SetTransferBarPos(int pos)
{
    if (auto* bar = dynamic_cast<CGradientProgressCtrl*>(GetDlgItem(linkids::kTransferBar)))
        bar->SetPos(pos);
    else if (auto* plain = dynamic_cast<CProgressCtrl*>(GetDlgItem(linkids::kTransferBar)))
        plain->SetPos(pos);
}

void CVelmarView::SetPresetNameText(const std::string& text)
{
    if (CWnd* field = GetDlgItem(linkids::kPresetName))
        field->SetWindowText(text);
}

void CVelmarView::SetCaptionText(const std::string& text)
{
    if (CWnd* caption = GetDlgItem(linkids::kCaption))
        caption->SetWindowText(text);
}

void CVelmarView::SetLevelMeter(int level)
{
    if (auto* meter = dynamic_cast<CSLamp*>(GetDlgItem(linkids::kLevelMeter)))
        meter->SetLevel(level);
}

void CVelmarView::HideBusy()
{
    if (g_pProgressDlg != nullptr && g_pProgressDlg->GetSafeHwnd() != nullptr)
        g_pProgressDlg->HideBusy();
}

void CVelmarView::SetConnectButtonImage(bool connected)
{
    if (connected)
        m_msgBox.CloseMessage(); // a link that comes up ends the "unable to connect" shown before
    m_connectImages = res::ConnectButtonImagesFor(connected, g_bChineseUI.load() != 0);
    if (auto* button = dynamic_cast<CXPButton*>(GetDlgItem(linkids::kConnectButton)))
        button->SetBitmaps(
            m_connectImages.checkedNormal, m_connectImages.checkedHover, m_connectImages.checkedPressed, 0, 0, 0);
}

void CVelmarView::ShowMessage(const std::string& text)
{
    if (m_msgBox.IsCreated())
        m_msgBox.ShowMessage(text);
}
