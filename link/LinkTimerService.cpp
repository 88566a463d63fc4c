/*
 * Drives the link's send queue from the view's timer. Each tick first tops the queue up with the
 * model's idle frame, then writes the USB head through the engine's serial port or sends the
 * network head through the socket. Both paths count ticks per head, told apart by its serial. Past
 * a limit they close the link and report the failure; the network path first reconnects a few
 * times. The queue is read under g_csLink, while the failure handling and the socket calls run
 * outside it.
 */
#include "link/LinkTimerService.h"

#include <mutex>
#include <vector>

#include "image/SharedGlobals.h"
#include "link/ClientSocket.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "link/LinkOwner.h"
#include "model/KTV_Data.h"
#include "protocol/LinkGlobals.h"

CLinkTimerService::CLinkTimerService(
    CKTVCommand& engine, CKTV_Data& model, ILinkOwner& owner, ILinkTimerView& view, CClientSocket& socket)
    : m_engine(engine)
    , m_model(model)
    , m_owner(owner)
    , m_view(view)
    , m_socket(socket)
{
}

void CLinkTimerService::OnTimer(UINT id)
{
    if (id == kTimerId)
        Tick();
}

void CLinkTimerService::Tick()
{
    const bool network = g_nLinkType.load() == LINK_NETWORK;
    {
        std::lock_guard lock(g_csLink);
        // The network link keeps at most one frame queued and USB two: for example, USB with one
        // frame queued gets a second, and with two it gets none.
        if (m_engine.GetQueueSize() < (network ? 1 : 2))
            m_engine.QueuePacket(m_model.NextIdleFrame());
    }
    if (network)
        TcpTick();
    else
        UsbTick();
}

int CLinkTimerService::ServiceUsbTick()
{
    if (!m_view.IsConnected())
        return 0;
    Tick();
    return 1;
}

bool CLinkTimerService::IsHeadNoReplyPop() const
{
    std::lock_guard lock(g_csLink);
    const CSendData* head = m_engine.GetHead();
    return head != nullptr && head->IsNoReplyPop() != 0;
}

int CLinkTimerService::CountTick(const CSendData* head)
{
    // An empty queue is counted under serial 0, the same value that marks no counted head.
    const std::uint64_t serial = head != nullptr ? head->GetSerial() : 0;
    if (serial != m_nCountedHead) {
        m_nCountedHead = serial;
        m_nTicks = 0;
    }
    // The first tick on a new head returns 1, so the limits measure only the ticks spent on that
    // one head.
    return ++m_nTicks;
}

void CLinkTimerService::UsbTick()
{
    int ticks = 0;
    {
        std::lock_guard lock(g_csLink);
        // A head that expects no reply has gone out with an earlier tick.
        if (CSendData* head = m_engine.GetHead(); head != nullptr && head->IsNoReplyPop() != 0 && head->GetTries() > 0)
            m_engine.OnAckPopHead();
        CSendData* head = m_engine.GetHead();
        ticks = CountTick(head);
        if (head != nullptr) {
            const bool counts = head->GetCountsProgress() != 0;
            // A progress-counting head, or one not marked slow resend, goes out on every tick. A
            // slow-resend head goes out only when the count is a multiple of kSlowResendTicks:
            // ticks 50, 100, 150 and 200, so four times before the limit of 201.
            if (counts || head->IsSlowResend() == 0 || ticks % kSlowResendTicks == 0) {
                // first is read before the try count rises, so each batch-done notice is posted at
                // most once per head.
                const bool first = head->GetTries() == 0;
                m_engine.WriteHeadToSerial();
                head->SetTries(head->GetTries() + 1);
                // The frame went out whole, as its last report would have taken it.
                HidReport rest {};
                while (head->NextUsbChunk(rest)) { }
                // Checked in this order, so a head that ends a bracketed resend reports lParam 0
                // even when it also ends a batch.
                if (first && head->GetEndsResend() != 0)
                    m_owner.PostLinkMessage(WM_LINK_BATCH_DONE, 0, 0);
                else if (first && head->GetSequence() != 0 && head->IsLastOfWriteBatch() != 0)
                    m_owner.PostLinkMessage(WM_LINK_BATCH_DONE, 0, 1);
                else if (first && head->GetSequence() != 0 && head->IsLastOfReadBatch() != 0)
                    m_owner.PostLinkMessage(WM_LINK_BATCH_DONE, 0, 0);
            }
            if (counts)
                m_view.SetTransferBarPos(head->GetSequence());
        }
    }
    // Checked after the lock is released. The counters are cleared before the view closes the
    // link, so the next head starts counting from zero.
    if (ticks >= kUsbTickLimit) {
        m_nTicks = 0;
        m_nCountedHead = 0;
        m_view.CloseCurrentLink();
        m_view.ReportLinkFailure();
    }
}

void CLinkTimerService::TcpTick()
{
    std::vector<BYTE> frame;
    std::uint64_t serial = 0;
    {
        // The serial and a copy of the frame are taken under the lock, so the socket calls below
        // run without holding g_csLink.
        std::lock_guard lock(g_csLink);
        if (const CSendData* head = m_engine.GetHead()) {
            serial = head->GetSerial();
            const auto buffer = head->GetBuffer();
            frame.assign(buffer.begin(), buffer.end());
        }
    }
    if (serial != m_nCountedHead) {
        m_nCountedHead = serial;
        m_nTicks = 0;
        // A new head has not been sent yet.
        m_bRequestOut = false;
    }
    // With nothing queued, nothing is sent and no tick is counted.
    if (serial == 0)
        return;
    if (m_bRequestOut && m_socket.IsReplyComplete()) {
        // Answered, but the head stays (a resend request): it goes out again.
        m_bRequestOut = false;
        m_nTicks = 0;
        m_nTcpFailures = 0;
    }
    if (!m_bRequestOut) {
        m_socket.SendRequest(frame);
        m_bRequestOut = true;
    }
    // The request stays out until the reply completes or the 80th tick passes without one.
    if (++m_nTicks < kTcpTickLimit)
        return;
    m_nTicks = 0;
    m_bRequestOut = false;
    // Failures 1 to 3 reconnect, and m_bRequestOut is already cleared, so the head is sent again
    // on the next tick. The 4th failure closes the link and clears the failure count.
    if (++m_nTcpFailures < kTcpFailureLimit) {
        m_view.ReconnectTcp();
        return;
    }
    m_nTcpFailures = 0;
    m_view.CloseCurrentLink();
    m_view.ReportLinkFailure();
}
