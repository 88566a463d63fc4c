// The USB link worker against the in-process emulator on the manual clock:
// what each transaction sends and reads, its pacing, the reply time-out, an
// outdated firmware, stopping, a device that disappears, stale replies.

#include "tests/link/UsbLinkFixture.h"

namespace
{

class LinkWorkerTest : public UsbLinkFixture
{
};

TEST_F(LinkWorkerTest, IdleLinkAlternatesQueueingThePollWithSendingItAtItsPace)
{
    Connect();
    ASSERT_TRUE(RunUntil([&] { return source.log.Count('W') >= 3 && source.log.Count('R') >= 4; }));

    // t=0 drains the fresh device (nothing waits) and queues the poll; each
    // poll then goes out as one report, is read 20 ms later, and 10 + 10 ms
    // of gaps around the transaction that queues the next one follow.
    const std::vector<DeviceCall> expected = {
        { 0, 'R', true }, // drain
        { 10, 'W', true },
        { 30, 'R', true }, //
        { 100, 'W', true },
        { 120, 'R', true }, //
        { 190, 'W', true },
        { 210, 'R', true },
    };
    const auto calls = source.log.Calls();
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<DeviceCall>(calls.begin(), calls.begin() + expected.size()), expected);
    const auto frames = Received();
    ASSERT_GE(frames.size(), 3u);
    for (const auto& f : frames)
        EXPECT_TRUE(IsPoll(f));
    EXPECT_EQ(owner.Count(WM_LINK_FAILED), 0);
}

TEST_F(LinkWorkerTest, QueuedBatchGoesBeforePendingChangesThenThePoll)
{
    g_bLinkSynced = 1;
    ASSERT_TRUE(RequestSystem144()); // a pending change
    link->RequestDeviceInfo(true); // a batch of nine reads
    Connect();
    ASSERT_TRUE(RunUntil([&] { return Received().size() >= 11; }));

    const auto frames = Received();
    const int batch[] = { SYS_GENERAL, SYS_AUX_LEVELS, SYS_OUTPUT_ROLES, SYS_PRESET_NAME, SYS_PRESET_NAME,
        SYS_PRESET_NAME, SYS_PRESET_NAME, SYS_PRESET_NAME, SYS_PRESET_NAME };
    for (std::size_t i = 0; i < std::size(batch); ++i)
        EXPECT_TRUE(IsSystemRead(frames[i], batch[i])) << i;
    EXPECT_EQ(frames[9].Class(), CMD_WRITE);
    EXPECT_EQ(frames[9].header.channel, SYS_GENERAL);
    EXPECT_TRUE(IsPoll(frames[10]));
}

TEST_F(LinkWorkerTest, UnansweredHeadIsReadForAgainNotResentAndFailsOncePerTransaction)
{
    emulator.SetFault(ProcessorEmulator::Fault::NoReply);
    Connect();
    // Nobody handles the failures: the worker goes on and they queue up.
    ASSERT_TRUE(RunUntil([&] { return owner.Count(WM_LINK_FAILED) >= 2; }));

    // The poll's transaction began at 10 ms; the next, which only reads, at
    // 3050 ms. Each fails at the first check past 3.0 s (after a 50 ms read
    // pause) and a 10 ms pause.
    EXPECT_EQ(owner.TimesOf(WM_LINK_FAILED), (std::vector<std::int64_t> { 3040, 6110 }));
    EXPECT_EQ(source.log.Count('W'), 1);
    EXPECT_EQ(Received().size(), 1u);
    std::vector<std::int64_t> reads;
    for (const DeviceCall& c : source.log.Calls())
        if (c.kind == 'R' && c.ms >= 30 && c.ms < 3030)
            reads.push_back(c.ms);
    ASSERT_EQ(reads.size(), 60u);
    for (std::size_t i = 0; i < reads.size(); ++i)
        EXPECT_EQ(reads[i], 30 + 50 * static_cast<std::int64_t>(i));
}

TEST_F(LinkWorkerTest, ResendRequestSendsTheHeadAgainWhole)
{
    emulator.SetFault(ProcessorEmulator::Fault::Resend, 1);
    Connect();
    ASSERT_TRUE(RunUntil([&] { return Received().size() >= 2 && source.log.Count('R') >= 3; }));
    const auto frames = Received();
    EXPECT_EQ(frames[0].raw, frames[1].raw);
    EXPECT_TRUE(IsPoll(frames[1]));
    // Sent, resend request read, sent again, accepted.
    const auto calls = source.log.Calls();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[1].kind, 'W');
    EXPECT_EQ(calls[2].kind, 'R');
    EXPECT_EQ(calls[3].kind, 'W');
    EXPECT_EQ(calls[3].ms - calls[2].ms, 50 + 10);
}

