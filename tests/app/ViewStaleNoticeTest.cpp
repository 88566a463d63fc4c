// A notice that a link posted but the window handled only after that link
// ended changes nothing: against the in-process emulator on the manual clock,
// the start's read-back notice of one link is held back, the link ends, the
// processor is plugged in again, and the notice is handled at a moment of the
// next link. The user moves the master before the next read-back has ended:
// only reads reach the processor until it ends, and the processor keeps its
// values.

#include <mutex>

#include "ViewLinkFixture.h"
#include "image/DeviceImage.h"
#include "platform/core/ByteOrder.h"
#include "res/MessageIds.h"

namespace
{

constexpr UINT kConnectButton = 1413;
constexpr UINT kMasterSlider = 2227;
constexpr int kProcessorMaster = 40;
constexpr int kEditedMaster = 11;

// Holds back the window's notices of one message, as a busy window's queue
// would, until the test hands them over.
class HoldingView final : public EmulatedView
{
public:
    using EmulatedView::EmulatedView;

    void Hold(UINT message)
    {
        std::lock_guard lock(m_lock);
        m_hold = message;
    }
    std::vector<WPARAM> Held()
    {
        std::lock_guard lock(m_lock);
        return m_held;
    }
    // Handles the held notices now, as the window's queue would have.
    void Release()
    {
        std::vector<WPARAM> held;
        {
            std::lock_guard lock(m_lock);
            held.swap(m_held);
        }
        for (const WPARAM number : held)
            SendMessage(WM_LINK_NOTICE, number, 0);
    }

protected:
    BOOL PostLinkNotice(WPARAM number, UINT message) override
    {
        {
            std::lock_guard lock(m_lock);
            if (m_hold != 0 && message == m_hold) {
                m_held.push_back(number);
                return TRUE;
            }
        }
        return EmulatedView::PostLinkNotice(number, message);
    }

private:
    std::mutex m_lock;
    UINT m_hold = 0;
    std::vector<WPARAM> m_held;
};

enum class End { UserDisconnect, Unplug, NoReply, ResendStorm };
enum class Moment { BeforeArrival, BeforeIdentityReply, DuringReadBack };

struct StaleRow {
    const char* name;
    End end;
    Moment moment;
};

class StaleNoticeFixture : public ViewLinkFixture
{
protected:
    void SetUp() override
    {
        ViewLinkFixture::SetUp();
        auto system = emulator.SystemBlock();
        bytes::PutU16(&system[image::sys::kMasterLevel], kProcessorMaster);
        emulator.SetSystemBlock(system);
        makeView = [](IHidDeviceSource& source, Trace& shown) { return std::make_unique<HoldingView>(source, shown); };
    }

