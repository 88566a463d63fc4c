// The serial link over a pseudo-terminal with the processor emulator: the
// port's open, the port thread's exchange, resends and failure, closing, and
// the connect step's serial branch.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/device/UnixSocket.h"
#include "tests/link/SerialLinkFixture.h"

namespace
{

using SerialLink = SerialLinkFixture;

TEST_F(SerialLink, OpensTheSlaveRawAt57600EightNoneOne)
{
    ASSERT_EQ(link->OpenComLink(portName), 1);
    EXPECT_TRUE(view.IsConnected());
    EXPECT_TRUE(Port().IsOpen());
    EXPECT_TRUE(Port().IsThreadAlive());

    // The slave is opened a second time only to read the terminal settings. These belong to the
    // terminal, so this descriptor sees what the port applied.
    unixsock::Fd other(::open(pty->SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(other.Valid());
    termios t {};
    ASSERT_EQ(::tcgetattr(other.Get(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B57600));
    EXPECT_EQ(::cfgetispeed(&t), static_cast<speed_t>(B57600));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw";
    EXPECT_EQ(t.c_oflag & OPOST, 0u) << "raw";
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INPCK), 0u) << "raw";
    const auto line = Port().GetLineSettings();
    EXPECT_EQ(line.baud, 57600u);
    EXPECT_EQ(line.parity, 'N');
    // OpenComLink uses the same event mask and write buffer size that the direct OpenPort calls in
    // these tests pass, 9 and 512.
    EXPECT_EQ(Port().GetCommEvents(), 9u);
    EXPECT_EQ(Port().GetWriteBufferSize(), 512u);
    EXPECT_EQ(Port().GetPortName(), portName);

    // A second open of the same port, or of a port that does not exist:
    // 0, no message, the connected flag as it was.
    RecordingSerialView secondView;
    // The second link shares the engine and owner. The port is already held by the first link, so
    // that open returns 0, and the missing port also returns 0.
    CSerialLink second(engine, model, owner, secondView);
    EXPECT_EQ(second.OpenComLink(portName), 0);
    EXPECT_EQ(second.OpenComLink("ttyNoSuchPort9"), 0);
    EXPECT_FALSE(second.Port().IsOpen());
    EXPECT_FALSE(second.Port().IsThreadAlive());
    EXPECT_TRUE(secondView.Take().empty());
    // The first view recorded only its own open, and no call from the second link reached it.
    EXPECT_TRUE(view.Take() == std::vector<std::string> { "connected" });
}

TEST_F(SerialLink, ASettingThatFailsIsReportedWithThePortsNameAndClosesThePort)
{
    // A baud rate of 12345 is refused. The view gets one stop message box naming the port, and the
    // port ends closed, so the next OpenComLink on it succeeds.
    EXPECT_FALSE(Port().OpenPort(nullptr, portName, 12345, 'N', 8, 1, 9, 512));
    const auto calls = view.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("box 'WARNING:  BuildCommDCB() Failed with the following error: \n", 0), 0u) << calls[0];
    EXPECT_NE(calls[0].find("\nPort: " + portName + "\n' 'Application Error' stop"), std::string::npos) << calls[0];
    EXPECT_FALSE(Port().IsOpen());
    // Closed, so not held: the next open takes it.
    EXPECT_EQ(link->OpenComLink(portName), 1);
}

TEST_F(SerialLink, AStatusPollReachesTheEmulatorAndItsAcceptancePopsTheHead)
{
    // Open returns once the port thread blocks on the go event. HandOverPoll then gives it the
    // poll, and Drive moves the clock until the record is done.
    Open();
    const auto sent = HandOverPoll();
    EXPECT_TRUE(Drive([&] { return Port().RecordDone().IsSet(); }, true));

    const auto frames = pty->Responder().ReceivedFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].raw, sent) << "byte for byte";
    EXPECT_EQ(QueueSize(), 0) << "the acceptance popped the head";
    EXPECT_EQ(g_pSerialRecord.load(), nullptr);
    EXPECT_FALSE(Port().IsEventSet(CSerialPort::kGo));
    EXPECT_EQ(FailuresPosted(), 0);
    EXPECT_EQ(engine.GetCollected(), 0);
}

