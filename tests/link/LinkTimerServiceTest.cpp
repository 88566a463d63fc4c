// The link's timer service, ticked by the test: the USB ticks with the
// engine's serial port, the network ticks with their reconnects, and the
// engine's serial port itself on a pseudo-terminal.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "image/SharedGlobals.h"
#include "link/ClientSocket.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "link/LinkTimerService.h"
#include "model/KTV_Data.h"
#include "protocol/FrameBuilders.h"
#include "tests/link/LinkFixture.h"
#include "tests/link/TcpLinkFixture.h"
#include "tests/support/EmulatorPty.h"
#include "tests/support/RecordingLinkOwner.h"

namespace
{

// A serial port that takes every write whole and counts it.
class CountingSerial final : public CSerial
{
public:
    // Counts writes through the caller's integer and reports every byte as written. This lets the
    // tests count USB head writes without a port.
    explicit CountingSerial(int& writes)
        : m_writes(writes)
    {
    }
    LONG Write(const void*, DWORD count, DWORD* written, DWORD timeoutMs) override
    {
        // Every head write must use the engine's serial write time-out.
        EXPECT_EQ(timeoutMs, CKTVCommand::kSerialWriteTimeoutMs);
        ++m_writes;
        // Callers may pass no written pointer.
        if (written != nullptr)
            *written = count;
        return 0;
    }

private:
    int& m_writes;
};

// Stands in for the view. IsConnected follows connected, the transfer bar keeps its last position,
// and each close, failure or reconnect request is logged in order.
class RecordingTimerView final : public ILinkTimerView
{
public:
    bool IsConnected() const override { return connected; }
    void SetTransferBarPos(int pos) override { bar = pos; }
    void CloseCurrentLink() override { calls.push_back("close"); }
    void ReportLinkFailure() override { calls.push_back("failure"); }
    int ReconnectTcp() override
    {
        calls.push_back("reconnect");
        // Reporting a successful reconnect lets the network test reach the give-up path only
        // through the tick count.
        return 1;
    }
    bool connected = true;
    int bar = -1;
    std::vector<std::string> calls;
};

class LinkTimerService : public LinkFixture
{
protected:
    // The engine writes to the counting port and posts to the recording owner. The service is
    // built over these same objects.
    void SetUp() override
    {
        LinkFixture::SetUp();
        engine.SetSerialObject(std::make_unique<CountingSerial>(writes));
        engine.SetOwner(&owner);
    }
    // The queue is emptied under g_csLink, then the globals a test may change are reset before the
    // base restores the protocol state.
    void TearDown() override
    {
        {
            std::lock_guard lock(g_csLink);
            engine.ClearQueue();
        }
        g_nLinkType = LINK_USB;
        g_bChineseUI = 0;
        LinkFixture::TearDown();
    }
    void Queue(std::unique_ptr<CSendData> record)
    {
        std::lock_guard lock(g_csLink);
        engine.QueuePacket(std::move(record));
    }
    // Ticks the service n times; the tick numbers at which the view was
    // asked for something go into *at.
    void Ticks(int n, std::vector<int>* at = nullptr)
    {
        // Ticks are numbered from 1, so at holds the same numbers the limits use.
        for (int i = 1; i <= n; ++i) {
            const std::size_t before = view.calls.size();
            service.OnTimer(CLinkTimerService::kTimerId);
            // A tick is recorded only when it added view calls.
            if (at != nullptr && view.calls.size() != before)
                at->push_back(i);
        }
    }
    int QueueSize()
    {
        std::lock_guard lock(g_csLink);
        return engine.GetQueueSize();
    }

