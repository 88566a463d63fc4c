#pragma once
// CSerialPort: the serial link's port and its port thread, on termios.
//
// The port is a terminal device node opened for reading and writing,
// unshared (a second open of the same node fails while it is open), raw at
// the line settings given, RTS raised. The port thread waits on three events,
// in this order: shutdown, write and the comm event (bytes to read). A
// fourth, the go event, keeps it looping; whoever hands it a record sets
// g_pSerialRecord (under g_csLink), then the write and go events, and waits
// for RecordDone(). The thread writes that record, reads the reply byte by
// byte into the engine's receiver (g_pSerialCommand), resends on silence or a
// bad frame, and gives the link up when the record's tries pass kMaxTries:
// the stop request is set and WM_LINK_FAILED (0, kFailureCode) is posted to
// the owner. Every wait and pause runs on the process clock
// (platform/core/Clock.h) and ends at once when the shutdown event is set.
//
// Threads: OpenPort, StartThread, StopThread and the destructor on the
// user-interface thread; SendCurrent, ReceiveBytes and ClosePortOnError on
// the port thread (tests call them directly while no thread runs). The port
// thread never touches a window and never waits for the user-interface
// thread: it feeds the receiver, and reads g_pSerialRecord's fields, only
// under g_csLink, which nobody holds while waiting for the port thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Types.h"
#include "platform/device/UnixSocket.h"

class CKTVCommand;
class FdWatcher;
class ILinkOwner;

// The engine whose receiver the port thread feeds (the main view's); null:
// received bytes are dropped. Set by the view's first update.
extern std::atomic<CKTVCommand*> g_pSerialCommand;

class CSerialPort
{
public:
    // Every time-out of the port (read and write), in milliseconds.
    static constexpr std::int64_t kPortTimeoutMs = 1000;
    // The port thread's wait for its events while a record is set.
    static constexpr std::int64_t kUpgradeWaitMs = 5000;
    static constexpr std::int64_t kBatchEndWaitMs = 2000;
    static constexpr std::int64_t kRecordWaitMs = 500;
    // Pauses after a write: the processor's restart into its loader, and
    // every other record.
    static constexpr std::int64_t kUpgradeStartPauseMs = 4000;
    static constexpr std::int64_t kWritePauseMs = 10;
    // Pause after a comm event's read, and before a time-out's read.
    static constexpr std::int64_t kAfterReadPauseMs = 5;
    static constexpr std::int64_t kBeforeReadPauseMs = 10;
    // Tries of a record above which the link is given up.
    static constexpr int kMaxTries = 3;
    // Empty reads of one reply after which it is sent again (or given up).
    static constexpr int kEmptyReadLimit = 50;
    // lParam of the WM_LINK_FAILED the port posts: the serial link type.
    static constexpr LPARAM kFailureCode = 2;
    // The port thread's result when it ends.
    static constexpr int kExitCode = 100;
    // Event mask bits: a received character, clear-to-send, data-set-ready.
    static constexpr DWORD kEventRxChar = 0x01;
    static constexpr DWORD kEventCts = 0x08;
    static constexpr DWORD kEventDsr = 0x10;
    // The mask the port thread sets after each comm event.
    static constexpr DWORD kReadEventMask = kEventRxChar | kEventCts | kEventDsr;

    enum Event { kShutdown, kWrite, kComm, kGo };

    // Line settings as given to OpenPort.
    struct LineSettings {
        DWORD baud = 0;
        char parity = 'N';
        UINT dataBits = 0;
        UINT stopBits = 0;
    };

    // Shows a message box (text, caption) on the user-interface thread.
    using MessageBoxFn = std::function<void(const std::string& text, const std::string& caption)>;