// Each case arranges one fault, then expects the poll to end in one good exchange with nothing
// posted as a failure.
struct FaultCase {
    const char* name;
    void (*arrange)(ProcessorEmulator&, StreamResponder&);
    int framesSeen; // the emulator's count of the poll; 0: at least 2
};

TEST_F(SerialLink, FaultsOnTheLineStillEndInOneGoodFrame)
{
    // A reply with a bad checksum makes the host send the poll again. Garbage before the sync and
    // a reply cut into three pieces are still read, so the emulator sees the poll only once.
    const FaultCase cases[] = {
        { "bad checksum",
            [](ProcessorEmulator& e, StreamResponder&) { e.SetFault(ProcessorEmulator::Fault::BadChecksum, 1); }, 0 },
        { "garbage before the sync",
            [](ProcessorEmulator& e, StreamResponder&) { e.SetFault(ProcessorEmulator::Fault::Garbage, 1); }, 1 },
        { "reply in pieces", [](ProcessorEmulator&, StreamResponder& r) { r.SetReplyPieces(3, 0); }, 1 },
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the whole fixture so it starts with a fresh pty, link, emulator and
        // owner record. TearDown comes first because SetUp opens a new pty.
        TearDown();
        emulator.Reset();
        owner.Take();
        SetUp();
        c.arrange(emulator, pty->Responder());
        Open();
        const auto sent = HandOverPoll();
        EXPECT_TRUE(Drive([&] { return Port().RecordDone().IsSet(); }, true));
        const auto frames = pty->Responder().ReceivedFrames();
        if (c.framesSeen > 0) {
            EXPECT_EQ(static_cast<int>(frames.size()), c.framesSeen);
        } else {
            EXPECT_GE(frames.size(), 2u) << "sent again";
        }
        for (const ParsedFrame& f : frames)
            EXPECT_EQ(f.raw, sent);
        EXPECT_EQ(QueueSize(), 0) << "one good frame took the head";
        EXPECT_EQ(FailuresPosted(), 0);
    }
}

TEST_F(SerialLink, ASilentProcessorIsReadResentReadAndGivenUp)
{
    emulator.SetFault(ProcessorEmulator::Fault::NoReply);
    std::vector<std::int64_t> frameTimes;
    std::mutex timesMutex;
    // The listener stamps each frame's arrival with the manual clock. alsoSettled makes Settle
    // wait until every written frame is stamped, so no stamp can come after the clock moves.
    pty->Responder().SetFrameListener([&](const ParsedFrame&) {
        std::lock_guard lock(timesMutex);
        frameTimes.push_back(Ms());
    });
    alsoSettled = [&] {
        std::lock_guard lock(timesMutex);
        return static_cast<int>(frameTimes.size()) >= Port().FramesWritten();
    };
    Open();
    HandOverPoll();
    // Written at 0, 10 ms pause; time-outs of 500 ms at 510 (read after
    // 10 ms), 1020 (receiver reset, resent, 10 ms pause), 1530 (read after
    // 10 ms) and 2040 (given up).
    EXPECT_TRUE(Drive([&] { return FailuresPosted() > 0; }, false));
    EXPECT_EQ(Ms(), 2040);
    // Exactly one failure message is posted, and the stop request leaves the thread waiting for
    // the close.
    EXPECT_TRUE(owner.Messages() == (std::vector<LinkMessage> { { WM_LINK_FAILED, 0, 2 } }));
    EXPECT_TRUE(Port().IsStopRequested());
    ASSERT_TRUE(Eventually([&] { return pty->Responder().ReceivedFrames().size() >= 2; }));
    {
        std::lock_guard lock(timesMutex);
        // Only the first send and the resend reach the line. The reads between the time-outs write
        // nothing.
        EXPECT_EQ(frameTimes, (std::vector<std::int64_t> { 0, 1020 }));
    }
    // Given up, the thread waits for the close and moves no more.
    EXPECT_FALSE(clock.AdvanceToNextDeadline(100));
    EXPECT_TRUE(Port().IsThreadAlive());
}

