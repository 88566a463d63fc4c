#pragma once
// The device frame, the same in both directions:
//   A2 A2 A2 A3 | class | device id | source | block | channel | item | link | 0 | length (u16 LE) | payload |
//   checksum (XOR of the class byte through the last payload byte) | AA
// Protocol numbers and the frame assembly shared by the builders.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/core/Types.h"

// Sync bytes that open every frame.
constexpr BYTE FRAME_SYNC[4] = { 0xA2, 0xA2, 0xA2, 0xA3 };
constexpr BYTE FRAME_END = 0xAA;

// Classes (byte 4): host commands and the processor's reply classes.
constexpr int CMD_WRITE = 0xB3;
constexpr int CMD_READ = 0xB4;
constexpr int REPLY_ACK = 100;
constexpr int REPLY_RETRY = 101;
constexpr int REPLY_DATA = 102;

// Blocks (byte 7). BLOCK_POLL only selects the status poll in BuildParamFrame.
constexpr int BLOCK_MIC = 1;
constexpr int BLOCK_MUSIC = 2;
constexpr int BLOCK_OUTPUT = 3;
constexpr int BLOCK_SYSTEM = 4;
constexpr int BLOCK_POLL = 7;
constexpr int BLOCK_EFFECT = 10;

// Channel bytes of the two inputs.
constexpr int CHANNEL_MIC = 0;
constexpr int CHANNEL_MUSIC = 2;

// Item of a read request whose reply goes to the store named by the source.
constexpr int ITEM_TO_STORE = 0xAB;

// Sources (byte 6): 0 the live image, 1..20 preset stores, 21..40 effect library entries.
constexpr int SOURCE_LIVE = 0;
constexpr int SOURCE_FIRST_STORE = 1;
constexpr int SOURCE_LAST_STORE = 20;
constexpr int SOURCE_FIRST_EFFECT = 21;
constexpr int SOURCE_LAST_EFFECT = 40;

// System items (byte 8 of a block-4 frame).
constexpr int SYS_STATUS = 3;
constexpr int SYS_DEVICE_ID = 21;
constexpr int SYS_SETUP = 64;
constexpr int SYS_PRESET_NAME = 134;
constexpr int SYS_IDENTITY = 136;
constexpr int SYS_FACTORY_RESET = 137;
constexpr int SYS_GENERAL = 144;
constexpr int SYS_OUTPUT_ROLES = 145;
constexpr int SYS_AUX_LEVELS = 146;

// Firmware-update items of block 4.
constexpr int UPG_MVA_START = 0xB0;
constexpr int UPG_MVA_INFO = 0xB1;
constexpr int UPG_MVA_DATA = 0xB2;
constexpr int UPG_MVA_END = 0xB3;
constexpr int UPG_CONTR_START = 0xE0;
constexpr int UPG_CONTR_INFO = 0xE1;
constexpr int UPG_CONTR_DATA = 0xE2;
constexpr int UPG_CONTR_END = 0xE3;
constexpr int UPG_ENTER_LOADER = 0xFF;

// Frame byte positions.
namespace frame
{
constexpr std::size_t kClass = 4;
constexpr std::size_t kDeviceId = 5;
constexpr std::size_t kSource = 6;
constexpr std::size_t kBlock = 7;
constexpr std::size_t kChannel = 8;
constexpr std::size_t kItem = 9;
constexpr std::size_t kLinkFlag = 10;
constexpr std::size_t kZero = 11;
constexpr std::size_t kLength = 12;
constexpr std::size_t kPayload = 14;
constexpr std::size_t kHeaderSize = 14;
constexpr std::size_t kOverhead = 16; // header, checksum and trailer
constexpr std::size_t kMaxSize = 312; // one HID report's frame bytes
constexpr std::size_t kMaxPayload = kMaxSize - kOverhead; // 296
} // namespace frame

// Bytes 4..11 of a frame (byte 11 is always 0).
struct FrameHeader {
    BYTE cls = 0;
    BYTE deviceId = 0;
    BYTE source = 0;
    BYTE block = 0;
    BYTE channel = 0;
    BYTE item = 0;
    BYTE linkFlag = 0;
};

// XOR of bytes 4 through size - 3 of a frame; 0 for a buffer shorter than 16 bytes.
BYTE FrameChecksum(std::span<const BYTE> frame);

// Completes a frame whose bytes 4..13 + n already hold header, length and payload:
// writes the sync bytes, the checksum into byte size - 2 and the trailer into
// byte size - 1. False, with nothing written, when the buffer is shorter than 16
// or longer than 312 bytes or its length field does not match its size.
bool FinishFrame(std::span<BYTE> frame);

// A complete frame of header and payload in a new buffer of 16 + n bytes.
// Empty when the payload exceeds 296 bytes (the frame would not fit one report).
std::vector<BYTE> MakeFrame(const FrameHeader& header, std::span<const BYTE> payload);
