/*
 * Cuts a byte stream into frames. Feed appends to a buffer that persists between calls, hunts for
 * the sync, reads the payload length from the header and splits off each complete frame, parsing
 * its header, payload, checksum and trailer. Bytes before a sync, and syncs whose declared length
 * is too large, are counted as skipped. An incomplete frame stays buffered for the next Feed.
 * ReadFrames runs one fresh reader over a whole buffer.
 */
#include "tests/support/FrameReader.h"

#include "tests/support/WireFrame.h"

#include <algorithm>
#include <iterator>

namespace
{

constexpr std::size_t kSyncSize = std::size(wire::kSync);

// Index of the first full sync in buf, or buf.size() when there is none.
std::size_t FindSync(const std::vector<BYTE>& buf)
{
    auto it = std::search(buf.begin(), buf.end(), std::begin(wire::kSync), std::end(wire::kSync));
    return static_cast<std::size_t>(it - buf.begin());
}

} // namespace

std::vector<ParsedFrame> FrameReader::Feed(std::span<const BYTE> bytes)
{
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
    std::vector<ParsedFrame> frames;
    for (;;) {
        const std::size_t start = FindSync(m_buffer);
        if (start == m_buffer.size()) {
            // Keep a tail that may be the start of a sync split over two feeds.
            const std::size_t keep = std::min(m_buffer.size(), kSyncSize - 1);
            m_skipped += m_buffer.size() - keep;
            m_buffer.erase(m_buffer.begin(), m_buffer.end() - static_cast<std::ptrdiff_t>(keep));
            return frames;
        }
        m_skipped += start;
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(start));
        if (m_buffer.size() < wire::kHeaderBytes)
            return frames;
        // The length is little-endian: low byte at kLengthAt, high byte after it.
        const std::size_t length = m_buffer[wire::kLengthAt] | (m_buffer[wire::kLengthAt + 1] << 8);
        // Only the sync bytes are dropped, so the hunt resumes right behind them and a real frame
        // starting inside the rejected one is still found.
        if (length > m_maxPayload) {
            m_skipped += kSyncSize;
            m_buffer.erase(m_buffer.begin(), m_buffer.begin() + kSyncSize);
            continue;
        }
        const std::size_t total = wire::kOverhead + length;
        if (m_buffer.size() < total)
            return frames;

        ParsedFrame f;
        f.raw.assign(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(total));
        f.header = FrameHeader { f.raw[wire::kClassAt], f.raw[wire::kDeviceIdAt], f.raw[wire::kSourceAt],
            f.raw[wire::kBlockAt], f.raw[wire::kChannelAt], f.raw[wire::kItemAt], f.raw[wire::kLinkFlagAt] };
        f.zero = f.raw[wire::kZeroAt];
        // The payload ends before the last two bytes, which are the checksum and the trailer.
        f.payload.assign(f.raw.begin() + wire::kPayloadAt, f.raw.end() - 2);
        f.checksumOk = wire::Checksum(f.raw) == f.raw[total - 2];
        f.trailerOk = f.raw[total - 1] == wire::kTrailer;
        frames.push_back(std::move(f));
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(total));
    }
}

std::vector<ParsedFrame> ReadFrames(std::span<const BYTE> bytes, std::size_t maxPayload)
{
    FrameReader reader(maxPayload);
    return reader.Feed(bytes);
}
