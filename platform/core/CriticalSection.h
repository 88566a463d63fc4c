#pragma once
// A recursive lock with the names the link code uses. Usable with
// std::lock_guard / std::unique_lock. It counts the threads blocked in Lock(),
// so a test can wait until another thread is held up by it (with
// clk::WaitUntil: a thread that starts to wait wakes the clock's waiters).

#include <atomic>
#include <mutex>

#include "platform/core/Clock.h"

class CCriticalSection
{
public:
    void Lock()
    {
        if (m_mutex.try_lock())
            return;
        m_waiters.fetch_add(1);
        clk::NotifyWaiters();
        m_mutex.lock();
        m_waiters.fetch_sub(1);
    }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }

    // Threads blocked in Lock() now.
    int Waiters() const { return m_waiters.load(); }

    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return TryLock(); }

private:
    std::recursive_mutex m_mutex;
    std::atomic<int> m_waiters { 0 };
};