TEST_F(SerialLink, TheWaitForAReplyFollowsTheRecordAndTheUpdate)
{
    struct WaitCase {
        const char* name;
        int lastOfWriteBatch;
        int lastOfReadBatch;
        int upgrading;
        std::int64_t waitMs;
    };
    const WaitCase cases[] = {
        { "a record", 0, 0, 0, 500 },
        { "a write batch's last", 1, 0, 0, 2000 },
        { "a read batch's last", 0, 1, 0, 2000 },
        { "during an update", 1, 0, 1, 5000 },
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        emulator.Reset();
        SetUp();
        // The link type is set after SetUp, since TearDown puts it back to LINK_USB each time.
        g_nLinkType = LINK_SERIAL;
        g_bUpgrading = c.upgrading;
        emulator.SetFault(ProcessorEmulator::Fault::NoReply);
        Open();
        auto record = BuildParamFrame(BLOCK_POLL, 0, 0);
        record->SetLastOfWriteBatch(c.lastOfWriteBatch);
        record->SetLastOfReadBatch(c.lastOfReadBatch);
        HandOver(std::move(record));
        // The first deadline is the 10 ms pause after the write. The second adds the reply wait,
        // for example 10 + 2000 = 2010 for a batch's last record.
        for (const std::int64_t expected : { std::int64_t { 10 }, 10 + c.waitMs }) {
            ASSERT_TRUE(Eventually([] { return clk::Waiters() > clk::UnlimitedWaiters(); }));
            Settle(false);
            ASSERT_TRUE(clock.AdvanceToNextDeadline());
            EXPECT_EQ(Ms(), expected);
        }
    }
}

TEST_F(SerialLink, ALineThatHangsUpMidReplyIsLoggedAndPostedAsTheFailure)
{
    // The responder hangs up partway through its first reply, so the read fails on a comm error
    // rather than a time-out.
    pty->Responder().SetDropMidReply(1);
    Open();
    HandOverPoll();
    EXPECT_TRUE(Drive([&] { return FailuresPosted() > 0; }, true));
    EXPECT_TRUE(owner.Messages() == (std::vector<LinkMessage> { { WM_LINK_FAILED, 0, 2 } }));
    // The logged error names the port. The failure reaches the owner only as a posted message.
    EXPECT_NE(Port().LastCommError().find("Port: " + portName), std::string::npos) << Port().LastCommError();
    EXPECT_TRUE(view.Take().empty()) << "no window touched on the port thread";
    EXPECT_FALSE(Port().RecordDone().IsSet());
    // Given up, the thread waits for the close (after a pause, when the
    // hang-up was found by the read that follows a comm event).
    EXPECT_FALSE(Drive([] { return false; }, false));
    EXPECT_TRUE(Port().IsStopRequested());
    EXPECT_TRUE(Port().IsThreadAlive());
    EXPECT_EQ(FailuresPosted(), 1);
}

