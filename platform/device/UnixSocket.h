#pragma once
// Bounded blocking I/O on a connected UNIX sequenced-packet socket: each send
// is one message, each receive takes one whole message. Shared by the virtual
// HID device, its notifier and the emulator program. Every call checks the
// lengths it is given and answers failure rather than blocking past its time.

#include <cstddef>
#include <span>
#include <string>
#include <sys/types.h>

#include "platform/core/Types.h"

namespace unixsock
{

// Owns a file descriptor; closes it on destruction.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd)
        : m_fd(fd)
    {
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept
        : m_fd(other.Release())
    {
    }
    Fd& operator=(Fd&& other) noexcept;
    ~Fd() { Reset(); }

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    int Release();
    void Reset(int fd = -1);

private:
    int m_fd = -1;
};

// The longest socket path sockaddr_un takes (without the terminating zero).
std::size_t MaxPathLength();

// Connects to a listening socket at path. Invalid Fd on failure (errno kept).
Fd Connect(const std::string& path);

// True when path names a socket that accepts a connection now.
bool IsListening(const std::string& path);

// Sends one message within timeoutMs; false on time-out, hang-up or error.
// Never raises SIGPIPE.
bool SendMessage(int fd, std::span<const BYTE> message, int timeoutMs);

// Receives one message into buffer within timeoutMs. Answers its length, or
// -1 on time-out, hang-up (the peer closed: 0 bytes), error, or a message
// longer than the buffer (the message is dropped).
ssize_t ReceiveMessage(int fd, std::span<BYTE> buffer, int timeoutMs);

} // namespace unixsock
