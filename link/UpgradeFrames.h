#pragma once
// The firmware file of an update and the frames that carry it.
//
// A file is main firmware when the text after the last '.' of its name is
// "MVA", controller firmware when it is "contr", in any letter case.
// Its bytes go out as upgrade frames (block 4, the item in byte 8), each a
// CSendData with the item as its command code and a sequence number from 1:
//   main:       0xB0 start (16 zero bytes), 0xB1 info (the file's first byte
//               four times), 0xB2 data (296 bytes a frame), 0xB3 end (checksum)
//   controller: 0xE0 start, 0xE1 info (16 zero bytes each), 0xE2 data, 0xE3 end
// The last data block is filled up with 0xFF. The first request for frames
// after a load builds nothing (an idle pass); the first main build queues
// start, info and the first data block, every later build one data block, and
// the build of the last data block the end frame too.
//
// Threads: Load on the user-interface thread before the worker runs the
// update; the builders on the worker during the update (nothing else touches
// the queue then).

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Types.h"
#include "protocol/SendData.h"

class CKTVCommand;

enum class FirmwareKind { None, Main, Controller };

namespace upgrade
{
// The largest firmware file an update reads.
constexpr std::size_t kMaxFileBytes = 8u * 1024u * 1024u;
// File bytes in one data frame.
constexpr std::size_t kBlockBytes = 296;
// Payload of the start frames and of the controller's info frame.
constexpr std::size_t kStartBytes = 16;
// The info frame of main firmware repeats the file's first byte this often.
constexpr std::size_t kInfoBytes = 4;
// The end frames' checksum starts from this value.
constexpr BYTE kChecksumSeed = 0x12;
// Bytes at the file's start the checksum leaves out.
constexpr std::size_t kChecksumSkip = 4;
// Bytes of the loader-entry record's payload.
constexpr std::size_t kLoaderPayload = 296;
} // namespace upgrade

// The kind by the text after the last '.' of the file name (the folder part
// of the path does not count), "mva" or "contr" in any letter case.
FirmwareKind FirmwareKindOf(std::string_view path);
// 0x12 XOR every byte from index 4 to the end.
BYTE FirmwareChecksum(std::span<const BYTE> file);
// Range of the update's progress bars: file size / 296 + 6.
int UpgradeBlockCount(std::size_t fileSize);
// One upgrade frame of item with its payload (at most 296 bytes), numbered.
std::unique_ptr<CSendData> MakeUpgradeRecord(int item, std::span<const BYTE> payload, int sequence);
// The loader-entry record: command code 0xFF, 296 zero payload bytes. Not
// sent as a frame: the writer sends the loader-entry burst for it.
std::unique_ptr<CSendData> MakeLoaderEntryRecord();

class CUpgradeFrames
{
public:
    // Main: 0 start due, 1 info due, 2 data, 3 end due, 4 finished.
    // Controller: 0 start due, 1 data, 2 end due, 4 finished.
    static constexpr int kFinished = 4;

    // Takes a file's bytes as the kind's firmware: resets every step, the
    // other kind's bytes go, the first build becomes an idle pass, and the
    // checksum is computed from these bytes whatever the kind.
    void Load(FirmwareKind kind, std::vector<BYTE> file);
    // Forgets the file (no kind, nothing to build).
    void Clear();

    FirmwareKind Kind() const { return m_kind; }
    BYTE Checksum() const { return m_byChecksum; }
    int MainStep() const { return m_nMainStep; }
    int ControllerStep() const { return m_nControllerStep; }
    std::size_t BytesLeft() const;

    // Queues the next frames on the engine (see the header comment).
    void BuildNext(CKTVCommand& engine);
    void BuildMain(CKTVCommand& engine);
    void BuildController(CKTVCommand& engine);
    // Queues the loader-entry record (nothing in the update calls it).
    static void BuildLoaderEntry(CKTVCommand& engine);

    // Intel HEX reading (nothing in the update calls it). One record
    // ":LLAAAATT<data>CC": a data record (type 0) appends its data to the main
    // firmware bytes; the data record at address 80 00 that follows an
    // extended linear address record (type 4) with data 08 00 is kept as the
    // hex header. False, with nothing changed, for a record that is not
    // whole hexadecimal pairs or is shorter than its length says.
    bool ParseHexRecord(std::string_view record);
    // The kept hex header: address bytes, then up to 16 data bytes; empty
    // until one is kept.
    const std::vector<BYTE>& HexHeader() const { return m_hexHeader; }
    // Forgets the hex header and the extended address seen.
    void ClearHexRecord();

private:
    // Takes the next data block (filled with 0xFF behind the file's end);
    // true when it was the last.
    bool TakeBlock(std::vector<BYTE>& block);

    FirmwareKind m_kind = FirmwareKind::None;
    std::vector<BYTE> m_file;
    std::size_t m_offset = 0; // bytes already taken into data frames
    BYTE m_byChecksum = upgrade::kChecksumSeed;
    int m_nMainStep = 0;
    int m_nControllerStep = 0;
    bool m_bSkipBuild = false;
    int m_nHighAddress = -1; // data of the last extended linear address record
    std::vector<BYTE> m_hexHeader;
};