TEST_F(LinkWorkerTest, EmptyDataReplyStopsTransactionsUntilANewStart)
{
    emulator.SetFault(ProcessorEmulator::Fault::OutdatedFirmware);
    {
        std::lock_guard lock(g_csLink);
        link->RequestDeviceInfo(false);
    }
    Connect();
    ASSERT_TRUE(RunUntil([&] { return owner.Count(WM_LINK_FIRMWARE_OUTDATED) == 1; }));
    RunSteps(8); // some 3000 ms event waits
    EXPECT_EQ(source.log.Count('W'), 1);
    EXPECT_EQ(QueueSize(), 1) << "the unanswered identity read stays queued";
    EXPECT_FALSE(link->Worker().IsEventSet(CLinkWorker::kTransfer));
    EXPECT_TRUE(link->Worker().HasWorker());

    // The view stops the link; the next start (which empties the queue)
    // clears the state with a new worker, and transactions run again.
    emulator.SetFault(ProcessorEmulator::Fault::OutdatedFirmware, 0);
    EXPECT_TRUE(Driven([&] { return link->StopLink(true); }));
    {
        std::lock_guard lock(g_csLink);
        engine.ClearQueue();
    }
    link->StartLink();
    EXPECT_EQ(g_bFirmwareOutdated.load(), 0);
    EXPECT_EQ(link->Worker().WorkerCount(), 2);
    ASSERT_TRUE(RunUntil([&] { return source.log.Count('W') == 2; }));
    EXPECT_TRUE(IsPoll(Received().back()));
}

TEST_F(LinkWorkerTest, FullStopDuringAReplyWaitReturnsWhenThatTransactionEnds)
{
    emulator.SetFault(ProcessorEmulator::Fault::NoReply);
    Connect();
    ASSERT_TRUE(RunUntil([&] { return source.log.Count('W') == 1; }));

    EXPECT_TRUE(Driven([&] { return link->StopLink(true); }));
    // The transaction ran to its time-out; no other began.
    EXPECT_EQ(owner.TimesOf(WM_LINK_FAILED), (std::vector<std::int64_t> { 3040 }));
    EXPECT_EQ(link->Worker().LastExitCode(), CLinkWorker::kExitCode);
    EXPECT_FALSE(link->Worker().HasWorker());
    EXPECT_FALSE(link->Worker().IsAlive());
    EXPECT_TRUE(link->Worker().IsRunning());
    EXPECT_EQ(g_bHidOpen.load(), 0);
    EXPECT_FALSE(link->IsConnected());
    EXPECT_TRUE(link->IsDeviceOpen()) << "a stop leaves the device open";
    for (const auto e : { CLinkWorker::kEnd, CLinkWorker::kSuspend, CLinkWorker::kUpdate, CLinkWorker::kTransfer })
        EXPECT_FALSE(link->Worker().IsEventSet(e));

    // The next start makes a new worker with new events.
    link->StartLink();
    EXPECT_EQ(link->Worker().WorkerCount(), 2);
    EXPECT_TRUE(link->Worker().IsEventSet(CLinkWorker::kTransfer));
    EXPECT_FALSE(link->Worker().IsEventSet(CLinkWorker::kEnd));
}

TEST_F(LinkWorkerTest, StopNotFullEndsASuspendedWorker)
{
    Connect();
    link->Worker().SignalEvent(CLinkWorker::kSuspend);
    ASSERT_TRUE(RunUntil([&] { return !link->Worker().IsRunning(); }));
    const int writes = source.log.Count('W');

    EXPECT_FALSE(Driven([&] { return link->StopLink(false); }));
    EXPECT_EQ(link->Worker().LastExitCode(), CLinkWorker::kExitCode);
    EXPECT_FALSE(link->Worker().IsAlive());
    EXPECT_TRUE(link->IsConnected()) << "nothing else changes";
    EXPECT_EQ(source.log.Count('W'), writes);
}

