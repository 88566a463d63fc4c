/*
 * Feeds host bytes one at a time to a frame reader, records each frame found, passes it to the
 * emulator and writes the emulator's reply back through the caller's writer, whole, in timed
 * pieces or cut in half. The knobs, counters and records share one mutex, and a condition variable
 * wakes WaitForReplies after each reply. The stop event ends both the byte loop and any pause
 * between pieces.
 */
#include "tests/support/StreamResponder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

StreamResponder::StreamResponder(ProcessorEmulator& emulator)
    : m_emulator(emulator)
{
}

void StreamResponder::SetReplyPieces(std::size_t pieceBytes, std::int64_t pauseMs)
{
    std::lock_guard lock(m_mutex);
    m_pieceBytes = pieceBytes;
    // A negative pause is stored as 0, which means no pause.
    m_pauseMs = std::max<std::int64_t>(pauseMs, 0);
}

void StreamResponder::SetDropMidReply(int count)
{
    std::lock_guard lock(m_mutex);
    // A negative count is never used up, so every later reply is cut; a positive count drops by
    // one with each reply in Reply.
    m_dropMidReply = count;
}

void StreamResponder::SetFrameListener(std::function<void(const ParsedFrame&)> listener)
{
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

std::vector<ParsedFrame> StreamResponder::ReceivedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

void StreamResponder::Connected()
{
    m_connections.fetch_add(1);
    // A fresh reader drops any half-hunted frame left over from the previous connection.
    m_reader.Reset();
}

bool StreamResponder::Take(std::span<const BYTE> bytes, const Writer& write)
{
    for (const BYTE byte : bytes) {
        if (m_stop.IsSet()) {
            return false;
        }
        // Feeding a single byte lets the reply go out as soon as a frame's last byte arrives,
        // before later bytes of the same read are parsed.
        for (const ParsedFrame& frame : m_reader.Feed(std::span<const BYTE>(&byte, 1))) {
            std::function<void(const ParsedFrame&)> listener;
            {
                std::lock_guard lock(m_mutex);
                // Keeps at most kReceivedLimit frames by dropping the oldest first.
                if (m_received.size() == ProcessorEmulator::kReceivedLimit) {
                    m_received.erase(m_received.begin());
                }
                m_received.push_back(frame);
                // The listener is copied and called outside the lock, so it may call back into the
                // responder (e.g. ReceivedFrames) without locking the non-recursive mutex twice.
                listener = m_listener;
            }
            if (listener) {
                listener(frame);
            }
            m_emulator.FeedHostBytes(frame.raw);
            const std::vector<BYTE> reply = m_emulator.TakeReplyBytes();
            // An empty reply means the emulator stayed silent, and nothing is written.
            if (!reply.empty() && !Reply(reply, write)) {
                return false;
            }
        }
    }
    return !m_stop.IsSet();
}

bool StreamResponder::Reply(std::span<const BYTE> reply, const Writer& write)
{
    std::size_t pieceBytes = 0;
    std::int64_t pauseMs = 0;
    bool drop = false;
    {
        std::lock_guard lock(m_mutex);
        pieceBytes = m_pieceBytes;
        pauseMs = m_pauseMs;
        if (m_dropMidReply != 0) {
            drop = true;
            if (m_dropMidReply > 0) {
                --m_dropMidReply;
            }
        }
    }
    if (drop) {
        // A cut reply keeps its first half, rounded down: 25 bytes become 12.
        reply = reply.first(reply.size() / 2);
    }
    if (pieceBytes == 0) {
        pieceBytes = reply.size();
    }
    while (!reply.empty()) {
        const std::size_t n = std::min(pieceBytes, reply.size());
        if (!write(reply.first(n))) {
            return false;
        }
        {
            std::lock_guard lock(m_mutex);
            m_bytes += n;
        }
        reply = reply.subspan(n);
        // A pause comes only between pieces, never after the last one; when Wait reports the stop
        // event, the rest of the reply is abandoned.
        if (!reply.empty() && pauseMs > 0 && m_stop.Wait(pauseMs)) {
            return false;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        // A cut reply still counts, since its first half went out whole.
        ++m_replies;
    }
    m_written.notify_all();
    // False after a cut tells Take to close the connection behind the half.
    return !drop;
}

std::size_t StreamResponder::BytesWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

int StreamResponder::RepliesWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_replies;
}

bool StreamResponder::WaitForReplies(int n, int realTimeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // The predicate returns at once if n replies are already counted and guards against spurious
    // wakeups.
    return m_written.wait_for(lock, std::chrono::milliseconds(realTimeoutMs), [&] { return m_replies >= n; });
}

bool WriteAllToFd(int fd, std::span<const BYTE> bytes, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!bytes.empty()) {
        // send never raises SIGPIPE on a socket; other descriptors take write.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // ENOTSOCK means fd is not a socket (a pseudo-terminal, say), so plain write is used
        // instead.
        if (n < 0 && errno == ENOTSOCK) {
            n = ::write(fd, bytes.data(), bytes.size());
        }
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Only EAGAIN (no room) and a zero-byte result fall through to wait for room; any other
        // error fails the write.
        if (n < 0 && errno != EAGAIN) {
            return false;
        }
        // Time left is measured against one deadline for the whole write, so the waits together
        // stay within timeoutMs.
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        pollfd p { fd, POLLOUT, 0 };
        // A poll time-out (0) or error (-1) ends the write as failed.
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) {
            return false;
        }
    }
    return true;
}