TEST_F(SerialLink, FiftyEmptyReadsSendAgainOrOnTheLastTryGiveUp)
{
    for (const int tries : { 3, 4 }) {
        SCOPED_TRACE(tries);
        // No thread: the reads are driven directly.
        ASSERT_TRUE(Port().OpenPort(nullptr, portName, 57600, 'N', 8, 1, 9, 512));
        auto record = BuildParamFrame(BLOCK_POLL, 0, 0);
        record->SetTries(tries);
        {
            std::lock_guard lock(g_csLink);
            engine.ClearQueue();
            engine.QueuePacket(std::move(record));
        }
        // SerialStep makes the queued record the port's current record. owner.Take drops whatever
        // that step posted, so only the reads' own failures are counted.
        link->SerialStep();
        owner.Take();
        for (int i = 0; i < CSerialPort::kEmptyReadLimit - 1; ++i)
            Port().ReceiveBytes();
        EXPECT_FALSE(Port().IsEventSet(CSerialPort::kWrite));
        EXPECT_EQ(FailuresPosted(), 0);
        Port().ReceiveBytes();
        // On the limit-th empty read, a record with 3 tries is sent again by setting the write
        // event, while a record with 4 tries is given up and posts one failure.
        EXPECT_EQ(Port().IsEventSet(CSerialPort::kWrite), tries == 3) << "sent again";
        EXPECT_EQ(FailuresPosted(), tries == 4 ? 1 : 0);
        EXPECT_EQ(g_abLinkState[12], 0) << "the count starts again";
    }
}

TEST_F(SerialLink, TheLoaderStartWaitsFourSecondsBeforeItsReplyIsRead)
{
    Open();
    auto record = BuildParamFrame(BLOCK_POLL, 0, 0);
    // The UPG_MVA_START code alone makes the port pause 4000 ms after the write, even though the
    // emulator's reply has already arrived.
    record->SetCommandCode(UPG_MVA_START);
    HandOver(std::move(record));
    Settle(true);
    EXPECT_FALSE(Port().RecordDone().IsSet()) << "the reply is there, the port pauses";
    ASSERT_TRUE(clock.AdvanceToNextDeadline());
    EXPECT_EQ(Ms(), 4000);
    EXPECT_TRUE(Drive([&] { return Port().RecordDone().IsSet(); }, true));
    EXPECT_EQ(pty->Responder().ReceivedFrames().size(), 1u);
}

TEST_F(SerialLink, AfterTheFailureClosingTheLinkResetsTheViewAndShowsTheSerialText)
{
    g_nLinkType = LINK_SERIAL;
    emulator.SetFault(ProcessorEmulator::Fault::NoReply);
    Open();
    // Synced, batch-busy, the system-144 request and the modified route marks are all set here, so
    // the failure handling below must clear each one.
    g_bLinkSynced = 1;
    g_bBatchBusy = 1;
    ASSERT_TRUE(RequestSystem144());
    model.GetOutRoute().SetAllModified(1);
    HandOverPoll();
    Drive([&] { return FailuresPosted() > 0; }, false);
    ASSERT_TRUE(owner.Take() == (std::vector<LinkMessage> { { WM_LINK_FAILED, 0, 2 } }));

    // The view's failure handling for link type 2.
    EXPECT_EQ(link->CloseComLink(), 1);
    link->ReportLinkFailure();
    EXPECT_FALSE(Port().IsThreadAlive());
    EXPECT_EQ(Port().LastExitCode(), CSerialPort::kExitCode);
    EXPECT_FALSE(Port().IsOpen());
    EXPECT_FALSE(view.IsConnected());
    EXPECT_EQ(g_bLinkSynced.load(), 0);
    EXPECT_EQ(g_bBatchBusy.load(), 0);
    EXPECT_EQ(model.SendNextDirty()->GetBuffer().size(), BuildParamFrame(BLOCK_POLL, 0, 0)->GetBuffer().size())
        << "no pending stamp: the status poll";
    EXPECT_EQ(g_bReqSystem144.load(), 0);
    EXPECT_EQ(view.Take(),
        (std::vector<std::string> { "not connected", "bar 0", "transfer ''", "caption 'ORVANTA-PRO'", "redraw",
            "box 'Connection failure!' ''" }));
    {
        // Closed means free: another opener takes the port.
        CSerialLink second(engine, model, owner, view);
        EXPECT_EQ(second.OpenComLink(portName), 1);
        EXPECT_EQ(second.CloseComLink(), 1);
    }

    // With the Chinese UI flag set, the box text comes from SerialLinkFailureText. Under LINK_USB,
    // ReportLinkFailure touches the view not at all.
    g_bChineseUI = 1;
    link->ReportLinkFailure();
    EXPECT_EQ(view.Take().back(), "box '" + SerialLinkFailureText() + "' ''");
    g_nLinkType = LINK_USB;
    link->ReportLinkFailure();
    EXPECT_TRUE(view.Take().empty());

    // The same link opened again reads the processor back (the view empties
    // the queue after a failure).
    {
        std::lock_guard lock(g_csLink);
        engine.ClearQueue();
    }
    g_nLinkType = LINK_SERIAL;
    // The NoReply fault is turned off before the same link opens again.
    emulator.SetFault(ProcessorEmulator::Fault::NoReply, 0);
    PresetImage live = emulator.Live();
    live.Output(9)[0] = 0x49;
    emulator.SetLive(live);
    Open();
    // Reopening clears the stop request that the failure left behind.
    EXPECT_FALSE(Port().IsStopRequested());
    HandOver(BuildRequestFrame(0, BLOCK_OUTPUT, 9, 1, 0));
    EXPECT_TRUE(Drive([&] { return Port().RecordDone().IsSet(); }, true));
    // The emulator's reply to the read request is stored in the host's live image, output 9.
    EXPECT_EQ(g_DeviceImage.Output(9)[0], 0x49);
    EXPECT_EQ(QueueSize(), 0);
    EXPECT_EQ(FailuresPosted(), 0);
}

