#pragma once
// CLinkWorker: the thread that carries every exchange with the processor over
// USB while a link is up. It waits (at most kEventWaitMs at a time) on four
// manual-reset events: end leaves the loop, suspend suspends the thread,
// update runs one firmware-update transaction, transfer runs one normal
// transaction under g_csLink and then pauses kTransactionGapMs. The events
// stay set, so a running link makes one transaction after another.
//
// One transaction: with the queue empty, the model's next pending change (or
// the status poll; only the poll until the read-back has synchronised the
// model) is queued for the next transaction; otherwise the head goes
// out as one HID output report (a head already sent and not answered goes
// straight to reading), input reports are read kReadPauseMs apart into the
// engine until it has a complete reply, and kReplyLimitSeconds after the
// transaction began WM_LINK_FAILED is posted to the owner. Pauses and the
// limit run on the process clock (platform/core/Clock.h).
//
// Before the first transaction on a newly opened device and after each
// time-out, input reports still waiting in the device are read and dropped
// (at most kDrainReports, or kDrainMs of clock time) and the receiver is reset,
// so a late reply is never taken as the answer to the next request.
//
// Threads: Start, Stop and RequestDrain on the user-interface thread; the
// worker never waits for it and reaches windows only by posting.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/device/HidDevice.h"

class CKTVCommand;
class CKTV_Data;
class ILinkOwner;

class CLinkWorker
{
public:
    static constexpr std::int64_t kEventWaitMs = 3000;
    static constexpr std::int64_t kTransactionGapMs = 10;
    static constexpr std::int64_t kReportPauseMs = 20;
    static constexpr std::int64_t kReadPauseMs = 50;
    static constexpr double kReplyLimitSeconds = 3.0;
    static constexpr std::int64_t kFailurePauseMs = 10;
    static constexpr int kDrainReports = 16;
    static constexpr std::int64_t kDrainMs = 250;
    // The worker thread's result when it leaves its loop.
    static constexpr int kExitCode = 100;

    enum Event { kEnd, kSuspend, kUpdate, kTransfer, kEventCount };

    // The engine, the model (its next pending change), the owner (failure
    // notices) and the device slot are the link's; they outlive the worker.
    // The device in the slot is replaced only under g_csLink, with g_bHidOpen
    // cleared first.
    CLinkWorker(CKTVCommand& engine, CKTV_Data& model, ILinkOwner& owner, const std::unique_ptr<HidDevice>& device);
    // Ends a running worker (as Stop(false)).
    ~CLinkWorker();
    CLinkWorker(const CLinkWorker&) = delete;
    CLinkWorker& operator=(const CLinkWorker&) = delete;

    // The firmware update's transaction, run on the worker while the update
    // event is set and g_bUpgradeDone is clear; it takes g_csLink itself
    // around the queue. Set before the worker starts; empty: none.
    void SetUpgradeTransaction(std::function<void()> transaction);

    // Creates the four events (not signalled) and the worker thread, which
    // waits to be resumed before it enters its loop; alive := 1, running := 0.
    void StartWorkerThread();
    // When no worker exists: StartWorkerThread, signal the update event while
    // g_bUpgrading is set and the transfer event otherwise, and resume it. An
    // existing worker's events are left as they are.
    void Start();
    // Full: signal end and wait until the worker has left its loop (after the
    // transaction in progress), then forget the thread and reset its events;
    // true. Not full: the same wait, nothing else; false. Either resumes a
    // suspended worker first. Nothing when no worker exists.
    bool Stop(bool full);

    // Resume or suspend the worker's thread. SuspendWorker only on the worker.
    void ResumeWorker();
    void SuspendWorker();

    // Signals one of the worker's events; nothing when no worker exists.
    void SignalEvent(Event e);

    // A pause of ms clock milliseconds on the worker (from its transactions)
    // that a stop ends at once: true when it ran its length, false when the
    // worker was told to end. Elsewhere a plain sleep.
    bool Pause(std::int64_t ms);

    // The next transaction first drops the replies waiting in the device.
    void RequestDrain() { m_bDrain = true; }

    // One normal transaction and its halves (worker, under g_csLink). Each
    // answers 1 when its part is complete, else 0.
    int UsbTransact();
    int WriteUsbReports();
    int ReadUsbReply();
    // Hands the input report to the engine; its result.
    int FeedUsbReport(int count);

    // State for the view and for tests.
    bool HasWorker() const { return m_thread.joinable(); }
    bool IsAlive() const { return m_bWorkerAlive.load() != 0; }
    bool IsRunning() const { return m_bWorkerRunning.load() != 0; }
    bool IsEventSet(Event e) const;
    // The last worker's result; -1 while none has ended.
    int LastExitCode() const { return m_nExitCode.load(); }
    // Workers created so far.
    int WorkerCount() const { return m_nWorkers.load(); }

private:
    struct Events {
        clk::ManualResetEvent event[kEventCount];
        clk::ManualResetEvent resume; // set while the thread may run
    };

    void WorkerThreadProc(std::shared_ptr<Events> events);
    void DrainStaleReplies();
    void WaitUntilLeft();

    CKTVCommand& m_engine;
    CKTV_Data& m_model;
    ILinkOwner& m_owner;
    const std::unique_ptr<HidDevice>& m_device;
    std::function<void()> m_upgradeTransaction;

    std::thread m_thread;
    std::shared_ptr<Events> m_events;
    std::atomic<int> m_bWorkerAlive { 0 };
    std::atomic<int> m_bWorkerRunning { 1 };
    std::atomic<int> m_nExitCode { -1 };
    std::atomic<int> m_nWorkers { 0 };
    std::atomic<bool> m_bDrain { false };
};
