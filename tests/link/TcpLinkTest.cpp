// The network link over loopback TCP against the emulator: opening and its
// identity read, a failed connect, reply time-outs with reconnects and the
// give-up, replies in pieces, dropped bytes and connections, the posted
// receive count, the firmware update's transactions and the close.

#include <algorithm>
#include <chrono>
#include <thread>

#include "image/DeviceImage.h"
#include "protocol/DeviceFrame.h"
#include "tests/link/TcpLinkFixture.h"
#include "tests/support/ReplyFrame.h"

namespace
{

using TcpLink = TcpLinkFixture;

// Builds a BLOCK_POLL parameter frame with two zero arguments. The close test expects the model to
// offer exactly these bytes once nothing is pending.
std::unique_ptr<CSendData> Poll()
{
    return BuildParamFrame(BLOCK_POLL, 0, 0);
}

// A read of output 3 into the live image: its reply is 312 bytes.
std::unique_ptr<CSendData> ReadOutput3()
{
    return BuildRequestFrame(0, BLOCK_OUTPUT, 3, 1, 0);
}

// Reuses a poll frame and changes only its command code. The update tests can then check the waits
// that differ by code without real update payloads.
std::unique_ptr<CSendData> UpgradeItem(int code)
{
    auto record = Poll();
    record->SetCommandCode(code);
    return record;
}

TEST_F(TcpLink, OpeningConnectsEmptiesTheQueueAndHasTheViewQueueTheStartReadsWithoutAnIdentityRead)
{
    // State the open must reset: a stale poll in the queue, the synced flag and a nonzero retry
    // count.
    Queue(Poll());
    g_bLinkSynced = 1;
    g_nTcpRetryCount = 2;
    ASSERT_EQ(link->OpenTcpLink(), 1);
    // The emulator counts the connect on its own side in real time, so the test polls for up to
    // five seconds instead of reading it at once.
    EXPECT_TRUE(SoonEnough([&] { return Responder().Connections() == 1; }));
    EXPECT_EQ(view.Take(), (std::vector<std::string> { "batch 0", "connected", "start reads", "button connected" }));
    EXPECT_EQ(g_nTcpRetryCount.load(), 0);
    EXPECT_EQ(g_bLinkSynced.load(), 0);
    std::lock_guard lock(g_csLink);
    EXPECT_EQ(engine.GetQueueSize(), 0) << "the old poll went; the reads are the view's";
}

TEST_F(TcpLink, NobodyListeningFailsInTheLanguageAndALaterWaitIsNotAnswered)
{
    struct Row {
        int chinese;
        const char* box;
    };
    // Each row runs the failed open once per interface language, with g_bChineseUI choosing the
    // box text.
    for (const Row row : { Row { 0, "box 'Connection failure!'" }, Row { 1, "box '     连接失败!    '" } }) {
        SCOPED_TRACE(row.box);
        g_bChineseUI = row.chinese;
        // The port was bound and then released, so nothing accepts the connect. UnusedLoopbackPort
        // gives 0 if its bind fails.
        g_nDevicePort = UnusedLoopbackPort();
        EXPECT_EQ(link->OpenTcpLink(), 0);
        EXPECT_EQ(view.Take(), (std::vector<std::string> { row.box, "button closed" }));
        EXPECT_FALSE(link->Socket().IsOpen());

        // Neither the failed connect nor a set reuse flag answers a wait.
        g_bReuseRunningLink = 1;
        Queue(Poll());
        // With the socket closed, the transaction returns 0. A zero-length wait must not report
        // Answered even with the reuse flag set.
        EXPECT_EQ(link->NormalTransact(stop), 0);
        EXPECT_NE(link->Socket().WaitForReply(0, nullptr), CClientSocket::Reply::Answered);
        EXPECT_TRUE(owner.Messages().empty());
        // The unsent poll is cleared under g_csLink so the next row starts with an empty queue.
        std::lock_guard lock(g_csLink);
        engine.ClearQueue();
    }
}

TEST_F(TcpLink, AProcessorFallenSilentTimesOutAtTwoSecondsReconnectsTwiceThenIsGivenUp)
{
    Open();
    // It answers once: an earlier reply answers no later request.
    Queue(Poll());
    // Peer::Answers lets Drive move the clock only while the emulator's reply is still to come, so
    // this transaction completes without its time-out.
    ASSERT_EQ(Drive([&] { return link->NormalTransact(stop); }, Peer::Answers), 1);
    emulator.SetFault(ProcessorEmulator::Fault::NoReply);
    // One pass per error. The last pass, where error equals kMaxRetries, is the give-up branch
    // below.
    for (int error = 1; error <= CTcpLink::kMaxRetries; ++error) {
        SCOPED_TRACE(error);
        Queue(Poll());
        const std::int64_t start = Ms();
        // With a silent peer, Drive runs the clock to the reply deadline only after the request
        // has reached the emulator. Exactly kReplyMs passes, so start = 2000 ends at 2000 +
        // kReplyMs.
        EXPECT_EQ(Drive([&] { return link->NormalTransact(stop); }, Peer::Silent), 0);
        EXPECT_EQ(Ms() - start, CTcpLink::kReplyMs);
        // The third field is error - 1: 0 on the first pass, 1 on the second.
        EXPECT_EQ(owner.Take(), (std::vector<LinkMessage> { { WM_LINK_TCP_ERROR, 0, error - 1 } }));
        {
            // Half a frame collected: the reconnect starts the hunt afresh.
            std::lock_guard lock(g_csLink);
            std::array<BYTE, 4> sync { 0xA2, 0xA2, 0xA2, 0x65 };
            engine.ClearQueue();
            // The assert proves these bytes left the receiver synchronised, so the reconnect
            // branch below can show that the reconnect cleared it.
            engine.RxFromTcp(sync);
            ASSERT_TRUE(engine.IsSynchronised());
        }
        std::vector<std::int64_t> steps;
        const std::int64_t before = Ms();
        // OnTcpError runs on Drive's worker thread. steps records each clock move (as time since
        // t0), so the reconnect's pauses can be compared with before.
        Drive(
            [&] {
                link->OnTcpError();
                return 0;
            },
            Peer::Silent, &steps);
        std::lock_guard lock(g_csLink);
        if (error < CTcpLink::kMaxRetries) {
            // A reconnect passes two limited deadlines, 500 ms and then a further 1000 ms. With
            // before = 2000, the clock stops at 2500 and 3500.
            EXPECT_EQ(steps, (std::vector<std::int64_t> { before + 500, before + 1500 }));
            EXPECT_EQ(view.Take(), (std::vector<std::string> { "start link" }));
            EXPECT_FALSE(engine.IsSynchronised());
            EXPECT_TRUE(link->Socket().IsOpen());
            EXPECT_EQ(g_nTcpRetryCount.load(), error);
        } else {
            // On the last pass nothing is waited. There is no reconnect; the view is reset fully,
            // the failure box is shown and the retry count goes back to 0.
            EXPECT_TRUE(steps.empty());
            EXPECT_EQ(view.Take(),
                (std::vector<std::string> { "stop link", "not connected", "bar 0", "transfer ''",
                    "caption 'ORVANTA-PRO'", "meters 0", "button closed", "hide busy", "box 'Connection failure!'" }));
            EXPECT_FALSE(link->Socket().IsOpen());
            EXPECT_EQ(g_nTcpRetryCount.load(), 0);
        }
    }
    // Open's connect plus one reconnect per pass before the last: with three passes, 1 + 2
    // connections.
    EXPECT_TRUE(SoonEnough([&] { return Responder().Connections() == 3; }));
}

TEST_F(TcpLink, AReplyInPiecesBehindGarbageCompletesOneGoodFrame)
{
    // Garbage comes before the reply, and the reply is written in pieces sized by SetReplyPieces.
    // The receiver must skip bytes to find the frame and join several reads into it.
    emulator.SetFault(ProcessorEmulator::Fault::Garbage, 1);
    Responder().SetReplyPieces(CClientSocket::kReceiveBufferSize, 5);
    PresetImage live = emulator.Live();
    // Marks the first 296 bytes of output 3 in the emulator's live image, so the test can see
    // whether they reached g_DeviceImage.
    std::ranges::fill(live.Output(3).first(296), BYTE { 0x5A });
    emulator.SetLive(live);
    Open();
    Queue(ReadOutput3());
    std::vector<std::int64_t> steps;
    EXPECT_EQ(Drive([&] { return link->NormalTransact(stop); }, Peer::Answers, &steps), 1);
    EXPECT_GE(steps.size(), 2u); // the clock moved between the pieces
    // The read leaves the queue only once its reply frame is whole.
    EXPECT_EQ(QueueSize(), 0);
    EXPECT_TRUE(std::ranges::all_of(g_DeviceImage.Output(3).first(296), [](BYTE b) { return b == 0x5A; }));
    // No posted message means no error and no time-out.
    EXPECT_TRUE(owner.Messages().empty());
}

TEST_F(TcpLink, BytesWhileNoReplyIsAwaitedAreDropped)
{
    PresetImage live = emulator.Live();
    std::ranges::fill(live.Output(3).first(296), BYTE { 0x5A });
    emulator.SetLive(live);
    Open();
    // Two requests in one send: the first reply completes the wait, the
    // second arrives while nothing is awaited.
    std::vector<BYTE> both;
    for (const auto& record : { Poll(), ReadOutput3() })
        both.insert(both.end(), record->GetBuffer().begin(), record->GetBuffer().end());
    Queue(Poll());
    ASSERT_TRUE(link->Socket().SendRequest(both));
    // Only the first reply answers the wait. The second, the read's reply, lands after it with
    // nothing awaited.
    EXPECT_EQ(link->Socket().WaitForReply(CTcpLink::kReplyMs, nullptr), CClientSocket::Reply::Answered);
    ASSERT_TRUE(Responder().WaitForReplies(2));
    // Every byte of both replies has been received (and the second's
    // dropped) before the next request marks a reply as awaited.
    const auto written = static_cast<long long>(Responder().BytesWritten());
    // Sleeps in one-millisecond steps, for at most a minute, until the socket has counted every
    // byte the emulator wrote.
    for (int ms = 0; ms < 60000 && link->Socket().BytesReceived() < written; ++ms) // a safety net
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(link->Socket().BytesReceived(), written);
    // A later request's answer follows the dropped bytes on the stream.
    Queue(Poll());
    EXPECT_EQ(Drive([&] { return link->NormalTransact(stop); }, Peer::Answers), 1);
    EXPECT_EQ(QueueSize(), 0);
    // Output 3 stays unmarked: the dropped read reply never reached the device image, while the
    // later poll's reply still completed.
    EXPECT_FALSE(std::ranges::all_of(g_DeviceImage.Output(3).first(296), [](BYTE b) { return b == 0x5A; }));
}

TEST_F(TcpLink, AConnectionDroppedMidReplyEndsInTheReplyTimeOut)
{
    // The emulator closes the connection partway through its first reply, so no whole frame ever
    // arrives.
    Responder().SetDropMidReply(1);
    Open();
    Queue(ReadOutput3());
    EXPECT_EQ(Drive([&] { return link->NormalTransact(stop); }, Peer::Silent), 0);
    // The time since t0 equals kReplyMs: the wait ran to its deadline and nothing else moved the
    // clock.
    EXPECT_EQ(Ms(), CTcpLink::kReplyMs);
    EXPECT_EQ(owner.Take(), (std::vector<LinkMessage> { { WM_LINK_TCP_ERROR, 0, 0 } }));
    // The unanswered read stays queued.
    EXPECT_EQ(QueueSize(), 1);
}

TEST_F(TcpLink, TheReceiveBufferGoesToTheReceiverByTheCountGiven)
{
    Queue(Poll());
    const std::vector<BYTE> frame = MakeReplyFrame({ REPLY_ACK, 1, 0, BLOCK_SYSTEM, SYS_STATUS, 0, 0 }, {});
    ASSERT_EQ(frame.size(), 16u);
    // Attaches the engine to the socket's receive path directly, so bytes placed in the buffer
    // reach it without a connection.
    link->Socket().SetCommand(&engine);
    struct Row {
        int count;
        int queued;
    };
    // Nothing for 0, the frame cut short, the whole frame, a count past the buffer.
    for (const Row row : { Row { 0, 1 }, Row { 10, 1 }, Row { 15, 1 }, Row { 16, 0 }, Row { 100000, 0 } }) {
        SCOPED_TRACE(row.count);
        {
            std::lock_guard lock(g_csLink);
            // Each row starts from a fresh receiver, so bytes left over from the previous row
            // cannot join this one. The poll is queued again only if the last row popped it.
            engine.ResetReceiver();
            if (engine.GetQueueSize() == 0)
                engine.QueuePacket(Poll());
        }
        link->Socket().FillReceiveBuffer(frame);
        // Counts 0, 10 and 15 leave the 16-byte frame incomplete and the poll queued. Counts 16
        // and 100000 complete it and pop the poll.
        link->OnTcpData(row.count);
        EXPECT_EQ(QueueSize(), row.queued);
    }
}

TEST_F(TcpLink, UpdateItemsPauseAndGiveUpAtTheirTimes)
{
    struct Row {
        int code;
        std::vector<std::int64_t> steps;
    };
    emulator.SetFault(ProcessorEmulator::Fault::NoReply);
    g_bUpgrading = 1;
    Open();
    // UPG_MVA_INFO waits a pause and then a reply time-out, giving clock stops at 5000 and 9000 ms
    // after start. The data and controller-info items give up at 3000.
    for (const Row& row :
        { Row { UPG_MVA_INFO, { 5000, 9000 } }, Row { UPG_MVA_DATA, { 3000 } }, Row { UPG_CONTR_INFO, { 3000 } } }) {
        SCOPED_TRACE(row.code);
        {
            std::lock_guard lock(g_csLink);
            engine.ClearQueue();
            engine.QueuePacket(UpgradeItem(row.code));
        }
        const std::int64_t start = Ms();
        std::vector<std::int64_t> steps;
        // Transact, run with g_bUpgrading set, is the path the per-item times are checked on here.
        EXPECT_EQ(Drive([&] { return link->Transact(stop); }, Peer::Silent, &steps), 0);
        for (std::int64_t& step : steps)
            step -= start;
        EXPECT_EQ(steps, row.steps);
        // A failed item posts WM_LINK_FAILED, records its code as the last item, and stays queued
        // with one try counted.
        EXPECT_EQ(owner.Take(), (std::vector<LinkMessage> { { WM_LINK_FAILED, 0, 0 } }));
        EXPECT_EQ(g_nLastUpgradeItem.load(), row.code);
        std::lock_guard lock(g_csLink);
        EXPECT_EQ(engine.GetHead()->GetTries(), 1);
    }
}

TEST_F(TcpLink, AnUpdateItemAnsweredDuringItsPauseCountsAsAnswered)
{
    g_bUpgrading = 1;
    Open();
    Queue(UpgradeItem(UPG_MVA_INFO));
    std::vector<std::int64_t> steps;
    // The answering emulator's reply to the info item comes during its pause. The clock stops
    // once, at 5000, and no failure is posted.
    EXPECT_EQ(Drive([&] { return link->Transact(stop); }, Peer::Answers, &steps), 1);
    EXPECT_EQ(steps, (std::vector<std::int64_t> { 5000 }));
    EXPECT_TRUE(owner.Messages().empty());
}

TEST_F(TcpLink, TheUpdatesConnectStepOpensOrFailsWithTheQueueCleared)
{
    // With false, a new connection is opened. Success sets g_bUpgrading and has the view start the
    // link in its update wording.
    EXPECT_EQ(link->ConnectForUpgrade(false), 1);
    EXPECT_EQ(g_bUpgrading.load(), 1);
    EXPECT_TRUE(link->Socket().IsOpen());
    EXPECT_EQ(view.Take(), (std::vector<std::string> { "start link (upgrade)" }));

    link->Socket().Close();
    Queue(Poll());
    g_nDevicePort = UnusedLoopbackPort();
    // A refused connect clears g_bUpgrading, empties the queue and shows the English failure box,
    // since Restore left g_bChineseUI at 0.
    EXPECT_EQ(link->ConnectForUpgrade(false), 0);
    EXPECT_EQ(g_bUpgrading.load(), 0);
    EXPECT_EQ(QueueSize(), 0);
    EXPECT_EQ(view.Take(), (std::vector<std::string> { "box 'Connection failure!'" }));

    // Reusing the running link opens nothing.
    EXPECT_EQ(link->ConnectForUpgrade(true), 1);
    // The socket closed above stays closed. With true, the view is asked to start the link but no
    // connect is made.
    EXPECT_FALSE(link->Socket().IsOpen());
    EXPECT_EQ(view.Take(), (std::vector<std::string> { "start link (upgrade)" }));
}

TEST_F(TcpLink, ClosingResetsTheViewAndLaterBytesReachNobody)
{
    Open();
    g_bBatchBusy = 1;
    g_bLinkSynced = 1;
    // A gain change the model keeps pending because g_bLinkSynced is set; the close must discard
    // it.
    model.GetOutput(0)->SetGain(10); // pending while synchronised
    EXPECT_EQ(link->CloseTcpLink(), 1);
    {
        // Nothing is pending any more: the model offers only the status poll.
        std::lock_guard lock(g_csLink);
        // The model is read under g_csLink. Equal buffers show the pending gain went with the
        // close.
        EXPECT_TRUE(std::ranges::equal(model.SendNextDirty()->GetBuffer(), Poll()->GetBuffer()));
    }
    EXPECT_EQ(view.Take(),
        (std::vector<std::string> { "not connected", "bar 0", "transfer ''", "caption 'ORVANTA-PRO'", "meters 0",
            "button closed", "hide busy" }));
    EXPECT_EQ(g_bBatchBusy.load(), 0);
    EXPECT_EQ(g_bLinkSynced.load(), 0);
    EXPECT_FALSE(link->IsUp());
    // After the close, a send fails and a wait ends with Ended instead of running out its time.
    EXPECT_FALSE(link->Socket().SendRequest(Poll()->GetBuffer()));
    EXPECT_EQ(link->Socket().WaitForReply(CTcpLink::kReplyMs, nullptr), CClientSocket::Reply::Ended);
}

} // namespace
