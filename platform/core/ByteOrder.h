#pragma once
// Bounds-checked little-endian access to byte buffers.
// Reads return std::nullopt and writes return false when the value would not
// lie wholly inside the buffer; nothing is read or written then.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace bytes
{

inline std::optional<std::uint16_t> ReadU16(std::span<const std::uint8_t> buf, std::size_t off)
{
    if (off > buf.size() || buf.size() - off < 2)
        return std::nullopt;
    return static_cast<std::uint16_t>(buf[off] | (buf[off + 1] << 8));
}

inline std::optional<std::int16_t> ReadI16(std::span<const std::uint8_t> buf, std::size_t off)
{
    auto v = ReadU16(buf, off);
    if (!v)
        return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

inline bool WriteU16(std::span<std::uint8_t> buf, std::size_t off, std::uint16_t v)
{
    if (off > buf.size() || buf.size() - off < 2)
        return false;
    buf[off] = static_cast<std::uint8_t>(v & 0xFF);
    buf[off + 1] = static_cast<std::uint8_t>(v >> 8);
    return true;
}

inline bool WriteI16(std::span<std::uint8_t> buf, std::size_t off, std::int16_t v)
{
    return WriteU16(buf, off, static_cast<std::uint16_t>(v));
}

// Unchecked forms for fixed layouts whose offsets are compile-time constants
// inside fixed-size arrays; callers guarantee off + 2 <= size.
inline std::uint16_t GetU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int16_t GetI16(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(GetU16(p));
}
inline void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutI16(std::uint8_t* p, std::int16_t v)
{
    PutU16(p, static_cast<std::uint16_t>(v));
}

} // namespace bytes
