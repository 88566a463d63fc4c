// The older link thread and the timer service on the view.

#include <mutex>

#include "app/VelmarViewNetworkAdapter.h"
#include "image/SharedGlobals.h"
#include "link/SerialLink.h"
#include "link/UpgradeTransfer.h"
#include "link/UsbLink.h"

void CVelmarView::StartOlderLinkThread()
{
    // The network road captures m_tcpLink's raw pointer, so the network link must exist before the
    // roads are built.
    if (!EnsureNetworkLink())
        return;
    // The roads are built only on the first call. Later calls restart the same thread, so the
    // serial roads exist only if a serial link was present at that first call.
    if (!m_olderLink) {
        COlderLinkThread::Roads roads;
        roads.usb = [this](clk::ManualResetEvent&) {
            // Each USB transaction runs under g_csLink. Frames the view queues under that lock
            // therefore never reach the device half-queued.
            std::lock_guard lock(g_csLink);
            return m_usbLink ? m_usbLink->Worker().UsbTransact() : 0;
        };
        roads.usbUpgrade = [this](clk::ManualResetEvent&) { return m_upgrade ? m_upgrade->Transact() : 0; };
        roads.network = [link = m_tcpLink.get()](clk::ManualResetEvent& stop) { return link->Transact(stop); };
        if (m_serialLink) {
            roads.serialStep = [link = m_serialLink.get()](clk::ManualResetEvent&) { return link->SerialStep(); };
            roads.serialPort = &m_serialLink->Port();
        }
        m_olderLink = std::make_unique<COlderLinkThread>(std::move(roads));
    }
    m_olderLink->Start();
}

void CVelmarView::StopOlderLinkThread()
{
    if (m_olderLink)
        m_olderLink->Stop();
}

CLinkTimerService* CVelmarView::TimerService()
{
    // The service is created once, from the network link's socket, and stays null while no network
    // link can be made.
    if (!m_timerService && EnsureNetworkLink())
        m_timerService
            = std::make_unique<CLinkTimerService>(m_command, *m_pData, *this, *m_networkView, m_tcpLink->Socket());
    return m_timerService.get();
}

void CVelmarView::OnTimer(UINT_PTR id)
{
    // Only the service's own timer ID goes to it. Every other timer goes to CFormView.
    if (id == CLinkTimerService::kTimerId && TimerService() != nullptr) {
        m_timerService->OnTimer(static_cast<UINT>(id));
        return;
    }
    CFormView::OnTimer(id);
}

void CVelmarView::UsbTick()
{
    if (CLinkTimerService* service = TimerService())
        service->UsbTick();
}

void CVelmarView::TcpTick()
{
    if (CLinkTimerService* service = TimerService())
        service->TcpTick();
}

int CVelmarView::ServiceUsbTick()
{
    CLinkTimerService* service = TimerService();
    return service != nullptr ? service->ServiceUsbTick() : 0;
}

BOOL CVelmarView::IsHeadNoReplyPop()
{
    // Without a service, this returns FALSE.
    CLinkTimerService* service = TimerService();
    return service != nullptr && service->IsHeadNoReplyPop() ? TRUE : FALSE;
}
