#pragma once
// EmulatorTcp: serves a ProcessorEmulator on a TCP listener at 127.0.0.1 on a
// free port, one connection at a time (later ones wait in the backlog until
// the current one ends). Dropping the connection (the responder's knob)
// closes it; the listener goes on accepting.

#include <memory>
#include <string>
#include <thread>

#include "platform/device/UnixSocket.h"
#include "tests/support/StreamResponder.h"

class EmulatorTcp
{
public:
    // Listens and starts serving; null with error set on failure.
    static std::unique_ptr<EmulatorTcp> Listen(ProcessorEmulator& emulator, std::string& error);
    ~EmulatorTcp();
    EmulatorTcp(const EmulatorTcp&) = delete;
    EmulatorTcp& operator=(const EmulatorTcp&) = delete;

    int Port() const { return m_port; }
    StreamResponder& Responder() { return m_responder; }

private:
    explicit EmulatorTcp(ProcessorEmulator& emulator);
    void Serve();

    StreamResponder m_responder;
    unixsock::Fd m_listen;
    unixsock::Fd m_stop; // eventfd
    int m_port = 0;
    std::thread m_thread;
};
