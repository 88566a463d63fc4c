#pragma once
// A small device-frame reader for the test side: the emulator reads host
// frames with it and tests read the emulator's replies with it. It is strict:
// a frame starts at the exact sync bytes A2 A2 A2 A3; bytes before them are
// skipped. Not thread-safe; one reader per byte stream.

#include <cstddef>
#include <span>
#include <vector>

#include "protocol/DeviceFrame.h"

struct ParsedFrame {
    FrameHeader header;
    BYTE zero = 0; // byte 11
    std::vector<BYTE> payload;
    std::vector<BYTE> raw; // the whole frame, sync to trailer
    bool checksumOk = false;
    bool trailerOk = false;

    bool Good() const { return checksumOk && trailerOk; }
    int Class() const { return header.cls; }
};

class FrameReader
{
public:
    // maxPayload: a declared payload length above it is taken as a false
    // start; the sync bytes are dropped and the hunt goes on behind them.
    explicit FrameReader(std::size_t maxPayload = frame::kMaxPayload)
        : m_maxPayload(maxPayload)
    {
    }

    // Appends bytes and answers the frames they complete, good or bad, in order.
    std::vector<ParsedFrame> Feed(std::span<const BYTE> bytes);
    // Drops everything collected so far.
    void Reset() { m_buffer.clear(); }
    // Bytes skipped while hunting for a sync, since construction.
    std::size_t SkippedBytes() const { return m_skipped; }
    // Bytes held towards an incomplete frame.
    std::size_t Pending() const { return m_buffer.size(); }

private:
    std::size_t m_maxPayload;
    std::vector<BYTE> m_buffer;
    std::size_t m_skipped = 0;
};

// Every frame in bytes, in order (a fresh reader; trailing partial bytes ignored).
std::vector<ParsedFrame> ReadFrames(std::span<const BYTE> bytes, std::size_t maxPayload = frame::kMaxPayload);
