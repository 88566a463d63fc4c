#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{

TEST(ManualClock, StandsStillUntilAdvanced)
{
    clk::ManualClock clock;
    const auto t0 = clk::Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(clk::Now(), t0);
    clock.AdvanceMs(20);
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
    ASSERT_TRUE(clock.WaitForWaiters(1));
    EXPECT_EQ(clk::UnlimitedWaiters(), 0);
    clock.AdvanceMs(49);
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
    std::thread waiter([&] { result = clk::WaitForAny({ &a, &b }, 3000); });
    ASSERT_TRUE(clock.WaitForWaiters(1));
    b.Set();
    waiter.join();
    EXPECT_EQ(result.load(), 1);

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
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE(clock.AdvanceToNextDeadline());
    pacer.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(stamps, (std::vector<std::int64_t> { 20, 70, 80, 3080 }));
    // Nobody waits with a limit: nothing moves.
    EXPECT_FALSE(clock.AdvanceToNextDeadline(20));
    EXPECT_EQ(clk::NowMs() - t0, 3080);
}

TEST(ManualClock, ListenersRunOnEachAdvanceUntilRemoved)
{
    clk::ManualClock clock;
    int calls = 0;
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
    EXPECT_EQ(clk::WaitForAny({ nullptr, &e }, 0), clk::kWaitTimeout);
}

TEST(SteadyClock, TimedWaitTimesOutInRealTime)
{
    clk::ManualResetEvent e;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(e.Wait(20));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST(SteadyClock, WaitUntilSeesAConditionChangedByAnotherThread)
{
    std::atomic<bool> flag { false };
    std::thread setter([&] {
        flag = true;
        clk::NotifyWaiters();
    });
    EXPECT_TRUE(clk::WaitUntil([&] { return flag.load(); }, 5000));
    setter.join();
}

} // namespace
