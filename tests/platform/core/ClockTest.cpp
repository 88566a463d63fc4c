/*
 * Exercises the clk clock layer. A ManualClock freezes clk::Now until a test advances it, and
 * sleeps and timed event waits then end only when that clock passes their deadlines. Pacing
 * advances the clock only when every registered participant rests and no probe or descriptor
 * stirs, and advance listeners run on each step. Without a ManualClock, timed waits run in real
 * time. Tests usually start a thread that waits on the clock, use WaitForWaiters or WaitUntil to
 * be sure it has blocked, then advance and compare wake times counted in ms from t0.
 */
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/core/CriticalSection.h"

namespace
{

TEST(ManualClock, StandsStillUntilAdvanced)
{
    clk::ManualClock clock;
    const auto t0 = clk::Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Real time has passed, but while the ManualClock exists clk::Now does not move.
    EXPECT_EQ(clk::Now(), t0);
    clock.AdvanceMs(20);
    // Advancing 20 ms moves Now by 20 × kTicksPerMs ticks.
    EXPECT_EQ(clk::Now() - t0, 20 * clk::kTicksPerMs);
    EXPECT_TRUE(clk::IsManual());
}

TEST(ManualClock, SleepEndsOnlyWhenTheClockPassesItsDeadline)
{
    clk::ManualClock clock;
    std::atomic<bool> woke { false };
    std::thread sleeper([&] {
        clk::SleepMs(50);
        woke = true;
    });
    // Blocks until one thread waits on the clock, so the advances below cannot come before the
    // sleep has registered its deadline.
    ASSERT_TRUE(clock.WaitForWaiters(1));
    // A sleep has a deadline, so it counts as a waiter but not as an unlimited one.
    EXPECT_EQ(clk::UnlimitedWaiters(), 0);
    clock.AdvanceMs(49);
    // Real time passes, but the manual clock sits 1 ms short of the deadline, so the sleeper must
    // still be asleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(woke.load());
    clock.AdvanceMs(1);
    sleeper.join();
    EXPECT_TRUE(woke.load());
    EXPECT_EQ(clk::Waiters(), 0);
}

TEST(ManualClock, TimedWaitEndsOnTheEventOrTheDeadline)
{
    clk::ManualClock clock;
    clk::ManualResetEvent a, b;
    std::atomic<int> result { -2 };
    // WaitForAny gives the index of the event that was set (b is 1) or kWaitTimeout.
    std::thread waiter([&] { result = clk::WaitForAny({ &a, &b }, 3000); });
    ASSERT_TRUE(clock.WaitForWaiters(1));
    b.Set();
    waiter.join();
    EXPECT_EQ(result.load(), 1);

    // b is reset, so the second wait can only end at its 3000 ms deadline.
    b.Reset();
    std::thread timesOut([&] { result = clk::WaitForAny({ &a, &b }, 3000); });
    ASSERT_TRUE(clock.WaitForWaiters(1));
    clock.AdvanceMs(3000);
    timesOut.join();
    EXPECT_EQ(result.load(), clk::kWaitTimeout);
}

TEST(ManualClock, AdvanceToNextDeadlineStepsAThreadsPacingExactly)
{
    clk::ManualClock clock;
    const auto t0 = clk::NowMs();
    std::vector<std::int64_t> stamps; // written by the pacer only
    std::atomic<bool> done { false };
    std::thread pacer([&] {
        for (const int pause : { 20, 50, 10 }) {
            clk::SleepMs(pause);
            stamps.push_back(clk::NowMs() - t0);
        }
        clk::ManualResetEvent never;
        never.Wait(3000);
        stamps.push_back(clk::NowMs() - t0);
        done = true;
    });
    // Each advance goes to the pacer's next deadline: 20, then 20 + 50 = 70, then 80, then 80 +
    // 3000 = 3080 for the event wait that is never set.
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE(clock.AdvanceToNextDeadline());
    pacer.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(stamps, (std::vector<std::int64_t> { 20, 70, 80, 3080 }));
    // Nobody waits with a limit: nothing moves.
    EXPECT_FALSE(clock.AdvanceToNextDeadline(20));
    EXPECT_EQ(clk::NowMs() - t0, 3080);
}

// A participant that sleeps on the clock; its wake times, in ms from t0.
struct Sleeper {
    // The thread is a Participant for its whole run. Waiting on go is not a clock wait, so until
    // go is set the thread counts as running and holds the clock still.
    Sleeper(std::int64_t t0, std::vector<int> pauses, std::shared_future<void> go = {})
        : thread([this, t0, pauses, go] {
            const clk::Participant participant;
            if (go.valid())
                go.wait(); // not a clock wait: the thread runs until go
            for (const int pause : pauses) {
                clk::SleepMs(pause);
                woke.push_back(clk::NowMs() - t0);
            }
        })
    {
    }
    ~Sleeper()
    {
        if (thread.joinable())
            thread.join();
    }
    std::vector<std::int64_t> woke; // read after the join
    std::thread thread;
};

TEST(ClockPacing, OneParticipantRunningHoldsTheClockBothRestingMoveItToTheEarliestDeadline)
{
    clk::ManualClock clock;
    const auto t0 = clk::NowMs();
    std::promise<void> go;
    Sleeper resting(t0, { 50 });
    Sleeper running(t0, { 30 }, go.get_future().share());
    // WaitForWaiters sees the resting sleeper, and WaitUntil then makes sure both threads have
    // registered.
    ASSERT_TRUE(clock.WaitForWaiters(1));
    ASSERT_TRUE(clk::WaitUntil([] { return clk::Participants() == 2; }, 5000));
    // One rests, one runs: however long the advancer looks, time stands still.
    EXPECT_FALSE(clock.AdvanceWhenIdle(100));
    EXPECT_EQ(clk::NowMs() - t0, 0);
    go.set_value();
    // Both rest: the clock goes to the earlier deadline, then to the later one.
    ASSERT_TRUE(clock.AdvanceWhenIdle());
    EXPECT_EQ(clk::NowMs() - t0, 30);
    ASSERT_TRUE(clock.AdvanceWhenIdle());
    EXPECT_EQ(clk::NowMs() - t0, 50);
    resting.thread.join();
    running.thread.join();
    EXPECT_EQ(resting.woke, std::vector<std::int64_t> { 50 });
    EXPECT_EQ(running.woke, std::vector<std::int64_t> { 30 });
    // Participants leave the count when their threads end.
    EXPECT_EQ(clk::Participants(), 0);
}

TEST(ClockPacing, AParticipantBlockedOnAHeldLockRestsAndOneWhoseProbeStirsDoesNot)
{
    clk::ManualClock clock;
    const auto t0 = clk::NowMs();
    CCriticalSection cs;
    std::atomic<bool> stir { true };
    std::promise<void> end;
    // Takes cs, then sleeps 40 ms on the clock while holding it.
    std::thread holder([&] {
        const clk::Participant participant;
        std::lock_guard lock(cs);
        clk::SleepMs(40);
    });
    ASSERT_TRUE(clock.WaitForWaiters(1));
    // A thread blocked on a held CCriticalSection counts as resting.
    std::thread blocked([&] {
        const clk::Participant participant;
        std::lock_guard lock(cs); // rests while the holder holds it
    });
    std::thread probed([&, ended = end.get_future()] {
        const clk::Participant participant;
        // The participant rests, but while its probe returns true it counts as stirring and stops
        // advances.
        const clk::Rest rest([&] { return stir.load(); });
        ended.wait();
    });
    // Waits for three resting threads (the sleep, the lock wait and the Rest) and one waiter on cs
    // before the advancer is tried.
    ASSERT_TRUE(clk::WaitUntil([&] { return cs.Waiters() == 1 && clk::Resting() == 3; }, 5000));
    EXPECT_FALSE(clock.AdvanceWhenIdle(100)) << "the probe stirs";
    stir = false;
    // With the probe quiet all three rest, so the clock moves to the holder's 40 ms deadline.
    ASSERT_TRUE(clock.AdvanceWhenIdle());
    EXPECT_EQ(clk::NowMs() - t0, 40);
    holder.join();
    blocked.join();
    end.set_value();
    probed.join();
}

TEST(ClockPacing, ADescriptorStirsWhileBytesWaitOnIt)
{
    int pair[2] = { -1, -1 };
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // True only while data is waiting to be read for the given poll events.
    EXPECT_FALSE(clk::FdStirring(pair[1], POLLIN));
    const char byte = 1;
    ASSERT_EQ(::write(pair[0], &byte, 1), 1);
    EXPECT_TRUE(clk::FdStirring(pair[1], POLLIN));
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST(ManualClock, ListenersRunOnEachAdvanceUntilRemoved)
{
    clk::ManualClock clock;
    int calls = 0;
    // The returned id is what RemoveAdvanceListener takes.
    const int id = clock.AddAdvanceListener([&] { ++calls; });
    clock.AdvanceMs(1);
    clock.AdvanceMs(1);
    clock.RemoveAdvanceListener(id);
    clock.AdvanceMs(1);
    EXPECT_EQ(calls, 2);
}

TEST(ManualResetEvent, StaysSetUntilReset)
{
    clk::ManualResetEvent e;
    EXPECT_FALSE(e.Wait(0));
    e.Set();
    EXPECT_TRUE(e.Wait(0));
    EXPECT_TRUE(e.Wait(clk::kInfinite));
    e.Reset();
    EXPECT_FALSE(e.IsSet());
    // A null entry in the list is accepted. With e reset and a timeout of 0, the result is
    // kWaitTimeout.
    EXPECT_EQ(clk::WaitForAny({ nullptr, &e }, 0), clk::kWaitTimeout);
}

TEST(SteadyClock, TimedWaitTimesOutInRealTime)
{
    clk::ManualResetEvent e;
    const auto start = std::chrono::steady_clock::now();
    // No ManualClock exists here, so the 20 ms wait runs on the steady clock and takes at least
    // that long.
    EXPECT_FALSE(e.Wait(20));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST(SteadyClock, WaitUntilSeesAConditionChangedByAnotherThread)
{
    std::atomic<bool> flag { false };
    std::thread setter([&] {
        flag = true;
        // Tells waiting WaitUntil calls to check their condition again.
        clk::NotifyWaiters();
    });
    EXPECT_TRUE(clk::WaitUntil([&] { return flag.load(); }, 5000));
    setter.join();
}

} // namespace