    void EndLink(End end)
    {
        CVelmarView& view = View();
        switch (end) {
        case End::UserDisconnect:
            view.SendMessage(WM_COMMAND, kConnectButton);
            break;
        case End::Unplug:
            emulator.Unplug();
            view.OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, kProcessorPath);
            break;
        case End::NoReply:
            emulator.SetFault(ProcessorEmulator::Fault::NoReply);
            break;
        case End::ResendStorm:
            emulator.SetFault(ProcessorEmulator::Fault::Resend);
            break;
        }
        ASSERT_TRUE(Run([&] { return view.m_bConnected == 0; }));
        emulator.SetFault(ProcessorEmulator::Fault::NoReply, 0);
        emulator.SetFault(ProcessorEmulator::Fault::Resend, 0);
        // Unplugged (again) and back: the arrival starts the next link.
        emulator.Unplug();
        view.OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, kProcessorPath);
        emulator.Replug();
        emulator.ClearReceived();
        g_abDeviceIdentity.fill(' ');
    }
    bool StartReadSeen() const
    {
        return std::ranges::any_of(Received(), [](const ParsedFrame& f) {
            return f.Class() == CMD_READ && f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_GENERAL;
        });
    }
    std::size_t StatusPolls() const
    {
        return static_cast<std::size_t>(std::ranges::count_if(Received(),
            [](const ParsedFrame& f) { return f.header.block == BLOCK_SYSTEM && f.header.channel == SYS_STATUS; }));
    }
    std::vector<ParsedFrame> Writes() const
    {
        std::vector<ParsedFrame> writes;
        for (const ParsedFrame& f : Received())
            if (f.Class() != CMD_READ)
                writes.push_back(f);
        return writes;
    }
    // The user moves the master; then this thread sleeps on the clock without
    // running its events, so the worker runs ahead of the window (as on a
    // busy machine) and sends whatever it finds to send.
    void MoveMaster(CVelmarView& view)
    {
        view.m_sliderMaster.SetValue(kEditedMaster);
        view.SendMessage(WM_SLIDER_MOVED, kMasterSlider, 0);
        driver.Start();
        clk::SleepMs(kWorkerAheadMs);
    }
    static constexpr std::int64_t kWorkerAheadMs = 500;

    // Synchronised, the processor stops answering; the link's failures are held back.
    void StopAnswering(HoldingView& view)
    {
        ASSERT_TRUE(RunToSynced());
        view.Hold(WM_LINK_FAILED);
        emulator.SetFault(ProcessorEmulator::Fault::NoReply);
    }
    // Hands what is held over to the link that is up now: it stays up and reads back.
    void ReleaseOnTheNextLink(HoldingView& view)
    {
        ASSERT_EQ(view.m_bConnected, 1);
        view.Release();
        EXPECT_EQ(view.m_bConnected, 1);
        ASSERT_TRUE(RunToSynced());
        EXPECT_EQ(view.m_bConnected, 1);
    }
};

class ViewStaleNoticeTest : public StaleNoticeFixture, public ::testing::WithParamInterface<StaleRow>
{
};

TEST_P(ViewStaleNoticeTest, ALateReadBackNoticeOfAnEndedLinkLetsNoWriteOutBeforeTheNextReadBack)
{
    const StaleRow& row = GetParam();
    HoldingView& view = dynamic_cast<HoldingView&>(Start());
    view.Hold(WM_LINK_PRESET_READ);
    // The start's read-back has ended on the processor; its notice waits.
    ASSERT_TRUE(Run([&] { return !view.Held().empty(); }));
    view.Hold(0);
    ASSERT_EQ(g_bLinkSynced.load(), 0);

    EndLink(row.end);
    if (HasFatalFailure())
        return;
    const auto arrive = [&] {
        view.OnDeviceChange(DBT_DEVICEARRIVAL, kProcessorPath);
        ASSERT_EQ(view.m_bConnected, 1);
    };
    switch (row.moment) {
    case Moment::BeforeArrival:
        ASSERT_EQ(view.m_bConnected, 0);
        view.Release();
        // Handled while disconnected, it changes nothing either.
        EXPECT_EQ(g_bLinkSynced.load(), 0) << "synchronised with nothing connected";
        arrive();
        MoveMaster(view);
        break;
    case Moment::BeforeIdentityReply:
        arrive();
        // The clock has not moved since: the identity's reply is still to come.
        ASSERT_FALSE(view.IsExpectedIdentity());
        view.Release();
        MoveMaster(view);
        break;
    case Moment::DuringReadBack:
        arrive();
        ASSERT_TRUE(Run([&] { return StartReadSeen(); }));
        ASSERT_EQ(g_bLinkSynced.load(), 0);
        view.Release();
        MoveMaster(view);
        break;
    }
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(view.Held().empty());

    // The next read-back ends, then the worker polls on, past anything queued at its end.
    ASSERT_TRUE(RunToSynced());
    const std::size_t polls = StatusPolls();
    ASSERT_TRUE(Run([&] { return StatusPolls() >= polls + 5; }));
    EXPECT_TRUE(Writes().empty()) << Writes().size() << " frames other than reads, the first of item "
                                  << (Writes().empty() ? 0 : Writes()[0].header.channel);
    EXPECT_EQ(bytes::GetU16(&emulator.SystemBlock()[image::sys::kMasterLevel]), kProcessorMaster);
    EXPECT_EQ(view.m_sliderMaster.GetValue(), kProcessorMaster);
}

