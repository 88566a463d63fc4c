#pragma once
// TcpClient: a non-blocking TCP client connection to an IPv4 address. Every
// wait (the connect, a send, input) runs on the process clock
// (platform/core/Clock.h) through FdWatcher, so a test's manual clock drives
// the time-outs while a real peer's bytes still end the waits.
//
// Threads: one thread may send while another receives; Shutdown may be
// called from any thread and ends a receiver's wait (the next Receive
// answers 0). The object itself is destroyed by its owner after both have
// stopped.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <sys/types.h>

#include "platform/core/Clock.h"
#include "platform/core/Types.h"
#include "platform/device/UnixSocket.h"

class FdWatcher;

class TcpClient
{
public:
    // Receive's answer when nothing is waiting.
    static constexpr ssize_t kNothingWaiting = -1;
    // Receive's answer when the connection failed.
    static constexpr ssize_t kFailed = -2;

    // Connects to address (dotted IPv4) : port within timeoutMs of clock
    // time. Null with error set to the system's error number on failure
    // (EINVAL for an address that is not an IPv4 address or a port outside
    // 1..65535, ETIMEDOUT when the time passed).
    static std::unique_ptr<TcpClient> Connect(const std::string& address, int port, std::int64_t timeoutMs, int& error);
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Sends all bytes within timeoutMs of clock time; false on a hang-up, an
    // error or the time passing. Never raises SIGPIPE.
    bool Send(std::span<const BYTE> bytes, std::int64_t timeoutMs);

    // Reads what is waiting, at most buffer.size() bytes: the count, 0 when
    // the peer closed or Shutdown was called, kNothingWaiting, or kFailed.
    ssize_t Receive(std::span<BYTE> buffer);

    // Input (or the end) is waiting: ArmReceive clears the event and watches;
    // the event is set once Receive has something to answer.
    void ArmReceive();
    clk::ManualResetEvent& ReceiveReady();

    // Ends both directions; a receiver's wait ends.
    void Shutdown();

private:
    explicit TcpClient(unixsock::Fd fd);

    unixsock::Fd m_fd;
    std::unique_ptr<FdWatcher> m_readWatcher;
    std::unique_ptr<FdWatcher> m_writeWatcher;
};
