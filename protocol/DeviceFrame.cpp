/*
 * Assembles device frames. MakeFrame lays out the header, length and payload, then FinishFrame
 * adds the sync bytes, checksum and trailer.
 */
#include "protocol/DeviceFrame.h"

#include <algorithm>

BYTE FrameChecksum(std::span<const BYTE> frame)
{
    if (frame.size() < frame::kOverhead)
        return 0;
    BYTE sum = 0;
    // The test i + 2 < size stops before the checksum and trailer bytes, so a 24-byte frame XORs
    // bytes 4 through 21.
    for (std::size_t i = frame::kClass; i + 2 < frame.size(); ++i)
        sum ^= frame[i];
    return sum;
}

bool FinishFrame(std::span<BYTE> frame)
{
    const std::size_t size = frame.size();
    if (size < frame::kOverhead || size > frame::kMaxSize)
        return false;
    // The length is little-endian. A payload of 8 bytes is stored as 08 00 and must match a buffer
    // of 24 bytes.
    const std::size_t declared = frame[frame::kLength] | (frame[frame::kLength + 1] << 8);
    if (declared + frame::kOverhead != size)
        return false;
    std::copy(std::begin(FRAME_SYNC), std::end(FRAME_SYNC), frame.begin());
    // The sync bytes and trailer lie outside the checksum range, so the order in which they are
    // written does not change the sum.
    frame[size - 2] = FrameChecksum(frame);
    frame[size - 1] = FRAME_END;
    return true;
}

std::vector<BYTE> MakeFrame(const FrameHeader& header, std::span<const BYTE> payload)
{
    if (payload.size() > frame::kMaxPayload)
        return {};
    std::vector<BYTE> out(frame::kOverhead + payload.size(), 0);
    out[frame::kClass] = header.cls;
    out[frame::kDeviceId] = header.deviceId;
    out[frame::kSource] = header.source;
    out[frame::kBlock] = header.block;
    out[frame::kChannel] = header.channel;
    out[frame::kItem] = header.item;
    out[frame::kLinkFlag] = header.linkFlag;
    out[frame::kZero] = 0;
    out[frame::kLength] = static_cast<BYTE>(payload.size() & 0xFF);
    out[frame::kLength + 1] = static_cast<BYTE>(payload.size() >> 8);
    std::copy(payload.begin(), payload.end(), out.begin() + frame::kPayload);
    // Its result can be dropped: with at most 296 payload bytes the size is 16 to 312, and the
    // length field was just written to match.
    FinishFrame(out);
    return out;
}
