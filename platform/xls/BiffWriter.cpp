/*
 * Builds BIFF8 records in memory. RecordPayload appends little-endian integers, raw bytes and
 * UTF-16 strings with an 8-bit length to its own byte vector. BiffWriter appends each finished
 * payload to the stream behind a four-byte header of type and length. PatchU32 later overwrites a
 * value already written, and PadTo extends the stream with zeros.
 */
#include "platform/xls/BiffWriter.h"

#include <stdexcept>

#include "platform/core/ByteOrder.h"

namespace xls
{

RecordPayload& RecordPayload::U8(std::uint8_t v)
{
    m_bytes.push_back(v);
    return *this;
}

RecordPayload& RecordPayload::U16(std::uint16_t v)
{
    // Low byte first: 0x1234 is stored as 0x34, 0x12.
    m_bytes.push_back(static_cast<BYTE>(v & 0xFF));
    m_bytes.push_back(static_cast<BYTE>(v >> 8));
    return *this;
}

RecordPayload& RecordPayload::U32(std::uint32_t v)
{
    // Low half first, so 0x12345678 becomes 78 56 34 12.
    U16(static_cast<std::uint16_t>(v & 0xFFFF));
    return U16(static_cast<std::uint16_t>(v >> 16));
}

RecordPayload& RecordPayload::Bytes(std::span<const BYTE> data)
{
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    return *this;
}

RecordPayload& RecordPayload::ShortUnicode(const std::u16string& s)
{
    // The character count must fit the single length byte, so 255 UTF-16 units is the limit.
    if (s.size() > 255)
        throw std::length_error("BIFF short string longer than 255 characters");
    U8(static_cast<std::uint8_t>(s.size()));
    U8(0x01); // UTF-16
    for (const char16_t c : s)
        U16(static_cast<std::uint16_t>(c));
    return *this;
}

void BiffWriter::Record(std::uint16_t type, const RecordPayload& payload)
{
    if (payload.Size() > kMaxRecordPayload)
        throw std::length_error("BIFF record payload too long");
    // Reserves the four header bytes before filling them. The length cast cannot truncate because
    // the payload was already checked against kMaxRecordPayload (8224).
    const std::size_t at = m_stream.size();
    m_stream.resize(at + 4);
    bytes::PutU16(&m_stream[at], type);
    bytes::PutU16(&m_stream[at + 2], static_cast<std::uint16_t>(payload.Size()));
    const auto data = payload.Data();
    m_stream.insert(m_stream.end(), data.begin(), data.end());
}

void BiffWriter::PatchU32(std::size_t offset, std::uint32_t v)
{
    if (!bytes::WriteU16(m_stream, offset, static_cast<std::uint16_t>(v & 0xFFFF))
        || !bytes::WriteU16(m_stream, offset + 2, static_cast<std::uint16_t>(v >> 16)))
        throw std::out_of_range("BIFF patch outside the stream");
}

void BiffWriter::PadTo(std::size_t size)
{
    // A stream already at or beyond size is left unchanged; nothing is ever truncated.
    if (m_stream.size() < size)
        m_stream.resize(size, 0);
}

} // namespace xls
