#pragma once
// A recursive lock with the names the link code uses. Usable with
// std::lock_guard / std::unique_lock. It counts the threads blocked in Lock(),
// so a test can wait until another thread is held up by it (with
// clk::WaitUntil: a thread that starts to wait wakes the clock's waiters). A
// clock participant blocked in Lock() rests (see clk::Participant) while
// another thread holds the lock.

#include <atomic>
#include <mutex>

#include "platform/core/Clock.h"

class CCriticalSection
{
public:
    void Lock()
    {
        if (!m_mutex.try_lock()) {
            m_waiters.fetch_add(1);
            clk::NotifyWaiters();
            {
                clk::Rest rest([this] { return !m_held.load(); });
                m_mutex.lock();
            }
            m_waiters.fetch_sub(1);
        }
        Held();
    }
    void Unlock()
    {
        if (--m_depth == 0) {
            m_held.store(false);
            if (m_waiters.load() > 0)
                clk::NotifyWaiters(); // before the unlock: an advancer that looked sees the change
        }
        m_mutex.unlock();
    }
    bool TryLock()
    {
        if (!m_mutex.try_lock())
            return false;
        Held();
        return true;
    }

    // Threads blocked in Lock() now.
    int Waiters() const { return m_waiters.load(); }

    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return TryLock(); }

private:
    void Held()
    {
        ++m_depth;
        m_held.store(true);
    }

    std::recursive_mutex m_mutex;
    std::atomic<int> m_waiters { 0 };
    std::atomic<bool> m_held { false };
    int m_depth = 0; // the holder's nesting; touched only under the lock
};
