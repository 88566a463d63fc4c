#pragma once
// FdWatcher: turns the readiness of one descriptor into a clock event, so a
// caller can wait for input (or room to write) together with other events and
// a deadline of clock time, which a test's manual clock drives. A thread of
// its own polls the descriptor while armed.
//
// Arm and Ready are for one caller thread; the descriptor stays owned by the
// caller and must outlive the watcher.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/device/UnixSocket.h"

class FdWatcher
{
public:
    // Starts watching fd; null with error set to the system's error number
    // when the thread's wake-up descriptor cannot be made.
    static std::unique_ptr<FdWatcher> Start(int fd, int& error);
    ~FdWatcher();
    FdWatcher(const FdWatcher&) = delete;
    FdWatcher& operator=(const FdWatcher&) = delete;

    // Clears Ready() and watches for events (POLLIN, POLLOUT). Ready() is set
    // once the descriptor reports one of them, a hang-up or an error.
    void Arm(short events);
    clk::ManualResetEvent& Ready() { return m_ready; }

private:
    FdWatcher(int fd, unixsock::Fd wake);
    void Run();
    void Wake();

    const int m_fd;
    unixsock::Fd m_wake; // eventfd that interrupts the poll
    std::mutex m_mutex;
    std::condition_variable m_changed;
    short m_events = 0; // 0: not armed
    unsigned m_generation = 0;
    bool m_stop = false;
    std::atomic<bool> m_stirred { false }; // an arm or the end since the thread last looked
    clk::ManualResetEvent m_ready;
    std::thread m_thread;
};
