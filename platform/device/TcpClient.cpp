/*
 * Provides a non-blocking IPv4 TCP client built on one socket with two FdWatchers. The write
 * watcher serves the connect wait and Send's waits for room. The read watcher is armed by the
 * caller through ArmReceive and awaited through ReceiveReady, after which Receive takes whatever
 * is waiting without blocking.
 */
#include "platform/device/TcpClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include "platform/device/FdWatcher.h"

TcpClient::TcpClient(unixsock::Fd fd)
    : m_fd(std::move(fd))
{
}

TcpClient::~TcpClient()
{
    // The watchers poll the descriptor: they go before it closes.
    m_readWatcher.reset();
    m_writeWatcher.reset();
}

// The address must be a dotted IPv4 literal and the port must be between 1 and 65535; otherwise
// the answer is EINVAL.
std::unique_ptr<TcpClient> TcpClient::Connect(const std::string& address, int port, std::int64_t timeoutMs, int& error)
{
    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    if (port < 1 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) {
        error = EINVAL;
        return nullptr;
    }
    peer.sin_port = htons(static_cast<std::uint16_t>(port));
    unixsock::Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.Valid()) {
        error = errno;
        return nullptr;
    }
    // The client owns the socket from here on, so each later failure path destroys it, together
    // with its watchers, by returning null.
    std::unique_ptr<TcpClient> client(new TcpClient(std::move(fd)));
    const int socket = client->m_fd.Get();
    client->m_writeWatcher = FdWatcher::Start(socket, error);
    if (!client->m_writeWatcher)
        return nullptr;
    client->m_readWatcher = FdWatcher::Start(socket, error);
    if (!client->m_readWatcher)
        return nullptr;
    // A non-blocking connect normally answers EINPROGRESS. Writability signals that the attempt
    // has completed, and SO_ERROR then holds its outcome.
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        if (errno != EINPROGRESS) {
            error = errno;
            return nullptr;
        }
        client->m_writeWatcher->Arm(POLLOUT);
        // If the socket is not writable within timeoutMs, the attempt is abandoned with ETIMEDOUT.
        if (!client->m_writeWatcher->Ready().Wait(timeoutMs)) {
            error = ETIMEDOUT;
            return nullptr;
        }
        int result = 0;
        socklen_t length = sizeof result;
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &result, &length) != 0)
            result = errno;
        if (result != 0) {
            error = result;
            return nullptr;
        }
    }
    // Frames are small and each waits for its reply: no coalescing delay.
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    error = 0;
    return client;
}

bool TcpClient::Send(std::span<const BYTE> bytes, std::int64_t timeoutMs)
{
    // A single deadline covers the whole buffer, not each chunk.
    const std::int64_t deadline = clk::NowMs() + timeoutMs;
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a closed peer show up as an error return rather than a SIGPIPE.
        const ssize_t n = ::send(m_fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A send that accepts 0 bytes, or any error other than "would block", ends the send with
        // false.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
        const std::int64_t left = deadline - clk::NowMs();
        if (left <= 0)
            return false;
        m_writeWatcher->Arm(POLLOUT);
        if (!m_writeWatcher->Ready().Wait(left))
            return false;
    }
    return true;
}

// Answers the byte count, 0 when the peer closed the connection, kNothingWaiting when no data is
// ready, and kFailed on any other error.
ssize_t TcpClient::Receive(std::span<BYTE> buffer)
{
    for (;;) {
        const ssize_t n = ::recv(m_fd.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? kNothingWaiting : kFailed;
    }
}

// This must be called before waiting on ReceiveReady; otherwise the event is not tied to
// readability.
void TcpClient::ArmReceive()
{
    m_readWatcher->Arm(POLLIN);
}

clk::ManualResetEvent& TcpClient::ReceiveReady()
{
    return m_readWatcher->Ready();
}

// Ends both directions of the connection but leaves the descriptor and the watchers in place until
// destruction.
void TcpClient::Shutdown()
{
    ::shutdown(m_fd.Get(), SHUT_RDWR);
}