TEST_F(SerialLink, TheConnectStepOpensTheChosenPortAndStartsTheUpgradeLink)
{
    g_nLinkType = LINK_SERIAL;
    {
        std::lock_guard lock(g_csLink);
        engine.QueuePacket(BuildParamFrame(BLOCK_POLL, 0, 0));
    }
    // A port that does not exist makes the upgrade connect return 0. It clears g_bUpgrading, shows
    // the failure box and empties the queue.
    g_strComPort = "ttyNoSuchPort9";
    g_bUpgrading = 1;
    EXPECT_EQ(link->ConnectForUpgrade(false), 0);
    EXPECT_EQ(g_bUpgrading.load(), 0);
    EXPECT_EQ(view.Take(), (std::vector<std::string> { "box 'Connection failure!' ''" }));
    EXPECT_EQ(QueueSize(), 0);

    g_strComPort = portName;
    // On the emulator's port the connect opens the link and starts it in upgrade mode, as the
    // view's calls show.
    EXPECT_EQ(link->ConnectForUpgrade(false), 1);
    EXPECT_EQ(g_bUpgrading.load(), 1);
    EXPECT_TRUE(Port().IsThreadAlive());
    EXPECT_EQ(view.Take(), (std::vector<std::string> { "connected", "start link (upgrade)" }));

    g_bUpgrading = 0;
    // Passing true with a link already running skips the open. The connect sets g_bUpgrading again
    // and only restarts the link.
    EXPECT_EQ(link->ConnectForUpgrade(true), 1) << "the running link is reused";
    EXPECT_EQ(g_bUpgrading.load(), 1);
    EXPECT_EQ(view.Take(), (std::vector<std::string> { "start link (upgrade)" }));
    g_strComPort = "NULL";
}

