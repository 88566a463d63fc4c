#pragma once
// Serves a ProcessorEmulator as the virtual HID device on a UNIX socket
// (platform/device/VirtualHidProtocol.h), on the calling thread, until SIGINT
// or SIGTERM. Logs every frame it receives and every plug change.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/UnixSocket.h"
#include "tests/support/ProcessorEmulator.h"
#include "tools/emulator/EmulatorOptions.h"

class EmulatorServer
{
public:
    // log: where lines go (not owned, flushed after each line).
    EmulatorServer(ProcessorEmulator& emulator, const EmulatorOptions& options, std::FILE* log);
    ~EmulatorServer();
    EmulatorServer(const EmulatorServer&) = delete;
    EmulatorServer& operator=(const EmulatorServer&) = delete;

    // Blocks SIGINT, SIGTERM and SIGUSR1 for the process, creates the socket
    // and serves. Answers the exit code: 0 after a stop signal, 1 when the
    // socket cannot be created (reason on standard error).
    int Run();

private:
    enum class Role { New, Owner, Watcher };
    struct Client {
        unixsock::Fd fd;
        Role role = Role::New;
    };

    bool Listen();
    void CloseAll();
    void Unplug();
    void Replug();
    void Accept();
    // False when the client is to be dropped.
    bool Serve(Client& client);
    bool ServeOwner(Client& client, const BYTE* message, std::size_t length);
    void LogFrames();
    void Log(const std::string& line);

    ProcessorEmulator& m_emulator;
    EmulatorOptions m_options;
    std::FILE* m_log;
    unixsock::Fd m_signals;
    unixsock::Fd m_listen;
    std::vector<Client> m_clients;
    bool m_ownerPresent = false;
    long m_frames = 0;
    bool m_unplugDone = false;
    std::optional<std::chrono::steady_clock::time_point> m_replugAt;
};
