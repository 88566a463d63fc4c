#pragma once
// COlderLinkThread: a link thread for all three link types. Each pass waits
// for its link event (set while it runs), then dispatches by g_nLinkType:
// USB, the firmware update's transaction while g_bUpgrading is set, else
// the normal USB transaction; network, the network link's transaction
// (CTcpLink::Transact); serial, the serial step, and when it hands the port
// a record, the port's write and go events and a wait for the record's end.
// Between passes it pauses kPassGapMs. Every wait and pause has a limit on
// the process clock and ends at once when Stop is called; nothing spins.
//
// Threads: Start and Stop on the user-interface thread, which holds no
// g_csLink meanwhile (the roads take it). The roads run on the thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/core/Clock.h"

class CSerialPort;

class COlderLinkThread
{
public:
    // The limit of the wait for the link event, and the pause between passes.
    static constexpr std::int64_t kLinkWaitMs = 3000;
    static constexpr std::int64_t kPassGapMs = 10;
    // The limit of the wait for the serial port's record to end.
    static constexpr std::int64_t kRecordWaitMs = 3000;
    // The thread's result when it leaves its loop.
    static constexpr int kExitCode = 0;

    // One transaction of a link type; stop ends its waits at once. Its
    // result is 1 when a request was answered (the serial step: when it
    // handed the port a record).
    using Road = std::function<int(clk::ManualResetEvent& stop)>;
    struct Roads {
        Road usb;
        Road usbUpgrade;
        Road network;
        Road serialStep;
        CSerialPort* serialPort = nullptr; // must outlive the thread
    };

    explicit COlderLinkThread(Roads roads);
    // Stops a running thread.
    ~COlderLinkThread();
    COlderLinkThread(const COlderLinkThread&) = delete;
    COlderLinkThread& operator=(const COlderLinkThread&) = delete;

    // Starts the thread with its link event set; nothing while it runs.
    void Start();
    // Sets the stop event and waits until the thread has left its loop
    // (within the wait or pause in progress, or the transaction's own
    // send); nothing when none runs.
    void Stop();

    bool IsRunning() const { return m_thread.joinable(); }
    // The thread waits for its link event.
    bool IsWaiting() const { return m_bWaiting.load(); }
    // Passes made since construction.
    int Passes() const { return m_nPasses.load(); }
    // The last thread's result; -1 while none has ended.
    int LastExitCode() const { return m_nExitCode.load(); }

private:
    void Run();
    void Dispatch();
    void SerialPass();

    Roads m_roads;
    std::thread m_thread;
    clk::ManualResetEvent m_stop;
    clk::ManualResetEvent m_link;
    std::atomic<bool> m_bWaiting { false };
    std::atomic<int> m_nPasses { 0 };
    std::atomic<int> m_nExitCode { -1 };
};
