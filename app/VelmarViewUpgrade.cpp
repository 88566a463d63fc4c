// The firmware update on the view: the transfer it owns next to the USB link,
// the firmware-update window, the update's end, the factory reset, and what
// the update shows on the surface (IUpgradeHost).

#include <mutex>

#include "app/VelmarView.h"
#include "app/VelmarViewLinkIds.h"
#include "dialogs/MainViewForDialogs.h"
#include "dialogs/UpgradeDlg.h"
#include "image/SharedGlobals.h"
#include "link/LinkMessages.h"
#include "link/SerialLink.h"
#include "link/UsbLink.h"
#include "model/KTV_Data.h"
#include "platform/core/Settings.h"
#include "platform/gdi/Diagnostics.h"
#include "platform/ui/UiServices.h"
#include "protocol/FrameBuilders.h"
#include "protocol/LinkGlobals.h"
#include "res/ResourceIds.h"

std::vector<MessageEntry> CVelmarView::UpgradeMessages()
{
    return {
        MapCommand(ID_FIRMWARE_UPDATE, &CVelmarView::OnFirmwareUpdate),
        MapMessage(WM_LINK_UPGRADE_DONE, &CVelmarView::OnUpgradeDone),
    };
}

void CVelmarView::CreateUpgradeTransfer()
{
    if (!m_usbLink || m_upgrade)
        return;
    m_upgrade = std::make_unique<CUpgradeTransfer>(m_command, *m_usbLink, *this, *this);
    m_upgrade->SetNetworkConnect([this](bool reuse) { return ConnectTcpForUpgrade(reuse ? TRUE : FALSE); });
}

void CVelmarView::LoadFirmwareHistory()
{
    if (!m_upgrade)
        return;
    m_upgrade->SetFirmwareFolder(m_szFirmwareFolder);
    SettingsStore store(SettingsStore::DefaultPath());
    m_upgrade->LoadUpgradeFileHistory(store);
}

void CVelmarView::ReleaseUpgradeAndSerial()
{
    // The worker and the older link thread run the update's transaction and
    // the port thread feeds the engine: all end before what they use goes.
    StopOlderLinkThread();
    if (m_usbLink)
        m_usbLink->StopLink(false);
    m_upgrade.reset();
    if (m_serialLink)
        m_serialLink->Port().StopThread();
}

CUpgradeTransfer& CVelmarView::FirmwareUpgrade()
{
    SABRELI_ASSERT(m_upgrade != nullptr);
    return *m_upgrade;
}

void CVelmarView::OnFirmwareUpdate()
{
    if (!m_upgrade)
        return;
    RunFirmwareUpdateDialog(*this);
    SyncLinkState();
}

LRESULT CVelmarView::OnUpgradeDone(WPARAM wParam, LPARAM lParam)
{
    if (m_upgrade) {
        m_upgrade->OnUpgradeDone(wParam, lParam);
        SyncLinkState();
    }
    return 0;
}

// ---- IUpgradeHost ----

void CVelmarView::ShowMessageBox(const std::string& text)
{
    UiServices().MessageBox(this, text, AfxGetAppName(), MB_OK);
}

void CVelmarView::SetTransferBarRange(int lower, int upper)
{
    if (auto* bar = dynamic_cast<CGradientProgressCtrl*>(GetDlgItem(linkids::kTransferBar)))
        bar->SetRange(lower, upper);
    else if (auto* plain = dynamic_cast<CProgressCtrl*>(GetDlgItem(linkids::kTransferBar)))
        plain->SetRange32(lower, upper);
}

void CVelmarView::CloseTransportLink()
{
    if (g_nLinkType.load() == LINK_SERIAL)
        CloseComLink();
    else if (g_nLinkType.load() == LINK_NETWORK)
        CloseTcpLink();
}

int CVelmarView::ConnectTransportForUpgrade(bool reuse)
{
    if (g_nLinkType.load() == LINK_SERIAL && m_serialLink)
        return m_serialLink->ConnectForUpgrade(reuse);
    return 0;
}
