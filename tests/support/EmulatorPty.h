#pragma once
// EmulatorPty: serves a ProcessorEmulator on a pseudo-terminal pair, as a
// serial port. The emulator holds the master side (and keeps the slave open
// too, so the host may open and close it at will); both ends are raw before
// SlavePath() is handed out. A connection is an open of the slave node.
// Dropping the connection (the responder's knob) closes the pair once the
// host has read what went out (a hang-up drops unread bytes): the host reads
// end-of-file and the node goes away; the adapter serves no more.

#include <memory>
#include <string>
#include <thread>

#include "platform/device/UnixSocket.h"
#include "tests/support/StreamResponder.h"

class EmulatorPty
{
public:
    // Opens the pair and starts serving; null with error set on failure.
    static std::unique_ptr<EmulatorPty> Open(ProcessorEmulator& emulator, std::string& error);
    ~EmulatorPty();
    EmulatorPty(const EmulatorPty&) = delete;
    EmulatorPty& operator=(const EmulatorPty&) = delete;

    // The slave's device node ("/dev/pts/N").
    const std::string& SlavePath() const { return m_slavePath; }
    StreamResponder& Responder() { return m_responder; }

private:
    explicit EmulatorPty(ProcessorEmulator& emulator);
    void Serve();
    // Counts the opens the slave node reports; true when it reported a read.
    bool TakeNodeEvents();
    // Before a drop closes the pair: until the host has read what was sent.
    void WaitUntilRead();

    StreamResponder m_responder;
    unixsock::Fd m_master;
    unixsock::Fd m_slave;
    unixsock::Fd m_opens; // inotify on the slave node
    unixsock::Fd m_stop; // eventfd
    std::string m_slavePath;
    std::thread m_thread;
};
