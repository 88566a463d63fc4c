/*
 * Builds a whole reply frame by writing each header field at its wire offset, then the payload,
 * checksum and trailer.
 */
#include "tests/support/ReplyFrame.h"

#include "tests/support/WireFrame.h"

#include <algorithm>
#include <iterator>

std::vector<BYTE> MakeReplyFrame(const FrameHeader& header, std::span<const BYTE> payload)
{
    if (payload.size() > kMaxReplyPayload)
        return {};
    std::vector<BYTE> out(wire::kOverhead + payload.size(), 0);
    std::copy(std::begin(wire::kSync), std::end(wire::kSync), out.begin());
    out[wire::kClassAt] = header.cls;
    out[wire::kDeviceIdAt] = header.deviceId;
    out[wire::kSourceAt] = header.source;
    out[wire::kBlockAt] = header.block;
    out[wire::kChannelAt] = header.channel;
    out[wire::kItemAt] = header.item;
    out[wire::kLinkFlagAt] = header.linkFlag;
    // The length goes low byte first: a 300-byte payload writes 0x2C, then 0x01.
    out[wire::kLengthAt] = static_cast<BYTE>(payload.size() & 0xFF);
    out[wire::kLengthAt + 1] = static_cast<BYTE>(payload.size() >> 8);
    std::copy(payload.begin(), payload.end(), out.begin() + wire::kPayloadAt);
    // Checksum sees the whole buffer while its last two bytes are still zero; the trailer is
    // written after it.
    out[out.size() - 2] = wire::Checksum(out);
    out[out.size() - 1] = wire::kTrailer;
    return out;
}
