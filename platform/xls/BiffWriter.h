#pragma once
// Appends BIFF8 records (type, length, payload) to a workbook stream in memory.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace xls
{

// Largest payload of one BIFF8 record; longer data goes on in CONTINUE records.
inline constexpr std::size_t kMaxRecordPayload = 8224;

// A record's payload under construction, little-endian.
class RecordPayload
{
public:
    RecordPayload& U8(std::uint8_t v);
    RecordPayload& U16(std::uint16_t v);
    RecordPayload& U32(std::uint32_t v);
    RecordPayload& Bytes(std::span<const BYTE> data);
    // A string with an 8-bit length, stored as UTF-16 (names of fonts and sheets).
    RecordPayload& ShortUnicode(const std::u16string& s);

    std::size_t Size() const { return m_bytes.size(); }
    std::span<const BYTE> Data() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

class BiffWriter
{
public:
    // Appends one record; the payload must not exceed kMaxRecordPayload.
    void Record(std::uint16_t type, const RecordPayload& payload);
    // Overwrites four bytes already written at offset (a position filled in later).
    void PatchU32(std::size_t offset, std::uint32_t v);
    // Appends zero bytes until the stream is at least size bytes long.
    void PadTo(std::size_t size);

    std::size_t Size() const { return m_stream.size(); }
    const std::vector<BYTE>& Stream() const { return m_stream; }

private:
    std::vector<BYTE> m_stream;
};

} // namespace xls
