/*
 * Turns a firmware file into the queue of upgrade frames and reads Intel HEX records into the main
 * firmware bytes. Load resets the state and keeps the bytes and their checksum. Each BuildNext
 * then queues the frames of the next step on the engine, as a small state machine per kind, and
 * TakeBlock cuts the file into 296-byte blocks as it goes. Clear also sets the skip flag, so the
 * first build after a load queues nothing. ParseHexRecord shares the file buffer and keeps its own
 * extended-address and header state.
 */
#include "link/UpgradeFrames.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "link/KTVCommand.h"
#include "protocol/DeviceFrame.h"

namespace
{
// Byte 5 of every upgrade frame.
constexpr BYTE kUpgradeDeviceByte = 1;

// Any other character, such as 'G' or a space, gives nullopt.
std::optional<int> HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

// The hexadecimal pairs of text; nullopt when text is not whole pairs.
std::optional<std::vector<BYTE>> HexPairs(std::string_view text)
{
    // An odd length is rejected outright: "1A2" gives nullopt, and "1a2B" gives {0x1A, 0x2B}.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<BYTE> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto high = HexDigit(text[i]);
        const auto low = HexDigit(text[i + 1]);
        if (!high || !low)
            return std::nullopt;
        bytes.push_back(static_cast<BYTE>(*high * 16 + *low));
    }
    return bytes;
}

constexpr int kHexData = 0;
constexpr int kHexExtendedLinear = 4;
constexpr int kHeaderHighAddress = 0x0800;
constexpr int kHeaderAddress = 0x8000;
constexpr std::size_t kHeaderDataBytes = 16;
} // namespace

