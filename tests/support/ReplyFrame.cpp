#include "tests/support/ReplyFrame.h"

#include <algorithm>
#include <iterator>

std::vector<BYTE> MakeReplyFrame(const FrameHeader& header, std::span<const BYTE> payload)
{
    if (payload.size() > kMaxReplyPayload)
        return {};
    std::vector<BYTE> out(frame::kOverhead + payload.size(), 0);
    std::copy(std::begin(FRAME_SYNC), std::end(FRAME_SYNC), out.begin());
    out[frame::kClass] = header.cls;
    out[frame::kDeviceId] = header.deviceId;
    out[frame::kSource] = header.source;
    out[frame::kBlock] = header.block;
    out[frame::kChannel] = header.channel;
    out[frame::kItem] = header.item;
    out[frame::kLinkFlag] = header.linkFlag;
    out[frame::kLength] = static_cast<BYTE>(payload.size() & 0xFF);
    out[frame::kLength + 1] = static_cast<BYTE>(payload.size() >> 8);
    std::copy(payload.begin(), payload.end(), out.begin() + frame::kPayload);
    out[out.size() - 2] = FrameChecksum(out);
    out[out.size() - 1] = FRAME_END;
    return out;
}
