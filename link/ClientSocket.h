#pragma once
// CClientSocket: the network link's connection to the processor. A
// non-blocking TCP client (platform/device/TcpClient.h) with a connect
// time-out of kConnectTimeoutMs, and a receive thread that takes up to
// kReceiveBufferSize bytes at a time into the receive buffer and hands them
// to the command engine's receiver while a reply is awaited; bytes that
// arrive while none is awaited are dropped.
//
// A request starts a reply wait (SendRequest): reply-complete := 0,
// awaiting := 1. The wait (WaitForReply) ends as answered only when the
// receiver has completed a good frame; it ends unanswered at its time-out,
// when the caller's stop event is set or when the connection is closed here.
// A connection the peer drops mid-reply leaves the wait to its time-out.
//
// Threads: Connect and Close on the user-interface thread, never while it
// holds g_csLink (the receive thread takes it); SendRequest and WaitForReply
// on the link's thread; FeedReceived on the user-interface thread. The
// receive buffer and the receiver are used only under g_csLink, which nobody
// holds while waiting for a reply. Every wait runs on the process clock.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/Types.h"

class CKTVCommand;
class TcpClient;

class CClientSocket
{
public:
    static constexpr std::size_t kReceiveBufferSize = 150;
    static constexpr std::int64_t kConnectTimeoutMs = 1000;
    static constexpr std::int64_t kSendTimeoutMs = 1000;

    enum class Reply { Answered, TimedOut, Ended };

    CClientSocket();
    // Closes the connection.
    ~CClientSocket();
    CClientSocket(const CClientSocket&) = delete;
    CClientSocket& operator=(const CClientSocket&) = delete;

    // The engine whose receiver takes the bytes (the main view's); null: the
    // bytes are dropped. Must outlive the connection.
    void SetCommand(CKTVCommand* engine) { m_pCommand = engine; }

    // Closes an open connection, then connects to address : port within
    // kConnectTimeoutMs; on success awaiting := 0 and the receive thread
    // starts. False (closed) on failure; LastError() tells why.
    bool Connect(const std::string& address, int port);
    // Ends the receive thread and closes; a reply wait ends unanswered.
    void Close();
    bool IsOpen() const { return m_bOpen.load(); }
    // A Connect is waiting for the peer.
    bool IsConnecting() const { return m_bConnecting.load(); }
    // The system's error number of the last failed Connect; 0 after success.
    int LastError() const { return m_nLastError.load(); }

    // A request goes out: reply-complete := 0, awaiting := 1, then the frame
    // is sent whole. False when the send failed, and at once (nothing
    // changed) when no connection is open.
    bool SendRequest(std::span<const BYTE> frame);
    // Waits up to timeoutMs of clock time for the reply to the last request.
    // stop (may be null) ends the wait unanswered.
    Reply WaitForReply(std::int64_t timeoutMs, clk::ManualResetEvent* stop);
    bool IsReplyComplete() const { return m_bReplyComplete.load() != 0; }
    bool IsAwaitingReply() const { return m_bAwaitingReply.load() != 0; }
    // Requests sent whole since construction.
    int RequestsSent() const { return m_nRequestsSent.load(); }
    // Bytes received since construction, counted under g_csLink once the
    // receive has handed them on or dropped them.
    long long BytesReceived() const { return m_nBytesReceived.load(); }

    // The receive notification: reads what is waiting (at most the receive
    // buffer's size) into the receive buffer; while a reply is awaited, the
    // receiver takes the bytes, and a completed good frame sets
    // reply-complete and ends the wait. The count read; 0 when the peer
    // closed; negative when nothing was waiting or the connection failed.
    // The receive thread calls it; tests may while no thread runs.
    std::ptrdiff_t OnReceive();

    // count bytes of the receive buffer (at most its size) to the receiver,
    // under g_csLink; the receiver's result (1: a good frame completed).
    int FeedReceived(int count);

    // Bytes to the receive buffer as a receive would leave them (tests).
    void FillReceiveBuffer(std::span<const BYTE> bytes);

private:
    void ReceiveThread();
    // Ends the receive thread and drops the connection; m_openMutex held.
    void CloseLocked();

    std::atomic<CKTVCommand*> m_pCommand { nullptr };
    std::mutex m_openMutex; // the connection against Send and Close
    std::shared_ptr<TcpClient> m_client;
    std::thread m_reader;
    clk::ManualResetEvent m_stopReader;
    std::atomic<bool> m_bOpen { false };
    std::atomic<bool> m_bConnecting { false };
    std::atomic<int> m_nLastError { 0 };

    std::array<BYTE, kReceiveBufferSize> m_abReceive {}; // under g_csLink
    std::atomic<int> m_bReplyComplete { 0 };
    std::atomic<int> m_bAwaitingReply { 0 };
    std::atomic<int> m_nRequestsSent { 0 };
    std::atomic<long long> m_nBytesReceived { 0 };
    clk::ManualResetEvent m_replyEnded; // set by a completed reply or Close
};
