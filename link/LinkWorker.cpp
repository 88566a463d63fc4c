/*
 * Runs the USB exchange on a worker thread. The thread waits on end, suspend, update and transfer
 * events, and while transfer stays set it makes one transaction after another under g_csLink. A
 * transaction may first drain stale input, then stamps its start time, writes the head's reports
 * one by one and polls input reports into the engine until a reply is complete or the reply limit
 * passes. Start and Stop manage the thread through alive and running flags that the worker sets
 * and clears; Stop waits for alive to drop before it joins.
 */
#include "link/LinkWorker.h"

#include <algorithm>
#include <mutex>

#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "model/KTV_Data.h"
#include "protocol/LinkGlobals.h"

namespace
{
bool CarriesBytes(const HidReport& report)
{
    // Ignores the first byte; a report carries data when any later byte is non-zero.
    return std::any_of(report.begin() + 1, report.end(), [](BYTE b) { return b != 0; });
}

double SecondsSinceLinkStart()
{
    // Falls back to clk::kTicksPerSecond when g_liPerfFreq is not positive, so the division never
    // uses zero.
    const std::int64_t freq = g_liPerfFreq > 0 ? g_liPerfFreq : clk::kTicksPerSecond;
    return static_cast<double>(clk::Now() - g_liLinkStart.load()) / static_cast<double>(freq);
}
} // namespace

CLinkWorker::CLinkWorker(
    CKTVCommand& engine, CKTV_Data& model, ILinkOwner& owner, const std::unique_ptr<HidDevice>& device)
    : m_engine(engine)
    , m_model(model)
    , m_owner(owner)
    , m_device(device)
{
}

CLinkWorker::~CLinkWorker()
{
    Stop(false);
}

void CLinkWorker::SetUpgradeTransaction(std::function<void()> transaction)
{
    m_upgradeTransaction = std::move(transaction);
}

void CLinkWorker::StartWorkerThread()
{
    m_events = std::make_shared<Events>();
    m_bWorkerAlive = 1;
    m_bWorkerRunning = 0;
    ++m_nWorkers;
    // The thread gets its own shared_ptr to the events, so it never depends on m_events, which
    // Stop(true) resets.
    m_thread = std::thread(&CLinkWorker::WorkerThreadProc, this, m_events);
}

void CLinkWorker::Start()
{
    if (HasWorker())
        return;
    StartWorkerThread();
    // The new thread is still waiting for resume, so the event is set before it is resumed and is
    // seen on its first wait.
    m_events->event[g_bUpgrading.load() ? kUpdate : kTransfer].Set();
    ResumeWorker();
}

bool CLinkWorker::Stop(bool full)
{
    if (HasWorker()) {
        // A thread still at its first resume wait sees nothing but resume, so it must be resumed
        // before the end event can reach it.
        if (!IsRunning())
            ResumeWorker();
        m_events->event[kEnd].Set();
        WaitUntilLeft();
        // After the join HasWorker is false, so a later Start creates a new worker.
        m_thread.join();
    }
    if (!full)
        return false;
    m_bWorkerAlive = 0;
    m_bWorkerRunning = 1;
    if (m_events)
        for (auto& e : m_events->event)
            e.Reset();
    m_events.reset();
    // A full stop also marks the HID device closed, which makes any write or read loop return 0.
    g_bHidOpen = 0;
    return true;
}

void CLinkWorker::WaitUntilLeft()
{
    // Waits with no time limit, so the worker must be able to reach the end event.
    clk::WaitUntil([this] { return m_bWorkerAlive.load() == 0; }, clk::kInfinite);
}

void CLinkWorker::ResumeWorker()
{
    if (m_events)
        m_events->resume.Set();
}

void CLinkWorker::SuspendWorker()
{
    // Reset before running := 0, so a resume that follows the flag is kept;
    // an end request wakes the thread too.
    m_events->resume.Reset();
    m_bWorkerRunning = 0;
    clk::NotifyWaiters();
    clk::WaitForAny({ &m_events->resume, &m_events->event[kEnd] }, clk::kInfinite);
}

void CLinkWorker::SignalEvent(Event e)
{
    if (m_events)
        m_events->event[e].Set();
}

bool CLinkWorker::Pause(std::int64_t ms)
{
    // Off the worker thread, or with no events, this is a plain sleep that always answers true.
    if (!m_events || std::this_thread::get_id() != m_thread.get_id()) {
        clk::SleepMs(ms);
        return true;
    }
    // Only a full time-out answers true; a set end event cuts the pause short and answers false.
    return clk::WaitForAny({ &m_events->event[kEnd] }, ms) == clk::kWaitTimeout;
}

bool CLinkWorker::IsEventSet(Event e) const
{
    return m_events && m_events->event[e].IsSet();
}

