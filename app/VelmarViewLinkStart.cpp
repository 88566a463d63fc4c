// The link start: the view's own start, the Connect button, the identity
// check and the start without it.

#include <algorithm>
#include <mutex>
#include <string_view>

#include "app/VelmarView.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/UsbLink.h"
#include "model/KTV_Data.h"
#include "platform/core/Clock.h"
#include "protocol/LinkGlobals.h"

namespace
{
// The model the program is made for; only its first 15 characters are
// compared (the last two carry the firmware's version).
constexpr std::string_view kExpectedIdentity = "KESTRON-31EQ-V3.1";
constexpr std::size_t kComparedIdentityBytes = 15;
constexpr std::int64_t kStopPauseMs = 500;
} // namespace

bool CVelmarView::IsExpectedIdentity()
{
    return std::equal(kExpectedIdentity.begin(), kExpectedIdentity.begin() + kComparedIdentityBytes,
        g_abDeviceIdentity.begin(), [](char expected, BYTE got) { return static_cast<BYTE>(expected) == got; });
}

void CVelmarView::NoteLinkStart()
{
    {
        // Under the link's lock: no transaction of the worker posts half before and half after.
        std::lock_guard lock(g_csLink);
        ++m_nLinkGeneration;
    }
    g_bLinkSynced = 0; // no edit is written before this link's read-back has loaded the model
    m_deferredItems.clear();
    m_bStartReadsPending = true;
    // Only an update that runs keeps a removal notice from ending the link.
    if (!g_bUpgrading.load())
        g_nLastUpgradeItem = 0;
}

void CVelmarView::BeginIdentityRead()
{
    NoteLinkStart();
    {
        std::lock_guard lock(g_csLink);
        m_command.ClearQueue();
    }
    if (m_pData != nullptr)
        m_pData->ClearAllModified();
    m_usbLink->SetBatchCount(0);
    m_bConnected = 1;
    {
        std::lock_guard lock(g_csLink);
        RequestDeviceInfo(0);
        g_abInReport.fill(0);
    }
    SetConnectButtonImage(true);
    StartLink();
}

LRESULT CVelmarView::OnLinkStart(WPARAM, LPARAM)
{
    // No processor: the view stays disconnected and shows nothing; an
    // arrival starts the link later.
    if (m_usbLink && !m_bConnected && FindHidDevice())
        BeginIdentityRead();
    return 0;
}

void CVelmarView::OnConnect()
{
    if (!m_usbLink)
        return;
    if (m_bConnected) {
        StopLink(TRUE);
        clk::SleepMs(kStopPauseMs);
        CloseCurrentLink();
        return;
    }
    g_nLinkType = LINK_USB;
    if (FindHidDevice())
        BeginIdentityRead();
    else
        ReportLinkFailure(); // "unable to connect", or the permission fix
}

LRESULT CVelmarView::OnDeviceIdentity(WPARAM, LPARAM)
{
    if (!IsExpectedIdentity()) {
        GiveUpLink();
        return 0;
    }
    // A late identity of a link that has ended starts nothing.
    if (m_bConnected)
        QueueStartReads();
    return 0;
}

void CVelmarView::GiveUpLink()
{
    StopLink(TRUE);
    CloseCurrentLink();
    {
        std::lock_guard lock(g_csLink);
        m_command.ClearQueue();
    }
    g_abDeviceIdentity.fill(' ');
}

void CVelmarView::QueueStartReads()
{
    // One lock for all of it: the worker sends none of the reads before all are queued.
    std::lock_guard lock(g_csLink);
    m_bStartReadsPending = true;
    m_command.ForgetReportedSystemItems();
    m_usbLink->SetBatchCount(0);
    RequestDeviceInfo(1);
    RequestPresetReadback(0);
}

void CVelmarView::CloseCurrentLink()
{
    switch (g_nLinkType.load()) {
    case LINK_USB:
        CloseUsbLink();
        break;
    case LINK_NETWORK:
        CloseTcpLink();
        break;
    case LINK_SERIAL:
        CloseComLink(); // stops the port thread, which takes g_csLink: not held here
        break;
    default:
        break;
    }
}

void CVelmarView::ConnectCurrentLink()
{
    if (g_nLinkType.load() == LINK_NETWORK) {
        ConnectTcpLink();
        return;
    }
    if (!m_usbLink || g_nLinkType.load() != LINK_USB)
        return;
    if (!FindHidDevice()) {
        ReportLinkFailure();
        return;
    }
    // A queue kept from an earlier end (outdated firmware, removal) must not
    // go out before the reads.
    NoteLinkStart();
    {
        std::lock_guard lock(g_csLink);
        m_command.ClearQueue();
    }
    if (m_pData != nullptr)
        m_pData->ClearAllModified();
    m_usbLink->SetBatchCount(0);
    m_bConnected = 1;
    m_command.SetOwner(this);
    {
        std::lock_guard lock(g_csLink);
        QueueStartReads();
        g_abInReport.fill(0);
    }
    SetConnectButtonImage(true); // the button shows the link that is up
    StartLink();
}