    // owner: receives WM_LINK_FAILED; showBox: the open's error reports.
    // Both outlive the port.
    CSerialPort(ILinkOwner& owner, MessageBoxFn showBox);
    // Stops the port thread and closes the port.
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens "/dev/" followed by portName (ending a running port thread and
    // closing an open port first): events created clear, the line set raw at
    // baud, parity ('N', 'O', 'E', 'M', 'S'), dataBits (5..8) and stopBits
    // (1 or 2), RTS raised, both directions purged. 1 when open. A node that
    // cannot be opened (missing, held elsewhere, no terminal): 0 without a
    // report. A setting that cannot be made: its report box, the port closed
    // and 0. eventMask and writeBufferSize are kept.
    BOOL OpenPort(void* ownerWnd, const std::string& portName, DWORD baud, char parity, UINT dataBits, UINT stopBits,
        DWORD eventMask, UINT writeBufferSize);
    // Starts the port thread; 1 when it was created, 0 with no open port or
    // a thread already running.
    BOOL StartThread();
    // Ends the port thread (setting the shutdown and go events) and closes
    // the events and the port; 1.
    BOOL StopThread();
    // The port thread runs its loop only while resumed (it starts resumed).
    BOOL ResumeThread();
    BOOL SuspendThread();

    // Copies text into the write buffer (cut at its size) and sets the write
    // event; nothing without an open port.
    void WriteToPort(const std::string& text);
    // Sets one of the port's events; with none created (no open port) shows
    // the box "11" and answers 0.
    BOOL SetPortEvent(Event e);

    // ---- The port thread's work ----
    // Writes g_pSerialRecord whole (the write event cleared, both directions
    // purged first), then awaits its reply and pauses: kUpgradeStartPauseMs
    // after UPG_MVA_START, else kWritePauseMs.
    void SendCurrent();
    // Reads the waiting bytes one by one into the receiver until a frame
    // ends or none is left (an empty read, counted).
    void ReceiveBytes();
    // Sets the stop request and posts WM_LINK_FAILED (0, kFailureCode).
    void ClosePortOnError();
    // The report of a failed setting or call: the box "Application Error"
    // with the call's name, the system's text of errno and the port's name.
    void ReportCommError(const std::string& call);

    // ---- State for the link and for tests ----
    bool IsOpen() const;
    bool IsThreadAlive() const { return m_bThreadAlive.load(); }
    bool IsStopRequested() const { return m_bStopRequest.load(); }
    bool IsEventSet(Event e) const;
    // Set when the record's reply has ended (good, or complete without a
    // frame error); whoever hands over the next record clears it.
    clk::ManualResetEvent& RecordDone() { return m_recordDone; }
    // The last port thread's result; -1 while none has ended.
    int LastExitCode() const { return m_nExitCode.load(); }
    // Records written whole since construction.
    int FramesWritten() const { return m_nFramesWritten.load(); }
    // The text of the last communication error on the port thread.
    std::string LastCommError() const;

    LineSettings GetLineSettings() const { return m_settings; }
    DWORD GetCommEvents() const { return m_dwEventMask.load(); }
    DWORD GetWriteBufferSize() const { return m_nWriteBufferSize; }
    const std::vector<BYTE>& GetWriteBuffer() const { return m_writeBuffer; }
    const std::string& GetPortName() const { return m_strPortName; }

private:
    void LinkThread();
    // Step 6 of the loop: the wait for the events while a record is set.
    // False when the thread is to end.
    bool WaitForRecordEvents();
    void OnReplyTimeout();
    // Ends the thread's loop: alive := 0, exit code kExitCode.
    void EndThread();
    // Pauses ms of clock time; false when the shutdown event ended it.
    bool Pause(std::int64_t ms);
    // Bytes waiting in the input queue; -1 when the port failed or hung up.
    int InputCount();
    // Writes all bytes within the port's write time-out; false on failure.
    bool WriteAll(const std::vector<BYTE>& bytes);
    void LogCommError(const std::string& call, int error);
    void ClosePort();
    void StopRunningThread();

    ILinkOwner& m_owner;
    MessageBoxFn m_showBox;

    std::atomic<bool> m_bStopRequest { false };
    std::thread m_thread;
    std::recursive_mutex m_portLock; // the port during open, write and read
    std::atomic<bool> m_bThreadAlive { false };
    std::atomic<bool> m_bEventsCreated { false };
    clk::ManualResetEvent m_shutdown;
    clk::ManualResetEvent m_write;
    clk::ManualResetEvent m_go;
    clk::ManualResetEvent m_resumed { true };
    clk::ManualResetEvent m_recordDone;
    unixsock::Fd m_port;
    std::unique_ptr<FdWatcher> m_watcher; // its Ready() is the comm event
    LineSettings m_settings;
    std::string m_strPortName;
    std::vector<BYTE> m_writeBuffer;
    UINT m_nWriteBufferSize = 0;
    std::atomic<DWORD> m_dwEventMask { 0 };
    std::atomic<int> m_nExitCode { -1 };
    std::atomic<int> m_nFramesWritten { 0 };
    mutable std::mutex m_errorMutex;
    std::string m_lastCommError;
};
