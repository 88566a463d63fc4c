/*
 * Keeps one outgoing frame and hands it to the USB link in report-sized slices. SetBuffer stores
 * the bytes and rewinds the chunk offset, and NextUsbChunk copies up to 312 bytes at a time. On
 * USB, the more-to-send and batch questions read that offset; on other links they answer plain
 * flags.
 */
#include "protocol/SendData.h"

#include <algorithm>
#include <atomic>

CSendData::CSendData()
{
    // The counter is shared by every record and starts at 1, so no record gets 0; fetch_add keeps
    // serials unique even when records are built on several threads.
    static std::atomic<std::uint64_t> next { 1 };
    m_nSerial = next.fetch_add(1);
}

void CSendData::SetBuffer(std::vector<BYTE> frame)
{
    m_frame = std::move(frame);
    m_nLength = static_cast<int>(m_frame.size());
    m_nChunkOffset = 0;
}

std::span<const BYTE> CSendData::GetBuffer() const
{
    // Only the first m_nLength bytes are given, so SetLength can shorten the frame without
    // touching the stored bytes.
    return std::span<const BYTE>(m_frame).first(static_cast<std::size_t>(m_nLength));
}

void CSendData::SetLength(int length)
{
    m_nLength = std::clamp(length, 0, static_cast<int>(m_frame.size()));
}

int CSendData::HasMoreToSend() const
{
    if (g_nLinkType.load() == LINK_USB)
        return m_nChunkOffset < m_nLength ? 1 : 0;
    return m_bUnsent;
}

int CSendData::IsLastOfReadBatch() const
{
    if (g_nLinkType.load() == LINK_USB)
        return m_nChunkOffset == m_nLength ? m_bLastOfReadBatch : 0;
    return m_bLastOfReadBatch;
}

int CSendData::IsLastOfWriteBatch() const
{
    // If SetLength shrinks the frame below the chunk offset, this test still answers the mark
    // while the read-batch test above answers 0.
    if (g_nLinkType.load() == LINK_USB)
        return m_nChunkOffset >= m_nLength ? m_bLastOfWriteBatch : 0;
    return m_bLastOfWriteBatch;
}

bool CSendData::NextUsbChunk(HidReport& report)
{
    if (m_nChunkOffset >= m_nLength)
        return false;
    report.fill(0);
    // A 400-byte frame goes out as two reports: 312 bytes, then 88 bytes followed by zeros.
    const int count = std::min(m_nLength - m_nChunkOffset, static_cast<int>(HID_REPORT_SIZE - 1));
    std::copy_n(m_frame.begin() + m_nChunkOffset, count, report.begin() + 1);
    m_nChunkOffset += count;
    return true;
}
