// The older link thread: its dispatch by link type, its pauses and waits on
// the clock, and its stop.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "link/OlderLinkThread.h"
#include "link/SerialLinkPort.h"
#include "protocol/LinkGlobals.h"
#include "tests/link/TcpLinkFixture.h"

namespace
{

// Resets the link type and the upgrade flag after each test. The manual clock drives every pause
// and wait the thread makes.
class OlderLinkThread : public LinkFixture
{
protected:
    void TearDown() override
    {
        g_nLinkType = LINK_USB;
        g_bUpgrading = 0;
        LinkFixture::TearDown();
    }

    // Roads that record their names and answer road().
    COlderLinkThread::Roads Recording(std::function<int(clk::ManualResetEvent&)> road = {})
    {
        // Builds a road that records its name under the mutex and then returns road(stop), or 1
        // when no road was given.
        auto named = [this, road](const char* name) {
            return [this, name, road](clk::ManualResetEvent& stop) {
                {
                    std::lock_guard lock(m_mutex);
                    m_ran.push_back(name);
                }
                return road ? road(stop) : 1;
            };
        };
        // In order: USB, USB upgrade, network and serial roads, with no serial port.
        return { named("usb"), named("usb upgrade"), named("network"), named("serial"), nullptr };
    }
    std::vector<std::string> TakeRan()
    {
        std::lock_guard lock(m_mutex);
        // Returns the names run so far and empties the list for the next row.
        return std::exchange(m_ran, {});
    }
    // Counts only waits with a deadline, which are the ones the manual clock can end.
    static int LimitedWaiters() { return clk::Waiters() - clk::UnlimitedWaiters(); }

    clk::ManualClock clock;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_ran;
};

// USB picks the upgrade road while upgrading; the network road ignores the flag. After each pass
// the thread pauses kPassGapMs on the clock.
TEST_F(OlderLinkThread, EachPassTakesTheRoadOfTheLinkTypeThenPauses)
{
    struct Row {
        int type;
        int upgrading;
        const char* road;
    };
    for (const Row row : { Row { LINK_USB, 0, "usb" }, Row { LINK_USB, 1, "usb upgrade" },
             Row { LINK_NETWORK, 0, "network" }, Row { LINK_NETWORK, 1, "network" } }) {
        SCOPED_TRACE(row.road);
        g_nLinkType = row.type;
        g_bUpgrading = row.upgrading;
        COlderLinkThread thread(Recording());
        thread.Start();
        // One pass, then the pause: nothing more runs until the clock moves.
        ASSERT_TRUE(SoonEnough([&] { return thread.Passes() == 1 && LimitedWaiters() == 1; }));
        const std::int64_t paused = clk::NowMs();
        ASSERT_TRUE(clock.AdvanceToNextDeadline());
        EXPECT_EQ(clk::NowMs() - paused, COlderLinkThread::kPassGapMs);
        ASSERT_TRUE(SoonEnough([&] { return thread.Passes() == 2 && LimitedWaiters() == 1; }));
        thread.Stop();
        // Exactly two passes ran, both on the row's road.
        EXPECT_EQ(TakeRan(), (std::vector<std::string>(2, row.road)));
        EXPECT_EQ(thread.LastExitCode(), COlderLinkThread::kExitCode);
        EXPECT_FALSE(thread.IsRunning());
    }
}

// Stop must end a road's 60000 ms wait on the stop event without the clock moving. Starting again
// must run a new pass.
TEST_F(OlderLinkThread, StoppingEndsAWaitInProgressWithoutTheClock)
{
    g_nLinkType = LINK_NETWORK;
    // A road that waits as a reply wait does.
    COlderLinkThread thread(Recording([](clk::ManualResetEvent& stop) { return stop.Wait(60000) ? 0 : 1; }));
    thread.Start();
    ASSERT_TRUE(SoonEnough([&] { return LimitedWaiters() == 1; }));
    const std::int64_t before = clk::NowMs();
    thread.Stop();
    EXPECT_EQ(clk::NowMs(), before);
    EXPECT_EQ(thread.LastExitCode(), COlderLinkThread::kExitCode);
    EXPECT_EQ(thread.Passes(), 1);
    // A stopped thread starts again.
    thread.Start();
    ASSERT_TRUE(SoonEnough([&] { return LimitedWaiters() == 1; }));
    thread.Stop();
    EXPECT_EQ(thread.Passes(), 2);
}

TEST_F(OlderLinkThread, TheSerialRoadWaitsForTheRecordsEndWithALimit)
{
    g_nLinkType = LINK_SERIAL;
    RecordingLinkOwner owner;
    std::vector<std::string> boxes;
    CSerialPort port(owner, [&boxes](const std::string& text, const std::string&) { boxes.push_back(text); });
    std::atomic<int> handed { 0 };
    COlderLinkThread::Roads roads;
    // fetch_add returns the previous count, so only the first step hands a record over (1); later
    // steps return 0.
    roads.serialStep = [&](clk::ManualResetEvent&) { return handed.fetch_add(1) == 0 ? 1 : 0; };
    roads.serialPort = &port;
    COlderLinkThread thread(std::move(roads));
    // Set beforehand, and it must be clear once the step has run, or the record wait would end at
    // once.
    port.RecordDone().Set(); // left from an earlier record: cleared before the hand-over
    thread.Start();
    ASSERT_TRUE(SoonEnough([&] { return handed.load() == 1 && LimitedWaiters() == 1; }));
    EXPECT_FALSE(port.RecordDone().IsSet());
    const std::int64_t waiting = clk::NowMs();
    ASSERT_TRUE(clock.AdvanceToNextDeadline());
    // The record wait is bounded: with no record end, advancing the clock ends it after exactly
    // kRecordWaitMs.
    EXPECT_EQ(clk::NowMs() - waiting, COlderLinkThread::kRecordWaitMs);
    // The step handed nothing: only the pause follows.
    ASSERT_TRUE(SoonEnough([&] { return thread.Passes() == 1 && LimitedWaiters() == 1; }));
    // This advance ends the pass pause, after which the second step runs.
    ASSERT_TRUE(clock.AdvanceToNextDeadline());
    ASSERT_TRUE(SoonEnough([&] { return handed.load() == 2 && LimitedWaiters() == 1; }));
    thread.Stop();
}

} // namespace
