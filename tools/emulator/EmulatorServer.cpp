/*
 * Serves the emulator over a nonblocking UNIX seqpacket socket. Run blocks the stop and unplug
 * signals and reads them through a signalfd, starts listening, then loops on poll. Each new client
 * must send a watch or acquire message within kIdentifyMs. One client at a time may be the owner,
 * and only the owner's input, output and write messages reach the emulator. Unplug closes every
 * client and the listening socket and removes the path; Replug listens again. The replug time, the
 * accept backoff and the identify deadlines together decide how long each poll may wait.
 */
#include "tools/emulator/EmulatorServer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/core/Text.h"
#include "platform/device/VirtualHidProtocol.h"

namespace
{
// Formats bytes as two-digit upper-case hex separated by single spaces: {0x0A, 0xFF} gives "0A
// FF". Three characters per byte is enough for the reserve.
std::string HexText(std::span<const BYTE> bytes)
{
    std::string out;
    out.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += text::FormatC(i == 0 ? "%02X" : " %02X", bytes[i]);
    }
    return out;
}

// Sends a one-byte reply; whether the send succeeded is not checked here.
void Answer(int fd, BYTE code)
{
    const BYTE message[] = { code };
    unixsock::SendMessage(fd, message, virtualhid::kReplyTimeoutMs);
}
} // namespace

EmulatorServer::EmulatorServer(ProcessorEmulator& emulator, const EmulatorOptions& options, FrameLog& log)
    : m_emulator(emulator)
    , m_options(options)
    , m_log(log)
{
}

// Closing here also removes the socket path when the server was still listening.
EmulatorServer::~EmulatorServer()
{
    CloseAll();
}

void EmulatorServer::Log(const std::string& line)
{
    m_log.Line(line);
}