void CLinkWorker::WorkerThreadProc(std::shared_ptr<Events> events)
{
    const clk::Participant participant;
    events->resume.Wait(clk::kInfinite); // created suspended
    auto& ev = events->event;
    for (;;) {
        // Set again on every pass, so once a suspended worker is resumed both flags read 1 again.
        m_bWorkerAlive = 1;
        m_bWorkerRunning = 1;
        switch (clk::WaitForAny({ &ev[kEnd], &ev[kSuspend], &ev[kUpdate], &ev[kTransfer] }, kEventWaitMs)) {
        case kEnd:
            m_nExitCode = kExitCode;
            m_bWorkerAlive = 0;
            clk::NotifyWaiters();
            return;
        case kSuspend:
            SuspendWorker();
            break;
        case kUpdate:
            // Once the update is done, update is reset and the worker stops running the update
            // transaction.
            if (g_bUpgradeDone.load())
                ev[kUpdate].Reset();
            else if (m_upgradeTransaction)
                m_upgradeTransaction();
            break;
        case kTransfer: {
            {
                std::lock_guard lock(g_csLink);
                // Outdated firmware stops normal transactions by resetting transfer. Start on an
                // existing worker leaves its events as they are, so transfer stays clear.
                if (g_bFirmwareOutdated.load())
                    ev[kTransfer].Reset();
                else
                    UsbTransact();
            }
            // The gap runs after the lock is released, so other threads can take g_csLink between
            // transactions.
            clk::SleepMs(kTransactionGapMs);
            break;
        }
        default:
            break;
        }
    }
}

int CLinkWorker::UsbTransact()
{
    // exchange clears the request, so one RequestDrain causes exactly one drain.
    if (m_bDrain.exchange(false))
        DrainStaleReplies();
    // The reply limit in ReadUsbReply is measured from this stamp.
    g_liLinkStart = clk::Now();
    return WriteUsbReports() ? ReadUsbReply() : 0;
}

int CLinkWorker::WriteUsbReports()
{
    HidDevice* device = m_device.get();
    if (!device || !g_bHidOpen.load())
        return 0;
    CSendData* head = m_engine.GetHead();
    if (!head) {
        // An empty queue gets an idle frame and this transaction answers 0 without reading; the
        // frame goes out with the next transaction.
        m_engine.QueuePacket(m_model.NextIdleFrame());
        return 0;
    }
    bool failed = false;
    while (head->NextUsbChunk(g_abOutReport)) {
        if (!device->SetOutputReport(g_abOutReport))
            failed = true;
        clk::SleepMs(kReportPauseMs);
        // The device can close between reports; the rest of the frame is then abandoned.
        if (!g_bHidOpen.load())
            return 0;
    }
    // A frame that did not go out whole goes out again with the next
    // transaction; this one still waits for a reply, so a lost device ends in
    // the time-out.
    if (failed)
        head->ResetChunk();
    return 1;
}

int CLinkWorker::ReadUsbReply()
{
    HidDevice* device = m_device.get();
    while (device && g_bHidOpen.load()) {
        const bool received = device->GetInputReport(g_abInReport);
        if (!g_bHidOpen.load())
            return 0;
        clk::SleepMs(kReadPauseMs);
        // A failed read leaves the report zeroed: nothing goes to the engine.
        const int complete = received ? FeedUsbReport(static_cast<int>(HID_REPORT_SIZE)) : 0;
        if (complete)
            return 1;
        // With a 3.0-second limit and 50 ms between reads, the read runs roughly 60 times before
        // it gives up.
        if (SecondsSinceLinkStart() > kReplyLimitSeconds) {
            clk::SleepMs(kFailurePauseMs);
            // The failure is posted only while the device is still open, so closing the device
            // while a read is waiting raises no failure notice.
            if (g_bHidOpen.load()) {
                m_owner.PostLinkMessage(WM_LINK_FAILED, 0, 0);
                // Dropping the waiting reports keeps a late answer from being matched to the next
                // request.
                DrainStaleReplies();
            }
            return 0;
        }
    }
    return 0;
}

int CLinkWorker::FeedUsbReport(int count)
{
    return m_engine.RxFromHid(count);
}

void CLinkWorker::DrainStaleReplies()
{
    HidDevice* device = m_device.get();
    const std::int64_t start = clk::Now();
    // Stops at 16 reports, after 250 ms, or at the first failed read or the first read with no
    // data.
    for (int i = 0; device && i < kDrainReports && g_bHidOpen.load(); ++i) {
        HidReport stale {};
        if (!device->GetInputReport(stale) || !CarriesBytes(stale))
            break;
        if (clk::Now() - start > kDrainMs * clk::kTicksPerMs)
            break;
    }
    // The receiver is reset even when no device exists or nothing was read.
    m_engine.ResetReceiver();
}
