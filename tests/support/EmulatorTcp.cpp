/*
 * Serves a ProcessorEmulator over TCP on a loopback port, one connection at a time. Listen binds
 * and listens, records the port, makes a stop eventfd and starts a thread in Serve. Serve polls
 * the stop event together with either the listener or the current client: an accept calls
 * Connected, received bytes go to the responder's Take with replies written to the client, and
 * end-of-stream, an error or a false from Take closes the client so the listener is polled again.
 * The destructor stops the responder, signals the eventfd and joins the thread.
 */
#include "tests/support/EmulatorTcp.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

EmulatorTcp::EmulatorTcp(ProcessorEmulator& emulator)
    : m_responder(emulator)
{
}

std::unique_ptr<EmulatorTcp> EmulatorTcp::Listen(ProcessorEmulator& emulator, std::string& error)
{
    std::unique_ptr<EmulatorTcp> tcp(new EmulatorTcp(emulator));
    tcp->m_listen.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname reads it back into addr for m_port.
    addr.sin_port = 0;
    socklen_t length = sizeof addr;
    if (!tcp->m_listen.Valid()
        || ::bind(tcp->m_listen.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(tcp->m_listen.Get(), 4) != 0
        || ::getsockname(tcp->m_listen.Get(), reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        // One message covers all four steps; errno comes from whichever step failed.
        error = std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
        return nullptr;
    }
    tcp->m_port = ntohs(addr.sin_port);
    tcp->m_stop.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!tcp->m_stop.Valid()) {
        error = std::string("cannot make an event: ") + std::strerror(errno);
        return nullptr;
    }
    tcp->m_thread = std::thread([t = tcp.get()] {
        const clk::Participant participant;
        t->Serve();
    });
    return tcp;
}

EmulatorTcp::~EmulatorTcp()
{
    m_responder.Stop();
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_stop.Get(), &one, sizeof one);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void EmulatorTcp::Serve()
{
    unixsock::Fd client;
    // Captures client by reference, so it always writes to the current connection.
    const auto write = [&client](std::span<const BYTE> bytes) { return WriteAllToFd(client.Get(), bytes); };
    std::array<BYTE, 512> buffer {};
    for (;;) {
        // While a connection is served the listener waits.
        pollfd fds[2] = { { m_stop.Get(), POLLIN, 0 }, { client.Valid() ? client.Get() : m_listen.Get(), POLLIN, 0 } };
        int polled = 0;
        {
            const clk::Rest rest([&fds] { return StirringAny(fds); });
            polled = ::poll(fds, 2, -1);
        }
        if (polled < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[1].revents == 0) {
            continue;
        }
        if (!client.Valid()) {
            // A failed accept leaves client invalid, so the next pass polls the listener again;
            // connections beyond the current one wait in the backlog of 4.
            client.Reset(::accept4(m_listen.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (client.Valid()) {
                m_responder.Connected();
            }
            continue;
        }
        const ssize_t n = ::recv(client.Get(), buffer.data(), buffer.size(), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        if (n <= 0 || !m_responder.Take(std::span<const BYTE>(buffer.data(), static_cast<std::size_t>(n)), write)) {
            client.Reset(); // the host closed, the stream failed, or the knob dropped it
        }
    }
}