TEST_F(LinkWorkerTest, UpgradingStartSignalsTheUpdateEventAndRunsItsTransaction)
{
    std::atomic<int> runs { 0 };
    link->Worker().SetUpgradeTransaction([&] {
        if (++runs == 3)
            g_bUpgradeDone = 1;
        clk::SleepMs(5);
    });
    g_bUpgrading = 1;
    Connect();
    EXPECT_TRUE(link->Worker().IsEventSet(CLinkWorker::kUpdate));
    EXPECT_FALSE(link->Worker().IsEventSet(CLinkWorker::kTransfer));
    ASSERT_TRUE(RunUntil([&] { return !link->Worker().IsEventSet(CLinkWorker::kUpdate); }));
    EXPECT_EQ(runs.load(), 3);
    EXPECT_EQ(source.log.Count('W'), 0) << "no normal transaction ran";
}

TEST_F(LinkWorkerTest, DeviceThatDisappearsMidTransaction)
{
    struct Row {
        const char* name;
        bool notice; // the removal notice arrives
        int failures; // WM_LINK_FAILED posted
        std::vector<std::string> shown;
    };
    const Row rows[] = {
        { "with a removal notice", true, 0, { "message 'unable to connect'" } },
        { "without any notice", false, 1, {} },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RecreateLink();
        emulator.SetFault(ProcessorEmulator::Fault::NoReply);
        {
            std::lock_guard lock(g_csLink);
            link->RequestDeviceInfo(false);
        }
        if (!r.notice) {
            // The view stops the link when it handles the failure; its stop
            // request is in before the worker's next transaction.
            owner.onPost = [&](UINT message) {
                if (message == WM_LINK_FAILED)
                    link->Worker().SignalEvent(CLinkWorker::kEnd);
            };
        }
        Connect();
        ASSERT_TRUE(RunUntil([&] { return source.log.Count('R') >= 5; }));
        emulator.Unplug();
        const std::int64_t gone = clk::NowMs() - t0;

        if (r.notice) {
            // The same path in other letter case is the same device.
            Driven([&] { link->OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, "/DEV/HIDRAW3"); });
            EXPECT_LE(clk::NowMs() - t0 - gone, 50 + 10) << "the read pause in progress and the gap";
            EXPECT_FALSE(link->IsDeviceOpen());
            EXPECT_FALSE(link->IsConnected());
            EXPECT_EQ(QueueSize(), 1) << "the queue is kept";
        } else {
            ASSERT_TRUE(RunUntil([&] { return owner.Count(WM_LINK_FAILED) == 1; }));
            Driven([&] { link->StopLink(true); });
        }
        RunSteps(4);
        EXPECT_EQ(owner.Count(WM_LINK_FAILED), r.failures);
        auto shown = view.Take();
        std::erase_if(shown, [](const std::string& c) { return c.rfind("message", 0) != 0; });
        EXPECT_EQ(shown, r.shown);
    }
}

TEST_F(LinkWorkerTest, ReplyWaitingBeforeTheOpenIsDroppedNotTakenAsTheAnswer)
{
    // A poll from before (another copy, a crash) left its reply in the device.
    HidReport poll {};
    ASSERT_TRUE(BuildParamFrame(BLOCK_POLL, 0, 0)->NextUsbChunk(poll));
    ASSERT_TRUE(emulator.FeedOutputReport(poll));
    ASSERT_EQ(emulator.PendingReports(), 1u);
    emulator.ClearReceived();
    {
        std::lock_guard lock(g_csLink);
        link->RequestDeviceInfo(false);
    }
    Connect();
    ASSERT_TRUE(RunUntil([&] { return owner.Count(WM_LINK_IDENTITY) == 1; }));
    // The identity reply answered the identity read, the first frame sent.
    EXPECT_EQ(Received().size(), 1u);
    EXPECT_EQ(emulator.PendingReports(), 0u);
}

TEST_F(LinkWorkerTest, ReplyArrivingAfterTheTimeOutIsDropped)
{
    // The processor's reply comes just as the worker gives up.
    emulator.SetFault(ProcessorEmulator::Fault::NoReply, 1);
    owner.onPost = [&](UINT message) {
        if (message == WM_LINK_FAILED && owner.Count(WM_LINK_FAILED) == 1) {
            HidReport poll {};
            BuildParamFrame(BLOCK_POLL, 0, 0)->NextUsbChunk(poll);
            emulator.FeedOutputReport(poll);
        }
    };
    Connect();
    ASSERT_TRUE(RunUntil([&] { return owner.Count(WM_LINK_FAILED) == 2; }));
    EXPECT_EQ(emulator.PendingReports(), 0u);
    EXPECT_EQ(QueueSize(), 1) << "the late reply did not answer the head";
}

} // namespace