FirmwareKind FirmwareKindOf(std::string_view path)
{
    // Both separators count, so "C:\\fw\\a.mva" and "fw/a.mva" both name "a.mva".
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A name without a dot gives None. "a." gives an empty extension, which matches neither kind.
    if (dot == std::string_view::npos)
        return FirmwareKind::None;
    // Any letter case, as the file dialog offers both.
    const std::string_view extension = name.substr(dot + 1);
    const auto is = [extension](std::string_view kind) {
        // ranges::equal also compares the lengths, so "mvab" and "mv" give None.
        return std::ranges::equal(extension, kind, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    if (is("mva"))
        return FirmwareKind::Main;
    if (is("contr"))
        return FirmwareKind::Controller;
    return FirmwareKind::None;
}

BYTE FirmwareChecksum(std::span<const BYTE> file)
{
    // For the bytes {0,0,0,0,0x01,0x02} the result is 0x12^0x01^0x02 = 0x11. A file of 4 bytes or
    // fewer gives 0x12.
    BYTE sum = upgrade::kChecksumSeed;
    for (std::size_t i = upgrade::kChecksumSkip; i < file.size(); ++i)
        sum ^= file[i];
    return sum;
}

int UpgradeBlockCount(std::size_t fileSize)
{
    // Integer division: a 600-byte file gives 600/296 = 2, plus 6, so 8.
    return static_cast<int>(fileSize / upgrade::kBlockBytes) + 6;
}

std::unique_ptr<CSendData> MakeUpgradeRecord(int item, std::span<const BYTE> payload, int sequence)
{
    FrameHeader header;
    header.cls = CMD_WRITE;
    header.deviceId = kUpgradeDeviceByte;
    header.block = BLOCK_SYSTEM;
    // The item goes into the frame's channel byte and also becomes the record's command code.
    header.channel = static_cast<BYTE>(item);
    std::vector<BYTE> frame = MakeFrame(header, payload);
    // If MakeFrame returns an empty frame, no record is made and the caller gets nullptr.
    if (frame.empty())
        return nullptr;
    auto record = std::make_unique<CSendData>();
    record->SetBuffer(std::move(frame));
    record->SetCommandCode(item);
    record->SetSequence(sequence);
    return record;
}

std::unique_ptr<CSendData> MakeLoaderEntryRecord()
{
    const std::vector<BYTE> zeros(upgrade::kLoaderPayload, 0);
    return MakeUpgradeRecord(UPG_ENTER_LOADER, zeros, 1);
}

void CUpgradeFrames::Load(FirmwareKind kind, std::vector<BYTE> file)
{
    // Clear runs first, so the steps, the offset and the hex state are reset, and the first build
    // is an idle pass.
    Clear();
    // The checksum is taken before the kind is checked. A None load therefore keeps the checksum
    // but no bytes.
    m_byChecksum = FirmwareChecksum(file);
    if (kind == FirmwareKind::None)
        return;
    m_kind = kind;
    m_file = std::move(file);
}

void CUpgradeFrames::Clear()
{
    m_kind = FirmwareKind::None;
    m_file.clear();
    m_offset = 0;
    m_byChecksum = upgrade::kChecksumSeed;
    m_nMainStep = 0;
    m_nControllerStep = 0;
    m_bSkipBuild = true;
    ClearHexRecord();
}

std::size_t CUpgradeFrames::BytesLeft() const
{
    return m_file.size() - m_offset;
}

bool CUpgradeFrames::TakeBlock(std::vector<BYTE>& block)
{
    const std::size_t left = BytesLeft();
    const std::size_t n = std::min(left, upgrade::kBlockBytes);
    // The block is pre-filled with 0xFF and the remaining file bytes are copied over it. A
    // 600-byte file gives blocks of 296, 296, and then 8 bytes plus 288 × 0xFF.
    block.assign(upgrade::kBlockBytes, 0xFF);
    std::copy_n(m_file.begin() + static_cast<std::ptrdiff_t>(m_offset), n, block.begin());
    m_offset += n;
    // This is true when the block reached the file's end: with 592 bytes the second block is the
    // last. An empty file gives one all-0xFF block, and that block is the last.
    return left <= upgrade::kBlockBytes;
}

void CUpgradeFrames::BuildNext(CKTVCommand& engine)
{
    if (m_bSkipBuild) {
        m_bSkipBuild = false;
        return;
    }
    if (m_kind == FirmwareKind::Controller)
        BuildController(engine);
    else if (m_kind == FirmwareKind::Main)
        BuildMain(engine);
}

void CUpgradeFrames::BuildMain(CKTVCommand& engine)
{
    // Numbering continues after whatever is already queued. WriteUpgradeReports builds only when
    // the queue is empty, so it starts at 1.
    int sequence = engine.GetQueueSize() + 1;
    if (m_nMainStep == 0) {
        const std::vector<BYTE> zeros(upgrade::kStartBytes, 0);
        engine.QueuePacket(MakeUpgradeRecord(UPG_MVA_START, zeros, sequence++));
        m_nMainStep = 1;
    }
    // The steps fall through within one call. The first build queues start as 1, info as 2 and the
    // first data block as 3.
    if (m_nMainStep == 1) {
        const BYTE first = m_file.empty() ? 0 : m_file.front();
        const std::vector<BYTE> info(upgrade::kInfoBytes, first);
        engine.QueuePacket(MakeUpgradeRecord(UPG_MVA_INFO, info, sequence++));
        m_nMainStep = 2;
    }
    // The end frame reuses the last data block's sequence number. A file of at most 296 bytes
    // yields start 1, info 2, data 3 and end 3 in one build.
    int dataSequence = sequence;
    if (m_nMainStep == 2) {
        std::vector<BYTE> block;
        const bool last = TakeBlock(block);
        dataSequence = sequence++;
        engine.QueuePacket(MakeUpgradeRecord(UPG_MVA_DATA, block, dataSequence));
        if (last)
            m_nMainStep = 3;
    }
    if (m_nMainStep == 3) {
        const BYTE sum[1] = { m_byChecksum };
        engine.QueuePacket(MakeUpgradeRecord(UPG_MVA_END, sum, dataSequence));
        m_nMainStep = kFinished;
    }
}

void CUpgradeFrames::BuildController(CKTVCommand& engine)
{
    // Controller numbering starts at 1 on every build, whatever is already queued.
    int sequence = 1;
    if (m_nControllerStep == 0) {
        const std::vector<BYTE> zeros(upgrade::kStartBytes, 0);
        engine.QueuePacket(MakeUpgradeRecord(UPG_CONTR_START, zeros, sequence++));
        engine.QueuePacket(MakeUpgradeRecord(UPG_CONTR_INFO, zeros, sequence++));
        m_nControllerStep = 1;
    }
    int dataSequence = sequence;
    if (m_nControllerStep == 1) {
        std::vector<BYTE> block;
        const bool last = TakeBlock(block);
        dataSequence = sequence++;
        engine.QueuePacket(MakeUpgradeRecord(UPG_CONTR_DATA, block, dataSequence));
        if (last)
            m_nControllerStep = 2;
    }
    if (m_nControllerStep == 2) {
        const BYTE sum[1] = { m_byChecksum };
        engine.QueuePacket(MakeUpgradeRecord(UPG_CONTR_END, sum, dataSequence));
        m_nControllerStep = kFinished;
    }
}

void CUpgradeFrames::BuildLoaderEntry(CKTVCommand& engine)
{
    engine.QueuePacket(MakeLoaderEntryRecord());
}

bool CUpgradeFrames::ParseHexRecord(std::string_view record)
{
    if (record.empty())
        return false;
    // The first character, normally ':', is skipped without being checked.
    const auto bytes = HexPairs(record.substr(1));
    constexpr std::size_t kFixed = 4; // length, address high and low, type
    if (!bytes || bytes->size() < kFixed)
        return false;
    const std::size_t length = (*bytes)[0];
    // Bytes after the data, which hold the record checksum, only need to be valid hex pairs; they
    // are not compared.
    if (bytes->size() < kFixed + length)
        return false;
    const int address = ((*bytes)[1] << 8) | (*bytes)[2];
    const int type = (*bytes)[3];
    const std::span<const BYTE> data(bytes->data() + kFixed, length);
    if (type == kHexExtendedLinear) {
        // ":020000040800F2" has length 2 and data 08 00, which gives 0x0800. Any other length
        // stores −1, which can match no header.
        m_nHighAddress = length == 2 ? (data[0] << 8) | data[1] : -1;
        return true;
    }
    // Other record types, such as end-of-file, are accepted and leave the state unchanged.
    if (type != kHexData)
        return true;
    // For ":10800000" followed by 16 data bytes after 0x0800, the header becomes 08 00 80 00
    // followed by those 16 bytes.
    if (m_nHighAddress == kHeaderHighAddress && address == kHeaderAddress) {
        m_hexHeader = { static_cast<BYTE>(kHeaderHighAddress >> 8), static_cast<BYTE>(kHeaderHighAddress & 0xFF),
            (*bytes)[1], (*bytes)[2] };
        m_hexHeader.insert(m_hexHeader.end(), data.begin(), data.begin() + std::min(length, kHeaderDataBytes));
    }
    // Every data record is appended, the header record included, whatever m_kind is.
    m_file.insert(m_file.end(), data.begin(), data.end());
    return true;
}

void CUpgradeFrames::ClearHexRecord()
{
    // −1 stands for no extended address seen, so no data record can match the header address.
    m_nHighAddress = -1;
    m_hexHeader.clear();
}
