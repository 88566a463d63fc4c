#pragma once
// Reply frames as the processor sends them. Host frames fit one output report
// (MakeFrame); a reply may be longer and continue in the next input report.

#include <span>
#include <vector>

#include "protocol/DeviceFrame.h"

// The largest payload a reply frame's 16-bit length field can declare.
constexpr std::size_t kMaxReplyPayload = 0xFFFF;

// A complete frame of header and payload (sync, header, length, payload,
// checksum, trailer). Empty when the payload exceeds kMaxReplyPayload.
std::vector<BYTE> MakeReplyFrame(const FrameHeader& header, std::span<const BYTE> payload);
