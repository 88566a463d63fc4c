#pragma once
// The processor emulator program run as a child process for the device tests,
// serving a socket in a temporary folder; stopped by the test or on destruction.
// HidHolderProgram: a child process that holds one HID device open (another
// copy of the program, as far as the device's claim goes) until it is killed.

#include <string>
#include <sys/types.h>
#include <vector>

class EmulatorProgram
{
public:
    EmulatorProgram() = default;
    EmulatorProgram(const EmulatorProgram&) = delete;
    EmulatorProgram& operator=(const EmulatorProgram&) = delete;
    ~EmulatorProgram() { Stop(); }

    // Starts the program on socketPath with extra options and waits (at most
    // 20 s) until the socket takes connections. False when it does not.
    bool Start(const std::string& socketPath, const std::vector<std::string>& options = {});
    // Sends a signal to the running program.
    void Signal(int signal) const;
    // SIGTERM (SIGKILL after 5 s) and reaps it; answers its exit status as
    // waitpid gives it, or -1 when none was running.
    int Stop();
    // Reaps a program that was killed by a signal (no new signal sent).
    int Reap();
    bool Running() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

class HidHolderProgram
{
public:
    HidHolderProgram() = default;
    HidHolderProgram(const HidHolderProgram&) = delete;
    HidHolderProgram& operator=(const HidHolderProgram&) = delete;
    ~HidHolderProgram() { Kill(); }

    // Starts the holder on path and waits (at most 20 s) until a trial open of
    // path answers Busy. False when it does not.
    bool Start(const std::string& path);
    // SIGKILL and reap: the process dies without closing anything itself.
    void Kill();

private:
    pid_t m_pid = -1;
};
