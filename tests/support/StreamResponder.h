#pragma once
// StreamResponder: the processor emulator's side of one byte stream (a
// pseudo-terminal or a TCP connection). It hunts each host frame in the bytes
// as they come, byte by byte with a strict sync as the host's receiver hunts
// replies, records it, hands it whole to the emulator and writes back what
// the emulator answers (one reply frame per host frame, unless a fault knob
// of the emulator says otherwise).
//
// Stream knobs of its own:
// - SetReplyPieces(bytes, pauseMs): every reply goes out in pieces of that
//   many bytes with a pause of pauseMs clock time after each piece but the
//   last (0 bytes: whole).
// - SetDropMidReply(count): the next `count` replies (kForever: all) stop
//   half-way and the connection is closed behind the first half.
//
// The adapters call Connected, Take and Stop from their serving thread; the
// knobs and the records are thread-safe.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <poll.h>
#include <span>
#include <vector>

#include "platform/core/Clock.h"
#include "tests/support/FrameReader.h"
#include "tests/support/ProcessorEmulator.h"

// True while something is ready on one of the descriptors a serving thread
// polls: the probe of its clk::Rest around the poll.
template <std::size_t N> bool StirringAny(const pollfd (&fds)[N])
{
    for (const pollfd& p : fds)
        if (clk::FdStirring(p.fd, p.events))
            return true;
    return false;
}

class StreamResponder
{
public:
    static constexpr int kForever = ProcessorEmulator::kForever;

    // Writes bytes whole to the stream; false when the stream failed.
    using Writer = std::function<bool(std::span<const BYTE>)>;

    explicit StreamResponder(ProcessorEmulator& emulator);
    StreamResponder(const StreamResponder&) = delete;
    StreamResponder& operator=(const StreamResponder&) = delete;

    void SetReplyPieces(std::size_t pieceBytes, std::int64_t pauseMs);
    void SetDropMidReply(int count);

    // Called with each frame as it is received (on the serving thread).
    void SetFrameListener(std::function<void(const ParsedFrame&)> listener);

    // Connections taken since construction.
    int Connections() const { return m_connections.load(); }
    // Replies (or parts of a cut reply) written out whole since construction.
    int RepliesWritten() const;
    // Bytes of replies written since construction.
    std::size_t BytesWritten() const;
    // Blocks up to realTimeoutMs of real time until RepliesWritten() >= n.
    bool WaitForReplies(int n, int realTimeoutMs = 5000) const;
    // Every host frame received, good or bad, oldest first (the latest
    // ProcessorEmulator::kReceivedLimit are kept).
    std::vector<ParsedFrame> ReceivedFrames() const;

    // For the adapters: a new connection starts (counted; the hunt starts afresh).
    void Connected();
    // Host bytes of the connection; false when the connection is to be
    // closed now (a reply was cut, the stream failed, or Stop was called).
    bool Take(std::span<const BYTE> bytes, const Writer& write);
    // Ends pauses at once; Take answers false from then on.
    void Stop() { m_stop.Set(); }

private:
    bool Reply(std::span<const BYTE> reply, const Writer& write);

    ProcessorEmulator& m_emulator;
    FrameReader m_reader;
    clk::ManualResetEvent m_stop;
    std::atomic<int> m_connections { 0 };

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_written;
    int m_replies = 0;
    std::size_t m_bytes = 0;
    std::size_t m_pieceBytes = 0;
    std::int64_t m_pauseMs = 0;
    int m_dropMidReply = 0;
    std::function<void(const ParsedFrame&)> m_listener;
    std::vector<ParsedFrame> m_received;
};

// Writes all bytes to a non-blocking descriptor, waiting for room (at most
// timeoutMs of real time in all); false on failure or time-out.
bool WriteAllToFd(int fd, std::span<const BYTE> bytes, int timeoutMs = 5000);
