/*
 * A helper thread polls one caller-owned descriptor together with an eventfd and sets Ready when
 * an armed event arrives. Arm stores the mask and bumps a generation under the mutex, then both
 * notifies the condition variable and writes the eventfd, so a thread that is waiting or polling
 * takes up the new mask. The generation check keeps a poll result that belongs to an earlier arm
 * from setting Ready.
 */
#include "platform/device/FdWatcher.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

std::unique_ptr<FdWatcher> FdWatcher::Start(int fd, int& error)
{
    // Non-blocking, so draining the counter in Run never blocks.
    unixsock::Fd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.Valid()) {
        error = errno;
        return nullptr;
    }
    error = 0;
    return std::unique_ptr<FdWatcher>(new FdWatcher(fd, std::move(wake)));
}

FdWatcher::FdWatcher(int fd, unixsock::Fd wake)
    : m_fd(fd)
    , m_wake(std::move(wake))
{
    m_thread = std::thread([this] {
        // Held for the whole life of the thread.
        const clk::Participant participant;
        Run();
    });
}

FdWatcher::~FdWatcher()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_stirred.store(true);
    }
    m_changed.notify_one();
    // The thread may be waiting on the condition or blocked in poll; the notify reaches the first
    // and the eventfd write the second.
    Wake();
    m_thread.join();
}

void FdWatcher::Wake()
{
    const std::uint64_t one = 1;
    // Any nonzero counter leaves the eventfd readable, so one write is enough however many are
    // pending.
    [[maybe_unused]] const ssize_t n = ::write(m_wake.Get(), &one, sizeof one);
}

void FdWatcher::Arm(short events)
{
    {
        std::lock_guard lock(m_mutex);
        m_events = events;
        // A poll already running for the previous mask still carries the old generation, so its
        // result is discarded.
        ++m_generation;
        // Cleared under the lock, before the new arm can be seen, so the caller never sees a Ready
        // left by the old arm.
        m_ready.Reset();
        m_stirred.store(true);
    }
    m_changed.notify_one();
    Wake(); // a poll for an earlier arm starts again
}

void FdWatcher::Run()
{
    for (;;) {
        short events = 0;
        unsigned generation = 0;
        {
            std::unique_lock lock(m_mutex);
            {
                // Unarmed, the thread rests until an arm or the end stirs it.
                const clk::Rest rest([this] { return m_stirred.load(); });
                m_changed.wait(lock, [this] { return m_stop || m_events != 0; });
            }
            // Cleared after waking, so the next rest sees only stirs that came later.
            m_stirred.store(false);
            if (m_stop) {
                return;
            }
            events = m_events;
            generation = m_generation;
        }
        pollfd fds[2] = { { m_fd, events, 0 }, { m_wake.Get(), POLLIN, 0 } };
        int ready = 0;
        {
            // Armed, it rests while nothing is ready on either descriptor.
            const clk::Rest rest(
                [this, events] { return clk::FdStirring(m_fd, events) || clk::FdStirring(m_wake.Get(), POLLIN); });
            // No timeout: only the watched descriptor or the eventfd ends the poll.
            ready = ::poll(fds, 2, -1);
        }
        // The loop restarts and reads the mask and generation again.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (fds[1].revents != 0) {
            std::uint64_t count = 0;
            // Reading resets the counter, so the next poll blocks again.
            [[maybe_unused]] const ssize_t n = ::read(m_wake.Get(), &count, sizeof count);
        }
        if (ready < 0 || fds[0].revents != 0) {
            // A failed poll also ends the wait: the caller's next call on the
            // descriptor finds the reason.
            std::lock_guard lock(m_mutex);
            // Example: Arm(POLLIN) sets generation 1; Arm(POLLOUT) sets 2 and wakes the poll. If
            // the descriptor was also readable, 1 differs from 2, so Ready stays clear and the
            // loop polls for POLLOUT. Clearing m_events sends the thread back to waiting until the
            // next Arm.
            if (generation == m_generation && m_events != 0) {
                m_events = 0;
                m_ready.Set();
            }
        }
    }
}
