/*
 * Serves a ProcessorEmulator as a serial device on a pseudo-terminal pair. Open builds the raw
 * pair, an inotify watch on the slave node and a stop eventfd, then starts a thread in Serve.
 * Serve polls the stop event, the watch and the master: each open of the node calls Connected, and
 * master bytes go to the responder's Take, whose replies are written back to the master. When Take
 * answers false, Serve waits for the host to read the replies and closes both ends. The destructor
 * stops the responder, signals the eventfd and joins the thread.
 */
#include "tests/support/EmulatorPty.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace
{
// cfmakeraw turns off echo, line editing and byte translation, so bytes pass through unchanged.
bool MakeRaw(int fd)
{
    termios t {};
    if (::tcgetattr(fd, &t) != 0) {
        return false;
    }
    ::cfmakeraw(&t);
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}
} // namespace

EmulatorPty::EmulatorPty(ProcessorEmulator& emulator)
    : m_responder(emulator)
{
}

std::unique_ptr<EmulatorPty> EmulatorPty::Open(ProcessorEmulator& emulator, std::string& error)
{
    std::unique_ptr<EmulatorPty> pty(new EmulatorPty(emulator));
    // Reads errno at the failure; returning null destroys the half-built object.
    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + std::strerror(errno);
        return nullptr;
    };
    // Non-blocking, so a read in Serve with nothing waiting gives EAGAIN rather than hanging.
    pty->m_master.Reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!pty->m_master.Valid() || ::grantpt(pty->m_master.Get()) != 0 || ::unlockpt(pty->m_master.Get()) != 0) {
        return fail("cannot open a pseudo-terminal");
    }
    std::array<char, 128> name {};
    if (::ptsname_r(pty->m_master.Get(), name.data(), name.size()) != 0) {
        return fail("cannot name the pseudo-terminal");
    }
    pty->m_slavePath = name.data();
    pty->m_slave.Reset(::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!pty->m_slave.Valid() || !MakeRaw(pty->m_master.Get()) || !MakeRaw(pty->m_slave.Get())) {
        return fail("cannot set up the pseudo-terminal");
    }
    // The watch is added after the emulator's own open of the slave, so that open does not count
    // as a connection.
    pty->m_opens.Reset(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    if (!pty->m_opens.Valid() || ::inotify_add_watch(pty->m_opens.Get(), name.data(), IN_OPEN | IN_ACCESS) < 0) {
        return fail("cannot watch the pseudo-terminal");
    }
    pty->m_stop.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!pty->m_stop.Valid()) {
        return fail("cannot make an event");
    }
    // The destructor joins this thread before any member is destroyed, so the raw pointer stays
    // valid for the thread's whole run.
    pty->m_thread = std::thread([p = pty.get()] {
        const clk::Participant participant;
        p->Serve();
    });
    return pty;
}

EmulatorPty::~EmulatorPty()
{
    m_responder.Stop();
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_stop.Get(), &one, sizeof one);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

// Drains one read of up to 4096 bytes: each record is a header plus e->len name bytes, and each
// open calls Connected once, so two opens in one read give two calls.
bool EmulatorPty::TakeNodeEvents()
{
    bool read = false;
    alignas(inotify_event) char events[4096];
    const ssize_t n = ::read(m_opens.Get(), events, sizeof events);
    for (ssize_t at = 0; n > 0 && at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        if (e->mask & IN_OPEN) {
            m_responder.Connected();
        }
        read = read || (e->mask & IN_ACCESS) != 0;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
    return read;
}

void EmulatorPty::WaitUntilRead()
{
    // A hang-up drops what the host has not read yet: wait (at most 2 s)
    // until the host has read (the node reports each read) and its queue is
    // empty.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    bool read = false;
    for (;;) {
        int queued = 0;
        // FIONREAD on the slave gives the bytes the host has not read; the wait ends on an ioctl
        // failure, or once a read has been seen and nothing is left.
        if (::ioctl(m_slave.Get(), FIONREAD, &queued) != 0 || (read && queued == 0)) {
            return;
        }
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        pollfd fds[2] = { { m_stop.Get(), POLLIN, 0 }, { m_opens.Get(), POLLIN, 0 } };
        if (left <= 0 || ::poll(fds, 2, static_cast<int>(left)) <= 0 || fds[0].revents != 0) {
            return;
        }
        read = TakeNodeEvents() || read;
    }
}

void EmulatorPty::Serve()
{
    const auto write = [this](std::span<const BYTE> bytes) { return WriteAllToFd(m_master.Get(), bytes); };
    std::array<BYTE, 512> buffer {};
    for (;;) {
        pollfd fds[3] = { { m_stop.Get(), POLLIN, 0 }, { m_opens.Get(), POLLIN, 0 }, { m_master.Get(), POLLIN, 0 } };
        int polled = 0;
        {
            const clk::Rest rest([&fds] { return StirringAny(fds); });
            polled = ::poll(fds, 3, -1);
        }
        if (polled < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[0].revents != 0) {
            break;
        }
        if (fds[1].revents != 0) {
            TakeNodeEvents(); // opens come before the bytes written through them
        }
        if (fds[2].revents == 0) {
            continue;
        }
        const ssize_t n = ::read(m_master.Get(), buffer.data(), buffer.size());
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        // False means the responder dropped the connection.
        if (!m_responder.Take(std::span<const BYTE>(buffer.data(), static_cast<std::size_t>(n)), write)) {
            WaitUntilRead();
            break;
        }
    }
    // The pair closes: the host reads end-of-file.
    m_slave.Reset();
    m_master.Reset();
}