// Creates the listening socket at the configured path; on failure it prints the reason to stderr
// and returns false.
bool EmulatorServer::Listen()
{
    const std::string& path = m_options.socketPath;
    const std::string temp = path + ".new";
    // The temporary name adds four bytes (".new"), so the limit reported for path is four bytes
    // less than the maximum.
    if (temp.size() > unixsock::MaxPathLength()) {
        std::fprintf(stderr, "emulator: socket path too long (at most %zu bytes): %s\n", unixsock::MaxPathLength() - 4,
            path.c_str());
        return false;
    }
    struct stat st {
    };
    // lstat does not follow a symbolic link, so a link at the path counts as "not a socket" and is
    // left alone.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            std::fprintf(stderr, "emulator: %s exists and is not a socket\n", path.c_str());
            return false;
        }
        // A socket file with nothing listening behind it is stale and gets removed; one that takes
        // connections means another process serves it.
        if (unixsock::IsListening(path)) {
            std::fprintf(stderr, "emulator: another emulator already serves %s\n", path.c_str());
            return false;
        }
        ::unlink(path.c_str()); // left behind by an emulator that did not stop cleanly
    }
    ::unlink(temp.c_str());
    // The socket is nonblocking, so Accept can keep accepting until the queue is empty.
    unixsock::Fd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, temp.data(), temp.size());
    // Bound and listening under another name, then renamed: the path appears
    // only once it takes connections.
    if (!fd.Valid() || ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(fd.Get(), 8) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        // errno here comes from whichever of socket, bind, listen or rename failed first.
        std::fprintf(stderr, "emulator: cannot serve %s: %s\n", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // A valid m_listen is what CloseAll and Run take as "listening".
    m_listen = std::move(fd);
    return true;
}

// Destroying the clients closes their descriptors. The path is removed only while a listening
// socket is held, so a second call leaves the path alone.
void EmulatorServer::CloseAll()
{
    m_clients.clear();
    m_ownerPresent = false;
    if (m_listen.Valid()) {
        m_listen.Reset();
        ::unlink(m_options.socketPath.c_str());
    }
}

// Calling it again while unplugged does nothing; otherwise it schedules the replug when one is
// configured.
void EmulatorServer::Unplug()
{
    if (!m_emulator.IsPlugged()) {
        return;
    }
    m_emulator.Unplug();
    CloseAll();
    Log("unplugged");
    if (m_options.replugAfterMs >= 0) {
        m_replugAt = Clock::now() + std::chrono::milliseconds(m_options.replugAfterMs);
    }
}

// The replug time is cleared first, so when Listen fails no retry is scheduled; the emulator stays
// unplugged until SIGUSR1 or another unplug.
void EmulatorServer::Replug()
{
    m_replugAt.reset();
    if (m_emulator.IsPlugged()) {
        return;
    }
    if (!Listen()) {
        Log("cannot plug in again: the socket cannot be created");
        return;
    }
    m_emulator.Replug();
    Log("plugged in");
}

// Accepts until accept fails. EAGAIN just ends the round, while running out of descriptors or
// memory also starts a backoff.
void EmulatorServer::Accept()
{
    for (;;) {
        unixsock::Fd fd(::accept4(m_listen.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!fd.Valid()) {
            const int err = errno;
            if (err == EMFILE || err == ENFILE || err == ENOBUFS || err == ENOMEM) {
                // Polling again at once would fail again at once: wait for
                // connections to go before trying.
                m_acceptBackoff
                    = std::clamp(m_acceptBackoff * 2, std::chrono::milliseconds(50), std::chrono::milliseconds(1000));
                // Until this time, Run leaves the listening socket out of poll.
                m_acceptResumeAt = Clock::now() + m_acceptBackoff;
                Log(std::string("cannot accept a connection (") + std::strerror(err) + "): waiting "
                    + std::to_string(m_acceptBackoff.count()) + " ms");
            }
            return;
        }
        // A successful accept resets the backoff, so the next failure starts again at 50 ms.
        m_acceptBackoff = std::chrono::milliseconds(0);
        const std::size_t waiting = static_cast<std::size_t>(
            std::count_if(m_clients.begin(), m_clients.end(), [](const Client& c) { return c.role == Role::New; }));
        // At most kMaxUnidentified clients wait to identify; a newcomer evicts the oldest of them.
        if (waiting >= kMaxUnidentified) {
            // The clients are in arrival order: drop the oldest that never spoke.
            m_clients.erase(
                std::find_if(m_clients.begin(), m_clients.end(), [](const Client& c) { return c.role == Role::New; }));
        }
        // A new client has until this deadline to send its first message.
        m_clients.push_back({ std::move(fd), Role::New, Clock::now() + std::chrono::milliseconds(kIdentifyMs) });
    }
}

// Removes new clients whose identify deadline has passed and that have nothing to read.
void EmulatorServer::DropUnidentified(Clock::time_point now)
{
    // A client whose first message waits has spoken in time, however late
    // this process gets to read it (a loaded machine may not run it for a while).
    const auto silent = [](const Client& c) {
        BYTE byte = 0;
        // MSG_PEEK leaves the byte in the queue for Serve to read. A closed peer (0) or an error
        // also counts as silent.
        return ::recv(c.fd.Get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    };
    std::erase_if(m_clients, [&](const Client& c) { return c.role == Role::New && now >= c.identifyBy && silent(c); });
}

// Returns the time until the earliest of the replug time, the accept resume time and the identify
// deadlines, or -1 (wait without limit) when none is set.
int EmulatorServer::PollTimeout(Clock::time_point now) const
{
    std::optional<Clock::time_point> next = m_replugAt;
    const auto earlier = [&next](Clock::time_point t) {
        if (!next || t < *next) {
            next = t;
        }
    };
    if (m_acceptResumeAt) {
        earlier(*m_acceptResumeAt);
    }
    for (const Client& c : m_clients) {
        if (c.role == Role::New) {
            earlier(c.identifyBy);
        }
    }
    if (!next) {
        return -1;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*next - now);
    // One millisecond is added so that poll wakes at or after the deadline, not just before it. A
    // deadline already passed gives 0: left -5 becomes -4 and is clamped to 0. The wait is capped
    // at 60000 ms.
    return static_cast<int>(std::clamp<long long>(left.count() + 1, 0, 60000));
}

// Reads one message from the client and acts on it. False means the caller should drop the client;
// true keeps it.
bool EmulatorServer::Serve(Client& client)
{
    BYTE message[virtualhid::kMaxMessage];
    // With MSG_TRUNC a seqpacket recv returns the full message length even when the buffer is
    // smaller, which lets an oversized message be detected.
    const ssize_t n = ::recv(client.fd.Get(), message, sizeof message, MSG_TRUNC | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        return true;
    }
    // 0 means the peer has closed; any other error also drops the client.
    if (n <= 0) {
        return false;
    }
    const auto length = static_cast<std::size_t>(n);
    if (length > sizeof message) {
        Answer(client.fd.Get(), virtualhid::kNo); // longer than any message: dropped
        return true;
    }
    switch (client.role) {
    case Role::New:
        // A watcher never speaks again and is only kept connected.
        if (length == 1 && message[0] == virtualhid::kWatch) {
            client.role = Role::Watcher;
            return true;
        }
        if (length == 1 && message[0] == virtualhid::kAcquire) {
            // A second client asking to become owner is refused and then dropped.
            if (m_ownerPresent) {
                Answer(client.fd.Get(), virtualhid::kNo);
                return false;
            }
            m_ownerPresent = true;
            client.role = Role::Owner;
            Answer(client.fd.Get(), virtualhid::kYes);
            Log("opened by the host");
            return true;
        }
        // Any other first message drops the client.
        return false;
    case Role::Owner:
        return ServeOwner(client, message, length);
    case Role::Watcher:
        return true; // watchers do not speak
    }
    return false;
}

// Handles the owner's messages: an input poll takes a report from the emulator, an output or write
// feeds one in, and anything else is answered with kNo.
bool EmulatorServer::ServeOwner(Client& client, const BYTE* message, std::size_t length)
{
    const BYTE code = message[0];
    // A bare input code asks for the next report the emulator has waiting.
    if (code == virtualhid::kInput && length == 1) {
        BYTE answer[virtualhid::kMaxMessage] {};
        answer[0] = virtualhid::kInput;
        HidReport report {};
        m_emulator.TakeInputReport(report); // an all-zero report when nothing waits
        std::copy(report.begin(), report.end(), answer + 1);
        const bool sent = unixsock::SendMessage(client.fd.Get(), answer, virtualhid::kReplyTimeoutMs);
        // Runs after the reply has gone out, so the host gets its report before a restart unplugs
        // it.
        RestartAfterStart(); // may unplug, which drops every client
        return sent;
    }
    // Only a message of the full size carries a whole report after its code byte.
    if ((code == virtualhid::kOutput || code == virtualhid::kWrite) && length == virtualhid::kMaxMessage) {
        Log(text::FormatC("report %zu bytes", kHidReportSize));
        const bool taken = m_emulator.FeedOutputReport(std::span<const BYTE>(message + 1, kHidReportSize));
        Answer(client.fd.Get(), taken ? virtualhid::kYes : virtualhid::kNo);
        // Logs the frames this report completed; this may unplug.
        LogFrames();
        return true;
    }
    // Other messages are refused, but the owner keeps its connection.
    Answer(client.fd.Get(), virtualhid::kNo);
    return true;
}

// Unplugs once for each new firmware start, and only when no reports are waiting: if the steps
// hold one start and m_restarts is 0, it restarts and sets m_restarts to 1, and the same steps do
// nothing the next time.
void EmulatorServer::RestartAfterStart()
{
    if (m_options.restartAfterStartMs < 0 || m_emulator.PendingReports() != 0) {
        return;
    }
    const auto steps = m_emulator.UpgradeSteps();
    const long starts = std::count_if(
        steps.begin(), steps.end(), [](const ProcessorEmulator::UpgradeStep& s) { return s.item == UPG_MVA_START; });
    if (starts <= m_restarts) {
        return;
    }
    m_restarts = starts;
    Log("restarting after the firmware start");
    Unplug();
    // Replaces whatever replug time Unplug set, so the restart delay wins over --replug-after.
    m_replugAt = Clock::now() + std::chrono::milliseconds(m_options.restartAfterStartMs);
}

// Takes and clears the received frames, so each one is logged once; m_frames keeps counting across
// connections.
void EmulatorServer::LogFrames()
{
    const std::vector<ParsedFrame> frames = m_emulator.ReceivedFrames();
    m_emulator.ClearReceived();
    for (const ParsedFrame& f : frames) {
        ++m_frames;
        const FrameHeader& h = f.header;
        std::string line = text::FormatC("frame %ld: class %02X device %u source %u block %u channel %u item %u "
                                         "length %zu",
            m_frames, h.cls, h.deviceId, h.source, h.block, h.channel, h.item, f.payload.size());
        if (!f.checksumOk) {
            line += " BAD-CHECKSUM";
        }
        if (!f.trailerOk) {
            line += " BAD-TRAILER";
        }
        Log(line + ": " + HexText(f.raw));
    }
    // m_unplugDone keeps the frame-count unplug to a single time, even after a replug.
    if (!m_unplugDone && m_options.unplugAfter >= 0 && m_frames >= m_options.unplugAfter) {
        m_unplugDone = true;
        Unplug();
    }
}

// Returns 1 when the signalfd, the socket or poll fails, and 0 on SIGINT or SIGTERM.
int EmulatorServer::Run()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGUSR1);
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    // The signals are blocked first, so they reach the process only through this descriptor.
    // SIGPIPE is ignored, so a send to a closed peer fails with an error instead of ending the
    // process.
    m_signals.Reset(::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
    if (!m_signals.Valid() || !Listen()) {
        return 1;
    }
    Log("Processor emulator serving " + m_options.socketPath + " (vendor 0483, product 5750, release 0200).");
    Log("Point the application at it with:  export " + std::string(virtualhid::kEnvVariable) + "="
        + m_options.socketPath);
    // An unplug count of 0 unplugs right after listening starts, before any client can connect.
    if (m_options.unplugAfter == 0) {
        m_unplugDone = true;
        Unplug();
    }
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (m_acceptResumeAt && now >= *m_acceptResumeAt) {
            m_acceptResumeAt.reset();
        }
        DropUnidentified(now);
        std::vector<pollfd> fds;
        fds.push_back({ m_signals.Get(), POLLIN, 0 });
        // The listening socket is polled only while it exists and no backoff is running; when
        // polled, it is always fds[1].
        const bool accepting = m_listen.Valid() && !m_acceptResumeAt;
        if (accepting) {
            fds.push_back({ m_listen.Get(), POLLIN, 0 });
        }
        const std::size_t firstClient = fds.size();
        for (const Client& c : m_clients) {
            fds.push_back({ c.fd.Get(), POLLIN, 0 });
        }
        // EINTR counts as "nothing ready", and the loop goes on.
        const int ready = ::poll(fds.data(), fds.size(), PollTimeout(now));
        if (ready < 0 && errno != EINTR) {
            std::fprintf(stderr, "emulator: poll failed: %s\n", std::strerror(errno));
            return 1;
        }
        // The replug time is checked after every poll, whether or not anything is ready, since a
        // timeout is how it usually comes due.
        if (m_replugAt && Clock::now() >= *m_replugAt) {
            Replug();
        }
        if (ready <= 0) {
            continue;
        }
        // Every queued signal is read. Each SIGUSR1 toggles between unplugged and plugged in; any
        // other signal stops the server.
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info {};
            while (::read(m_signals.Get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                if (info.ssi_signo == SIGUSR1) {
                    if (m_emulator.IsPlugged()) {
                        Unplug();
                    } else {
                        Replug();
                    }
                } else {
                    Log("stopped");
                    CloseAll();
                    return 0;
                }
            }
            // A toggle may have closed or reopened the sockets, so the pollfd array is rebuilt
            // before anything else is served.
            continue; // the descriptors may have changed
        }
        // Serve clients first: a served message may unplug, which drops them all.
        std::vector<int> readyFds;
        // Descriptors, not iterators, are kept, because serving a client can erase it or clear the
        // whole list.
        for (std::size_t i = firstClient; i < fds.size(); ++i) {
            if (fds[i].revents != 0) {
                readyFds.push_back(fds[i].fd);
            }
        }
        for (const int fd : readyFds) {
            // Each client is looked up again by descriptor; one that an earlier unplug removed is
            // skipped.
            const auto it
                = std::find_if(m_clients.begin(), m_clients.end(), [fd](const Client& c) { return c.fd.Get() == fd; });
            if (it == m_clients.end() || Serve(*it)) {
                continue;
            }
            // Serve does not unplug when it answers false, so it is still there.
            if (it->role == Role::Owner) {
                m_ownerPresent = false;
                // Reports still pending when the owner leaves are dropped.
                m_emulator.DropPending(); // nothing of this host reaches the next one
                Log("closed by the host");
            }
            m_clients.erase(it);
        }
        // m_listen is checked again, because serving a client may have unplugged and closed it.
        if (accepting && (fds[1].revents & POLLIN) && m_listen.Valid()) {
            Accept();
        }
    }
}
