/*
 * Runs helper programs as child processes for tests and tracks each by its pid, with -1 meaning
 * none is running. EmulatorProgram::Start spawns the emulator and polls until its socket listens;
 * Stop sends SIGCONT and SIGTERM, then Reap waits for the exit. HidHolderProgram::Start spawns the
 * holder and polls until a trial open of the device answers Busy; Kill ends it at once. Each Start
 * first ends any child it already runs, so one object tracks at most one process.
 */
#include "tests/support/EmulatorProgram.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "platform/device/HidDevice.h"
#include "platform/device/UnixSocket.h"

extern char** environ;

namespace
{
// Every wait here lasts at most kLimit and checks once per kStep: 20 s at 5 ms is about 4000
// checks.
constexpr auto kLimit = std::chrono::seconds(20);
constexpr auto kStep = std::chrono::milliseconds(5);
} // namespace

bool EmulatorProgram::Start(const std::string& socketPath, const std::vector<std::string>& options)
{
    Stop();
    // Arguments run program, options, then socket path: options {a, b} give {program, a, b,
    // socketPath}.
    std::vector<std::string> args { SABRELI_EMULATOR_PROGRAM };
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(socketPath);
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its greeting goes nowhere; the log, when a test wants it, goes to a file.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        m_pid = -1;
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (unixsock::IsListening(socketPath)) {
            return true;
        }
        int status = 0;
        // WNOHANG checks without blocking; a child that has already ended will never listen, and
        // it is reaped here so it leaves no zombie.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1; // ended early
            return false;
        }
        std::this_thread::sleep_for(kStep);
    }
    // On timeout the child keeps running with m_pid set, so Stop or the destructor still ends it.
    return false;
}

void EmulatorProgram::Signal(int signal) const
{
    if (m_pid > 0) {
        ::kill(m_pid, signal);
    }
}

int EmulatorProgram::Reap()
{
    if (m_pid <= 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        // EINTR is retried; any other waitpid error ends the wait and answers status as it stands.
        if (r == m_pid || (r < 0 && errno != EINTR)) {
            m_pid = -1;
            return status;
        }
        std::this_thread::sleep_for(kStep);
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return status;
}

int EmulatorProgram::Stop()
{
    if (m_pid <= 0) {
        return -1;
    }
    ::kill(m_pid, SIGCONT); // a test may have stopped it
    ::kill(m_pid, SIGTERM);
    return Reap();
}

bool HidHolderProgram::Start(const std::string& path)
{
    Kill();
    std::string program = SABRELI_HID_HOLDER_PROGRAM;
    std::string device = path;
    char* argv[] = { program.data(), device.data(), nullptr };
    if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        m_pid = -1;
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (HidOpen(path).error == HidOpenError::Busy) {
            return true;
        }
        std::this_thread::sleep_for(kStep);
    }
    return false;
}

void HidHolderProgram::Kill()
{
    if (m_pid <= 0) {
        return;
    }
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}
