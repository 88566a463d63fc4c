#pragma once
// CSendData: one outgoing frame with the state the sender and the reply
// dispatcher keep for it. Created by the frame builders, owned by whoever holds
// its unique_ptr (the builder's caller, then the command queue).

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Types.h"
#include "protocol/LinkGlobals.h"

class CSendData
{
public:
    CSendData();
    CSendData(const CSendData&) = delete;
    CSendData& operator=(const CSendData&) = delete;

    // Takes the frame; the length becomes the buffer's size.
    void SetBuffer(std::vector<BYTE> frame);
    // The frame's first GetLength() bytes; empty before SetBuffer.
    std::span<const BYTE> GetBuffer() const;
    // Frame length in bytes, clamped to 0..buffer size.
    void SetLength(int length);
    int GetLength() const { return m_nLength; }

    void SetTries(int tries) { m_nTries = tries; }
    int GetTries() const { return m_nTries; }
    void SetUnsent(int unsent) { m_bUnsent = unsent; }
    void SetCountsProgress(int counts) { m_bCountsProgress = counts; }
    int GetCountsProgress() const { return m_bCountsProgress; }
    void SetSequence(int sequence) { m_nSequence = sequence; }
    int GetSequence() const { return m_nSequence; }
    void SetLastOfReadBatch(int last) { m_bLastOfReadBatch = last; }
    void SetLastOfWriteBatch(int last) { m_bLastOfWriteBatch = last; }
    void SetNoReplyPop(int pop) { m_bNoReplyPop = pop; }
    int IsNoReplyPop() const { return m_bNoReplyPop; }
    void SetSlowResend(int slow) { m_bSlowResend = slow; }
    int IsSlowResend() const { return m_bSlowResend; }
    void SetCommandCode(int code) { m_nCommandCode = code; }
    int GetCommandCode() const { return m_nCommandCode; }
    void SetEndsResend(int ends) { m_bEndsResend = ends; }
    int GetEndsResend() const { return m_bEndsResend; }
    int GetChunkOffset() const { return m_nChunkOffset; }
    // A number no other record of the process carries (a queue's watcher
    // tells a new head from an old one by it, not by its address).
    std::uint64_t GetSerial() const { return m_nSerial; }

    // USB (g_nLinkType == LINK_USB): whether frame bytes remain to be handed to
    // output reports. Other links: the unsent flag.
    int HasMoreToSend() const;
    // USB: the last-of-read-batch mark, but only once the whole frame has gone
    // out (chunk offset == length); else 0. Other links: the mark.
    int IsLastOfReadBatch() const;
    // USB: the last-of-write-batch mark once the chunk offset is at or past the
    // length; else 0. Other links: the mark.
    int IsLastOfWriteBatch() const;

    // Fills report with the next frame bytes: zeroes all 313 bytes, copies up to
    // 312 bytes from the chunk offset into bytes 1.. and advances the offset.
    // False, with the report untouched, when the whole frame has been handed out.
    bool NextUsbChunk(HidReport& report);
    // The same into the process's output report g_abOutReport.
    bool NextUsbChunk() { return NextUsbChunk(g_abOutReport); }
    // Chunk offset := 0, so the whole frame goes out again.
    void ResetChunk() { m_nChunkOffset = 0; }

private:
    std::vector<BYTE> m_frame;
    std::uint64_t m_nSerial = 0;
    int m_nLength = 0;
    int m_nTries = 0;
    int m_bUnsent = 1;
    int m_bCountsProgress = 0;
    int m_nSequence = 0;
    int m_bLastOfReadBatch = 0;
    int m_bLastOfWriteBatch = 0;
    int m_nChunkOffset = 0;
    int m_bNoReplyPop = 0;
    int m_bSlowResend = 0;
    int m_nCommandCode = 0;
    int m_bEndsResend = 0;
};
