#pragma once
// The test side's own reading of the frame layout: sync A2 A2 A2 A3, class,
// device id, source, block, channel, item, link flag, a zero byte, the payload
// length (16 bits, little-endian), the payload, the XOR of every byte from the
// class through the last payload byte, and the trailer AA. Kept apart from the
// link's frame code on purpose, so that a round trip through the emulator can
// catch a framing or checksum fault in the link.

#include <cstddef>
#include <cstdint>
#include <span>

namespace wire
{

inline constexpr std::uint8_t kSync[4] = { 0xA2, 0xA2, 0xA2, 0xA3 };
inline constexpr std::uint8_t kTrailer = 0xAA;
inline constexpr std::size_t kClassAt = 4;
inline constexpr std::size_t kDeviceIdAt = 5;
inline constexpr std::size_t kSourceAt = 6;
inline constexpr std::size_t kBlockAt = 7;
inline constexpr std::size_t kChannelAt = 8;
inline constexpr std::size_t kItemAt = 9;
inline constexpr std::size_t kLinkFlagAt = 10;
inline constexpr std::size_t kZeroAt = 11;
inline constexpr std::size_t kLengthAt = 12;
inline constexpr std::size_t kPayloadAt = 14;
inline constexpr std::size_t kHeaderBytes = kPayloadAt;
inline constexpr std::size_t kOverhead = kPayloadAt + 2; // checksum and trailer

// XOR of frame[4] .. frame[size - 3]; 0 for a frame too short to hold one.
inline std::uint8_t Checksum(std::span<const std::uint8_t> frame)
{
    std::uint8_t sum = 0;
    if (frame.size() < kOverhead)
        return sum;
    for (std::size_t i = kClassAt; i < frame.size() - 2; ++i)
        sum = static_cast<std::uint8_t>(sum ^ frame[i]);
    return sum;
}

} // namespace wire