    int writes = 0;
    CKTVCommand engine;
    CKTV_Data model;
    RecordingLinkOwner owner;
    RecordingTimerView view;
    CClientSocket socket;
    // Declared last, so every member it references is already constructed when it is.
    CLinkTimerService service { engine, model, owner, view, socket };
};

std::unique_ptr<CSendData> Poll()
{
    return BuildParamFrame(BLOCK_POLL, 0, 0);
}

TEST_F(LinkTimerService, HowOftenAUsbHeadIsWritten)
{
    struct Row {
        const char* name;
        int slow;
        int counts;
        int ticks;
        int writes;
    };
    // A plain head is written on every tick. A slow-resend head goes out only twice in 100 ticks
    // and not at all in 49. Counting progress makes it go out every tick again.
    for (const Row row : { Row { "plain", 0, 0, 100, 100 }, Row { "slow resend", 1, 0, 100, 2 },
             Row { "slow resend counting progress", 1, 1, 100, 100 }, Row { "slow, 49 ticks", 1, 0, 49, 0 } }) {
        SCOPED_TRACE(row.name);
        writes = 0;
        {
            std::lock_guard lock(g_csLink);
            engine.ClearQueue();
        }
        auto head = Poll();
        head->SetSlowResend(row.slow);
        head->SetCountsProgress(row.counts);
        head->SetSequence(7);
        Queue(std::move(head));
        Queue(Poll()); // two queued: nothing more is asked of the model
        Ticks(row.ticks);
        EXPECT_EQ(writes, row.writes);
        EXPECT_EQ(QueueSize(), 2);
        // The bar takes the head's sequence, 7, only when the head counts progress; otherwise it
        // keeps -1.
        EXPECT_EQ(view.bar, row.counts ? 7 : -1);
        EXPECT_TRUE(view.calls.empty());
        // The view outlives the rows, so its bar is reset for the next one.
        view.bar = -1;
    }
}

// A no-reply-pop head is written once. On the next tick it is removed and the model's status poll
// behind it is written, so there are two writes and one item left.
TEST_F(LinkTimerService, ANoReplyPopHeadGoesOutOnceAndIsRemovedByTheNextTick)
{
    auto head = Poll();
    head->SetNoReplyPop(1);
    Queue(std::move(head));
    EXPECT_TRUE(service.IsHeadNoReplyPop());
    Ticks(1); // one queued: the model's status poll joins it
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(QueueSize(), 2);
    Ticks(1);
    EXPECT_EQ(writes, 2); // the poll behind it
    EXPECT_FALSE(service.IsHeadNoReplyPop());
    EXPECT_EQ(QueueSize(), 1);
}

TEST_F(LinkTimerService, TheLastItemOfABatchReportsItsEndOnItsFirstWrite)
{
    auto head = Poll();
    head->SetSequence(19);
    head->SetLastOfReadBatch(1);
    head->SetCountsProgress(1);
    Queue(std::move(head));
    Queue(Poll());
    // Three ticks still post the batch-done message only once.
    Ticks(3);
    EXPECT_EQ(owner.Take(), (std::vector<LinkMessage> { { WM_LINK_BATCH_DONE, 0, 0 } }));
}

TEST_F(LinkTimerService, TheTwoHundredAndFirstTickWithoutAReplyClosesTheLink)
{
    Queue(Poll());
    Queue(Poll());
    std::vector<int> at;
    Ticks(CLinkTimerService::kUsbTickLimit, &at);
    // The view is asked nothing before tick kUsbTickLimit, and on that tick it gets close, then
    // failure.
    EXPECT_EQ(at, (std::vector<int> { CLinkTimerService::kUsbTickLimit }));
    EXPECT_EQ(view.calls, (std::vector<std::string> { "close", "failure" }));
    // A reply that removes the head starts the count again.
    view.calls.clear();
    Ticks(150);
    {
        std::lock_guard lock(g_csLink);
        // Popping the head resets the count: none of the 350 later ticks reaches the view.
        engine.OnAckPopHead();
    }
    Ticks(200);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(LinkTimerService, TheEightiethNetworkTickWithoutAReplyReconnectsAndTheFourthFailureGivesUp)
{
    g_nLinkType = LINK_NETWORK;
    std::vector<int> at;
    Ticks(4 * CLinkTimerService::kTcpTickLimit, &at);
    // Calls come every 80 ticks. The first three attempts reconnect; the fourth closes the link
    // and reports the failure.
    EXPECT_EQ(at, (std::vector<int> { 80, 160, 240, 320 }));
    EXPECT_EQ(view.calls, (std::vector<std::string> { "reconnect", "reconnect", "reconnect", "close", "failure" }));
    EXPECT_EQ(writes, 0); // the network link never writes the serial port
    EXPECT_EQ(QueueSize(), 1); // the model's poll, queued while the queue was empty
}

// A tick for any other timer id does nothing. A tick while disconnected returns 0 and queues
// nothing. A connected tick queues the model's poll and writes it.
TEST_F(LinkTimerService, TicksRunOnlyForTimerOneAndWhileALinkIsUp)
{
    service.OnTimer(CLinkTimerService::kTimerId + 1);
    EXPECT_EQ(QueueSize(), 0);
    view.connected = false;
    EXPECT_EQ(service.ServiceUsbTick(), 0);
    EXPECT_EQ(QueueSize(), 0);
    view.connected = true;
    EXPECT_EQ(service.ServiceUsbTick(), 1);
    EXPECT_EQ(QueueSize(), 1);
    EXPECT_EQ(writes, 1);
}

// The engine's own serial port on a pseudo-terminal with the emulator behind it.
TEST(EngineSerialPort, OpensWritesTheHeadAndClosesOrReportsInTheLanguage)
{
    ProcessorEmulator emulator;
    std::string error;
    auto pty = EmulatorPty::Open(emulator, error);
    ASSERT_TRUE(pty) << error;
    CKTVCommand engine;
    std::string text = "unchanged";
    // OpenSerial is given the slave path without its first five characters. On success the error
    // text is set empty.
    ASSERT_TRUE(engine.OpenSerial(pty->SlavePath().substr(5), text));
    EXPECT_EQ(text, "");
    {
        std::lock_guard lock(g_csLink);
        // Writing fails with an empty queue and succeeds once a head is queued.
        EXPECT_FALSE(engine.WriteHeadToSerial()); // nothing queued
        engine.QueuePacket(BuildSystemRequestFrame(SYS_IDENTITY, 0, 0));
        EXPECT_TRUE(engine.WriteHeadToSerial());
    }
    // The emulator reads on its own thread, so the test waits for the frame to arrive.
    ASSERT_TRUE(SoonEnough([&] { return pty->Responder().ReceivedFrames().size() == 1; }));
    EXPECT_EQ(pty->Responder().ReceivedFrames()[0].header.channel, SYS_IDENTITY);
    engine.CloseSerial();
    {
        std::lock_guard lock(g_csLink);
        // After CloseSerial the write fails even with a head still queued.
        EXPECT_FALSE(engine.WriteHeadToSerial());
        engine.ClearQueue();
    }

    // The open-failure text follows g_bChineseUI.
    for (const auto& [chinese, expected] :
        { std::pair { 0, "Unable to open COM-port!" }, std::pair { 1, "不能打开串口!" } }) {
        g_bChineseUI = chinese;
        EXPECT_FALSE(engine.OpenSerial("ttyNoSuchPort", text));
        EXPECT_EQ(text, expected);
    }
    g_bChineseUI = 0;
}

} // namespace