// The processor stops answering: the worker's failure ends the link while
// the worker already waits for the reply of its next transaction. Whatever
// that worker posted on its way out, handled only after the processor has
// been plugged in again, leaves the new link up.
using ViewFailureEndTest = StaleNoticeFixture;

TEST_F(ViewFailureEndTest, WhatTheFailedLinksWorkerPostedOnItsWayOutLeavesTheNextLinkUp)
{
    HoldingView& view = dynamic_cast<HoldingView&>(Start());
    StopAnswering(view);
    ASSERT_TRUE(Run([&] { return view.Held().size() == 1; }));
    // The worker is in its next transaction, waiting for a reply that never comes.
    const std::int64_t failedTransaction = g_liLinkStart.load();
    ASSERT_TRUE(Run([&] { return g_liLinkStart.load() != failedTransaction; }));
    view.Release(); // the failure ends the link
    ASSERT_EQ(view.m_bConnected, 0);
    view.Hold(0);
    emulator.SetFault(ProcessorEmulator::Fault::NoReply, 0);
    emulator.Unplug();
    view.OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, kProcessorPath);
    emulator.Replug();
    view.OnDeviceChange(DBT_DEVICEARRIVAL, kProcessorPath);
    ReleaseOnTheNextLink(view);
    EXPECT_EQ(shown, Trace { "unable to connect" });
}

using ViewDisconnectTest = StaleNoticeFixture;

// The processor has stopped answering, and the user disconnects while the
// worker waits for a reply: the worker's transaction runs to its time-out and
// reports a failure on its way out. The user connects again before the
// window gets to that failure: it leaves the new link up.
TEST_F(ViewDisconnectTest, AFailureTheStoppedWorkerReportedLeavesTheUsersNextLinkUp)
{
    HoldingView& view = dynamic_cast<HoldingView&>(Start());
    StopAnswering(view);
    const std::size_t sent = Received().size();
    ASSERT_TRUE(Run([&] { return Received().size() > sent; }));
    ASSERT_TRUE(RunFor(CLinkWorker::kReadPauseMs * 4)); // the worker reads on, in vain

    view.SendMessage(WM_COMMAND, kConnectButton);
    ASSERT_EQ(view.m_bConnected, 0);
    ASSERT_EQ(view.Held().size(), 1u) << "the failure the stop waited for";
    view.Hold(0);
    emulator.SetFault(ProcessorEmulator::Fault::NoReply, 0);
    view.SendMessage(WM_COMMAND, kConnectButton);
    ReleaseOnTheNextLink(view);
    EXPECT_TRUE(shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, ViewStaleNoticeTest,
    ::testing::Values(StaleRow { "UserDisconnectBeforeArrival", End::UserDisconnect, Moment::BeforeArrival },
        StaleRow { "UserDisconnectBeforeIdentityReply", End::UserDisconnect, Moment::BeforeIdentityReply },
        StaleRow { "UserDisconnectDuringReadBack", End::UserDisconnect, Moment::DuringReadBack },
        StaleRow { "UnplugBeforeArrival", End::Unplug, Moment::BeforeArrival },
        StaleRow { "UnplugBeforeIdentityReply", End::Unplug, Moment::BeforeIdentityReply },
        StaleRow { "UnplugDuringReadBack", End::Unplug, Moment::DuringReadBack },
        StaleRow { "NoReplyBeforeArrival", End::NoReply, Moment::BeforeArrival },
        StaleRow { "NoReplyBeforeIdentityReply", End::NoReply, Moment::BeforeIdentityReply },
        StaleRow { "NoReplyDuringReadBack", End::NoReply, Moment::DuringReadBack },
        StaleRow { "ResendStormBeforeArrival", End::ResendStorm, Moment::BeforeArrival },
        StaleRow { "ResendStormBeforeIdentityReply", End::ResendStorm, Moment::BeforeIdentityReply },
        StaleRow { "ResendStormDuringReadBack", End::ResendStorm, Moment::DuringReadBack }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
