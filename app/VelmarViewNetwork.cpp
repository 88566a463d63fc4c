// The network link on the view: opening, closing and reconnecting the
// connection, its messages, and its branches of the link start and the
// firmware update's connect step. The link itself is CTcpLink.

#include <mutex>

#include "app/VelmarViewNetworkAdapter.h"
#include "controls/SLamp.h"
#include "link/LinkMessages.h"
#include "link/UsbLink.h"
#include "platform/ui/UiServices.h"
#include "protocol/LinkGlobals.h"

namespace
{
// The six level meters (1404..1409).
constexpr UINT kFirstMeter = 1404;
// The meters are found by consecutive control IDs from kFirstMeter. A missing ID, or an item that
// is not a CSLamp, is skipped.
constexpr int kMeters = 6;
} // namespace

// ---- What the link changes on the view ----

void CVelmarView::NetworkViewAdapter::SetConnected(bool connected)
{
    // The USB link object, when there is one, keeps the same connected state as the view.
    if (m_view.m_usbLink)
        m_view.m_usbLink->SetConnected(connected);
    m_view.SetLinkUp(connected);
}

void CVelmarView::NetworkViewAdapter::SetBatchCount(int count)
{
    if (m_view.m_usbLink)
        m_view.m_usbLink->SetBatchCount(count);
}

void CVelmarView::NetworkViewAdapter::SetLevelMeters(int level)
{
    for (int n = 0; n < kMeters; ++n)
        if (auto* meter = dynamic_cast<CSLamp*>(m_view.GetDlgItem(static_cast<int>(kFirstMeter) + n)))
            meter->SetLevel(level);
}

void CVelmarView::NetworkViewAdapter::ShowMessageBox(const std::string& text)
{
    AfxMessageBox(text);
}

void CVelmarView::NetworkViewAdapter::CloseCurrentLink()
{
    // The link is stopped fully before closing. Any link type other than network or USB is closed
    // through StopAndCloseLink.
    m_view.StopLink(TRUE);
    switch (g_nLinkType.load()) {
    case LINK_NETWORK:
        m_view.CloseTcpLink();
        break;
    case LINK_USB:
        m_view.CloseUsbLink();
        break;
    default:
        m_view.StopAndCloseLink();
        break;
    }
}

// ---- The view's members ----

std::vector<MessageEntry> CVelmarView::NetworkMessages()
{
    return {
        MapMessage(WM_LINK_TCP_ERROR, &CVelmarView::OnTcpError),
        MapMessage(WM_LINK_TCP_DATA, &CVelmarView::OnTcpData),
    };
}

// The link is made once, and only when a model exists. The adapter is created first because the
// link is given a reference to it.
bool CVelmarView::EnsureNetworkLink()
{
    if (m_tcpLink)
        return true;
    if (m_pData == nullptr)
        return false;
    m_networkView = std::make_shared<NetworkViewAdapter>(*this);
    m_tcpLink = std::make_unique<CTcpLink>(m_command, *m_pData, *this, *m_networkView);
    return true;
}

CTcpLink* CVelmarView::TcpLink()
{
    return EnsureNetworkLink() ? m_tcpLink.get() : nullptr;
}

int CVelmarView::OpenTcpLink()
{
    return EnsureNetworkLink() ? m_tcpLink->OpenTcpLink() : 0;
}

int CVelmarView::CloseTcpLink()
{
    // When no link can be made, this returns 1, while opening, reconnecting and connecting for
    // upgrade return 0.
    return EnsureNetworkLink() ? m_tcpLink->CloseTcpLink() : 1;
}

int CVelmarView::ReconnectTcp()
{
    return EnsureNetworkLink() ? m_tcpLink->ReconnectTcp() : 0;
}

LRESULT CVelmarView::OnTcpError(WPARAM, LPARAM)
{
    if (EnsureNetworkLink())
        m_tcpLink->OnTcpError();
    return 0;
}

LRESULT CVelmarView::OnTcpData(WPARAM, LPARAM count)
{
    // LPARAM carries a count, which is passed to the link.
    if (EnsureNetworkLink())
        m_tcpLink->OnTcpData(static_cast<int>(count));
    return 0;
}

void CVelmarView::ConnectTcpLink()
{
    // The link is started only if opening the connection reports success.
    if (OpenTcpLink())
        StartLink();
}

int CVelmarView::ConnectTcpForUpgrade(BOOL reuse)
{
    return EnsureNetworkLink() ? m_tcpLink->ConnectForUpgrade(reuse != FALSE) : 0;
}

void CVelmarView::ReportTcpLinkFailure()
{
    if (EnsureNetworkLink())
        m_tcpLink->ReportLinkFailure();
}
