/*
 * Connect opens a TcpClient under m_openMutex and starts a reader thread that waits on
 * m_stopReader or the client's receive-ready event and calls OnReceive. OnReceive copies each read
 * into m_abReceive under g_csLink and hands it to the engine's RxFromTcp only while
 * m_bAwaitingReply is set. SendRequest arms a wait by clearing reply-complete, setting awaiting
 * and resetting m_replyEnded before it sends. WaitForReply blocks on m_replyEnded or the caller's
 * stop event and reads m_bReplyComplete to tell an answer from an unanswered end. CloseLocked,
 * reached from Connect, Close and the destructor, stops and joins the reader before it drops the
 * client.
 */
#include "link/ClientSocket.h"

#include <algorithm>

#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "platform/device/TcpClient.h"

CClientSocket::CClientSocket() = default;

CClientSocket::~CClientSocket()
{
    Close();
}

bool CClientSocket::Connect(const std::string& address, int port)
{
    std::lock_guard open(m_openMutex);
    // Closing first joins any earlier reader, so only one receive thread ever uses m_client.
    CloseLocked();
    int error = 0;
    m_bConnecting = true;
    std::unique_ptr<TcpClient> client = TcpClient::Connect(address, port, kConnectTimeoutMs, error);
    m_bConnecting = false;
    m_nLastError = error;
    if (!client)
        return false;
    m_client = std::move(client);
    m_bAwaitingReply = 0;
    // Reset before the new thread starts, or a stop set by the earlier CloseLocked would end the
    // new reader at its first wait.
    m_stopReader.Reset();
    m_bOpen = true;
    m_reader = std::thread([this] {
        const clk::Participant participant;
        ReceiveThread();
    });
    return true;
}

void CClientSocket::Close()
{
    std::lock_guard open(m_openMutex);
    CloseLocked();
}

void CClientSocket::CloseLocked()
{
    m_bOpen = false;
    if (m_client)
        m_client->Shutdown();
    m_stopReader.Set();
    if (m_reader.joinable())
        m_reader.join();
    // The client is dropped only after the join, because ReceiveThread dereferences m_client on
    // every pass.
    m_client.reset();
    m_bAwaitingReply = 0;
    m_replyEnded.Set(); // a waiting request ends, unanswered
}

void CClientSocket::ReceiveThread()
{
    for (;;) {
        m_client->ArmReceive();
        // Index 0 is m_stopReader, so a stop ends the thread before another read is attempted.
        if (clk::WaitForAny({ &m_stopReader, &m_client->ReceiveReady() }, clk::kInfinite) == 0)
            return;
        const std::ptrdiff_t n = OnReceive();
        // Other negative counts, such as nothing waiting, loop back and re-arm.
        if (n == 0 || n == TcpClient::kFailed)
            return; // the connection ended; a waiting request runs into its time-out
    }
}

std::ptrdiff_t CClientSocket::OnReceive()
{
    std::shared_ptr<TcpClient> client = m_client;
    if (!client)
        return TcpClient::kFailed;
    std::array<BYTE, kReceiveBufferSize> bytes {};
    const ssize_t n = client->Receive(bytes);
    if (n <= 0)
        return n;
    std::lock_guard lock(g_csLink);
    m_nBytesReceived += n;
    const auto received = std::span<BYTE>(m_abReceive.data(), static_cast<std::size_t>(n));
    std::copy_n(bytes.begin(), received.size(), received.begin());
    CKTVCommand* engine = m_pCommand.load();
    if (m_bAwaitingReply.load() == 0 || engine == nullptr)
        return n; // no request waits for them: dropped
    if (engine->RxFromTcp(received) != 0) {
        // The reply is complete; what follows belongs to no request.
        m_bReplyComplete = 1;
        m_bAwaitingReply = 0;
        m_replyEnded.Set();
    }
    return n;
}

bool CClientSocket::SendRequest(std::span<const BYTE> frame)
{
    std::lock_guard open(m_openMutex);
    if (!m_client)
        return false;
    {
        std::lock_guard lock(g_csLink);
        // Set together under g_csLink, so OnReceive never sees awaiting set beside a
        // reply-complete left from the previous request.
        m_bReplyComplete = 0;
        m_bAwaitingReply = 1;
        // Reset before the send, so a fast reply's Set cannot be undone afterwards.
        m_replyEnded.Reset();
    }
    if (!m_client->Send(frame, kSendTimeoutMs))
        return false;
    ++m_nRequestsSent;
    return true;
}

CClientSocket::Reply CClientSocket::WaitForReply(std::int64_t timeoutMs, clk::ManualResetEvent* stop)
{
    // A negative time-out becomes 0, a poll. Reply-complete is read first, so a reply that
    // completed as the wait expired still counts as answered; after Close it is 0 and the result
    // is Ended.
    const int which = clk::WaitForAny({ &m_replyEnded, stop }, std::max<std::int64_t>(timeoutMs, 0));
    if (m_bReplyComplete.load() != 0)
        return Reply::Answered;
    return which == clk::kWaitTimeout ? Reply::TimedOut : Reply::Ended;
}

int CClientSocket::FeedReceived(int count)
{
    // For example, 200 becomes 150, and -5 becomes 0, which answers 0.
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(kReceiveBufferSize)));
    std::lock_guard lock(g_csLink);
    CKTVCommand* engine = m_pCommand.load();
    if (n == 0 || engine == nullptr)
        return 0;
    return engine->RxFromTcp(std::span<BYTE>(m_abReceive.data(), n));
}

void CClientSocket::FillReceiveBuffer(std::span<const BYTE> bytes)
{
    std::lock_guard lock(g_csLink);
    // Zeroing first leaves the tail after a short input at 0 rather than holding bytes of an
    // earlier receive.
    m_abReceive.fill(0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), m_abReceive.size()), m_abReceive.begin());
}
