#include "platform/device/UnixSocket.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace unixsock
{

Fd& Fd::operator=(Fd&& other) noexcept
{
    if (this != &other) {
        Reset(other.Release());
    }
    return *this;
}

int Fd::Release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void Fd::Reset(int fd)
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = fd;
}

std::size_t MaxPathLength()
{
    return sizeof(sockaddr_un::sun_path) - 1;
}

Fd Connect(const std::string& path)
{
    if (path.empty() || path.size() > MaxPathLength()) {
        errno = ENAMETOOLONG;
        return Fd();
    }
    // Non-blocking, so a server that does not accept (a full backlog) makes the
    // connect fail at once rather than hang.
    Fd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.Valid()) {
        return fd;
    }
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        const int err = errno;
        fd.Reset();
        errno = err;
    }
    return fd;
}

bool IsListening(const std::string& path)
{
    struct stat st {
    };
    if (::stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
        return false;
    }
    return Connect(path).Valid();
}

namespace
{
// Waits for events on fd; false on time-out, error or hang-up without the events.
bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p { fd, events, 0 };
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR) {
            continue; // the time-out restarts; callers' limits are loose
        }
        return n == 1 && (p.revents & events) != 0;
    }
}
} // namespace

bool SendMessage(int fd, std::span<const BYTE> message, int timeoutMs)
{
    if (fd < 0 || !WaitFor(fd, POLLOUT, timeoutMs)) {
        return false;
    }
    ssize_t n;
    do {
        n = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    return n >= 0 && static_cast<std::size_t>(n) == message.size();
}

ssize_t ReceiveMessage(int fd, std::span<BYTE> buffer, int timeoutMs)
{
    if (fd < 0 || !WaitFor(fd, POLLIN, timeoutMs)) {
        return -1;
    }
    ssize_t n;
    do {
        // MSG_TRUNC makes the call answer the message's real length.
        n = ::recv(fd, buffer.data(), buffer.size(), MSG_TRUNC | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n <= 0 || static_cast<std::size_t>(n) > buffer.size()) {
        return -1;
    }
    return n;
}

} // namespace unixsock