TEST_F(SerialLink, TheSerialStepHandsOverTheHeadOrQueuesTheNextPendingGroup)
{
    // With an empty queue, SerialStep hands nothing over and returns 0. It instead queues the
    // model's next pending group, here the status poll.
    EXPECT_EQ(link->SerialStep(), 0);
    EXPECT_EQ(QueueSize(), 1) << "the model's next group (the status poll)";
    g_abLinkState[0] = 1;
    // With g_abLinkState[0] at 1, SerialStep hands the queue head to g_pSerialRecord, returns 1
    // and resets that byte to 0.
    EXPECT_EQ(link->SerialStep(), 1);
    {
        std::lock_guard lock(g_csLink);
        EXPECT_EQ(g_pSerialRecord.load(), engine.GetHead());
        engine.ClearQueue();
        EXPECT_EQ(g_pSerialRecord.load(), nullptr) << "cleared with the records";
    }
    EXPECT_EQ(g_abLinkState[0], 0);

    g_bUpgrading = 1;
    // During an update an empty queue stays empty, because the model is not asked for a group.
    EXPECT_EQ(link->SerialStep(), 0);
    EXPECT_EQ(QueueSize(), 0) << "nothing asked of the model during an update";
}

TEST_F(SerialLink, StoppingOrDestroyingThePortDuringAWaitEndsAtOnce)
{
    Open();
    auto record = BuildParamFrame(BLOCK_POLL, 0, 0);
    record->SetCommandCode(UPG_MVA_START);
    HandOver(std::move(record));
    ASSERT_TRUE(Eventually([] { return clk::Waiters() > clk::UnlimitedWaiters(); }));
    Settle(true); // the frame has reached the emulator, the reply is back
    // StopThread wakes the thread from its 4000 ms pause at once. The thread ends and the port
    // closes without the manual clock moving.
    EXPECT_EQ(Port().StopThread(), 1) << "in the 4000 ms pause";
    EXPECT_FALSE(Port().IsThreadAlive());
    EXPECT_FALSE(Port().IsOpen());
    EXPECT_EQ(Ms(), 0) << "no clock time passed";

    {
        std::lock_guard lock(g_csLink);
        engine.ClearQueue();
    }
    Open();
    emulator.SetFault(ProcessorEmulator::Fault::NoReply);
    HandOverPoll();
    Settle(false);
    // The one advance takes the clock past the 10 ms write pause. Destroying the link during the
    // 500 ms reply wait then returns at once, so the clock stays at 10.
    ASSERT_TRUE(clock.AdvanceToNextDeadline()); // past the write's pause, into the 500 ms wait
    ASSERT_TRUE(Eventually([] { return clk::Waiters() > clk::UnlimitedWaiters(); }));
    link.reset();
    EXPECT_EQ(Ms(), 10);
}

TEST_F(SerialLink, TheMembersNothingCallsActOnTheOpenPort)
{
    // Before any open, SetPortEvent fails and shows a stop box, and WriteToPort changes no event.
    EXPECT_FALSE(Port().SetPortEvent(CSerialPort::kWrite));
    EXPECT_EQ(view.Take(), (std::vector<std::string> { "box '11' '' stop" }));
    Port().WriteToPort("no port");
    EXPECT_FALSE(Port().IsEventSet(CSerialPort::kWrite));

    Open();
    // A 600-byte write is cut to the 512-byte buffer. The shorter write that follows puts a zero
    // right after its own bytes.
    Port().WriteToPort(std::string(600, 'x'));
    EXPECT_TRUE(Port().IsEventSet(CSerialPort::kWrite));
    EXPECT_EQ(Port().GetWriteBuffer(), std::vector<BYTE>(512, 'x')) << "cut at the buffer's size";
    Port().WriteToPort("ab");
    EXPECT_EQ(Port().GetWriteBuffer()[1], 'b');
    EXPECT_EQ(Port().GetWriteBuffer()[2], 0);

    // Suspended (while it waits for the go event), the thread takes no
    // record; resumed, it sends it.
    ASSERT_TRUE(Port().SuspendThread());
    HandOverPoll();
    EXPECT_FALSE(Eventually([&] { return Port().FramesWritten() > 0; }, 100));
    ASSERT_TRUE(Port().ResumeThread());
    EXPECT_TRUE(Drive([&] { return Port().RecordDone().IsSet(); }, true));
    EXPECT_EQ(Port().FramesWritten(), 1);
}

} // namespace
