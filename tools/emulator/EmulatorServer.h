#pragma once
// Serves a ProcessorEmulator as the virtual HID device on a UNIX socket
// (platform/device/VirtualHidProtocol.h), on the calling thread, until SIGINT
// or SIGTERM. Logs every frame it receives and every plug change.
//
// Under abuse: when accepting fails for lack of descriptors or memory it stops
// accepting for a while (50 ms, doubling to 1 s while it keeps failing). A
// connection that has not said what it is (acquire or watch) within
// kIdentifyMs is closed, and so is the oldest such one when kMaxUnidentified
// wait already; the owner's and the watchers' connections idle as long as they
// like. When the owner's connection goes, what the emulator still held for it
// (a half-received frame, replies not yet read) is dropped.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/UnixSocket.h"
#include "tests/support/ProcessorEmulator.h"
#include "tools/emulator/EmulatorOptions.h"
#include "tools/emulator/FrameLog.h"

class EmulatorServer
{
public:
    // log: where lines go (not owned, flushed after each line).
    EmulatorServer(ProcessorEmulator& emulator, const EmulatorOptions& options, FrameLog& log);
    ~EmulatorServer();
    EmulatorServer(const EmulatorServer&) = delete;
    EmulatorServer& operator=(const EmulatorServer&) = delete;

    // Blocks SIGINT, SIGTERM and SIGUSR1 for the process, creates the socket
    // and serves. Answers the exit code: 0 after a stop signal, 1 when the
    // socket cannot be created (reason on standard error).
    int Run();

    static constexpr int kIdentifyMs = 1000;
    static constexpr std::size_t kMaxUnidentified = 16;

private:
    using Clock = std::chrono::steady_clock;
    enum class Role { New, Owner, Watcher };
    struct Client {
        unixsock::Fd fd;
        Role role = Role::New;
        Clock::time_point identifyBy; // for Role::New: closed when still new then
    };

    bool Listen();
    void CloseAll();
    void Unplug();
    void Replug();
    void Accept();
    void DropUnidentified(Clock::time_point now);
    // The poll time-out up to the next timed event (-1: none).
    int PollTimeout(Clock::time_point now) const;
    // False when the client is to be dropped.
    bool Serve(Client& client);
    bool ServeOwner(Client& client, const BYTE* message, std::size_t length);
    void LogFrames();
    // Once the acceptance of a new main firmware start has been taken: leaves
    // the bus and plugs in again restartAfterStartMs later.
    void RestartAfterStart();
    void Log(const std::string& line);

    ProcessorEmulator& m_emulator;
    EmulatorOptions m_options;
    FrameLog& m_log;
    unixsock::Fd m_signals;
    unixsock::Fd m_listen;
    std::vector<Client> m_clients;
    bool m_ownerPresent = false;
    long m_frames = 0;
    bool m_unplugDone = false;
    long m_restarts = 0; // main firmware starts restarted after
    std::optional<Clock::time_point> m_replugAt;
    std::optional<Clock::time_point> m_acceptResumeAt; // accepting paused until then
    std::chrono::milliseconds m_acceptBackoff { 0 };
};
