#include <future>
#include <gtest/gtest.h>
#include <mutex>

#include "platform/core/Clock.h"
#include "platform/core/CriticalSection.h"

namespace
{

TEST(CriticalSection, CountsTheThreadsBlockedOnItButNotTheOwnersOwnRelocking)
{
    CCriticalSection cs;
    std::unique_lock lock(cs);
    cs.Lock(); // recursive: the owner is never blocked
    EXPECT_EQ(cs.Waiters(), 0);
    cs.Unlock();

    auto other = std::async(std::launch::async, [&] {
        std::lock_guard guard(cs);
        return cs.Waiters();
    });
    ASSERT_TRUE(clk::WaitUntil([&] { return cs.Waiters() == 1; }, 10000));
    EXPECT_EQ(other.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    lock.unlock();
    EXPECT_EQ(other.get(), 0); // no longer counted once it holds the lock
    EXPECT_EQ(cs.Waiters(), 0);
}

} // namespace
