// The firmware file's kinds, checksum and frames: what each build queues, in
// order, with lengths, numbers, filler and end checksum; the loader-entry
// record; Intel HEX records.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "link/KTVCommand.h"
#include "link/UpgradeFrames.h"
#include "protocol/DeviceFrame.h"
#include "tests/link/LinkFixture.h"

namespace
{

// One taken frame: its command code, the length the record reports, its sequence number, and the
// bytes from frame::kPayload up to the last two.
struct Sent {
    int item;
    int length;
    int sequence;
    std::vector<BYTE> payload;
};

// Byte i is 0x5A + 7 * i, wrapping at 256, so a shifted or repeated block shows in the comparison.
// Byte 0 is 0x5A and byte 1 is 0x61.
std::vector<BYTE> FileOf(std::size_t size)
{
    std::vector<BYTE> file(size);
    for (std::size_t i = 0; i < size; ++i)
        file[i] = static_cast<BYTE>(0x5A + 7 * i);
    return file;
}

// Builds and takes every frame until the sequence is finished (or a build
// queues nothing), as the writer does with an empty queue; per build call.
std::vector<std::vector<Sent>> BuildAll(CUpgradeFrames& frames, CKTVCommand& engine)
{
    std::vector<std::vector<Sent>> calls;
    // At most 100 build calls, so a sequence that never finishes ends the loop instead of hanging.
    for (int guard = 0; guard < 100; ++guard) {
        frames.BuildNext(engine);
        std::vector<Sent> call;
        // Every queued frame is taken and acknowledged at once, as if each reply arrived, so the
        // next build sees an empty queue.
        while (CSendData* head = engine.GetHead()) {
            const auto bytes = head->GetBuffer();
            call.push_back({ head->GetCommandCode(), head->GetLength(), head->GetSequence(),
                std::vector<BYTE>(bytes.begin() + frame::kPayload, bytes.end() - 2) });
            EXPECT_EQ(bytes[frame::kClass], CMD_WRITE);
            EXPECT_EQ(bytes[frame::kDeviceId], 1);
            EXPECT_EQ(bytes[frame::kBlock], BLOCK_SYSTEM);
            EXPECT_EQ(bytes[frame::kChannel], head->GetCommandCode());
            EXPECT_EQ(bytes[bytes.size() - 2], FrameChecksum(bytes));
            engine.OnAckPopHead();
        }
        // The first call may be empty, since a load builds nothing at first; an empty call after
        // that ends the sequence.
        if (call.empty() && !calls.empty())
            break;
        calls.push_back(std::move(call));
    }
    return calls;
}

struct FrameCase {
    const char* name;
    FirmwareKind kind;
    std::size_t size;
};

class UpgradeFramesTest : public LinkFixture, public ::testing::WithParamInterface<FrameCase>
{
protected:
    CKTVCommand engine;
};

TEST_P(UpgradeFramesTest, FileGoesOutInOrderFilledNumberedAndChecked)
{
    const FrameCase& c = GetParam();
    const bool main = c.kind == FirmwareKind::Main;
    const std::vector<BYTE> file = FileOf(c.size);
    CUpgradeFrames frames;
    frames.Load(c.kind, file);

    const auto calls = BuildAll(frames, engine);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_TRUE(calls[0].empty()) << "the first request after a load builds nothing";

    std::vector<Sent> sent;
    for (std::size_t i = 1; i < calls.size(); ++i)
        sent.insert(sent.end(), calls[i].begin(), calls[i].end());
    // Blocks of 296 bytes, rounded up: 297 bytes give (297 + 295) / 296 = 2.
    const std::size_t blocks = (c.size + 295) / 296;
    // Start, info and end are sent besides the data blocks.
    ASSERT_EQ(sent.size(), blocks + 3);

    // The items are consecutive codes from the kind's start: start, start + 1 for info, start + 2
    // for each data block and start + 3 for the end.
    const int start = main ? UPG_MVA_START : UPG_CONTR_START;
    std::vector<int> items { start, start + 1 };
    items.insert(items.end(), blocks, start + 2);
    items.push_back(start + 3);
    std::vector<int> got;
    for (const Sent& s : sent)
        got.push_back(s.item);
    EXPECT_EQ(got, items);

    // Start and info.
    EXPECT_EQ(sent[0].length, 32);
    EXPECT_EQ(sent[0].payload, std::vector<BYTE>(16, 0));
    if (main) {
        EXPECT_EQ(sent[1].length, 20);
        // The main info frame carries four copies of the file's first byte. The controller's info
        // is 32 bytes with a zero payload, like start.
        EXPECT_EQ(sent[1].payload, std::vector<BYTE>(4, file[0]));
    } else {
        EXPECT_EQ(sent[1].length, 32);
        EXPECT_EQ(sent[1].payload, std::vector<BYTE>(16, 0));
    }
    // Data: the whole file from its first byte, 0xFF behind its end.
    std::vector<BYTE> data;
    for (std::size_t b = 0; b < blocks; ++b) {
        EXPECT_EQ(sent[2 + b].length, 312);
        data.insert(data.end(), sent[2 + b].payload.begin(), sent[2 + b].payload.end());
    }
    std::vector<BYTE> expected = file;
    // The last block is padded with 0xFF: a 297-byte file becomes 592 bytes, the last 295 of them
    // 0xFF.
    expected.resize(blocks * 296, 0xFF);
    EXPECT_EQ(data, expected);
    // End: the checksum of bytes 4 onward, numbered as the data frame before it.
    const Sent& end = sent.back();
    EXPECT_EQ(end.length, 17);
    EXPECT_EQ(end.payload, std::vector<BYTE>(1, FirmwareChecksum(file)));
    EXPECT_EQ(end.sequence, sent[sent.size() - 2].sequence);

    // The first build: start, info, the first data block (and the end with
    // one block), numbered from 1; later builds one data block each.
    const std::size_t firstCount = blocks == 1 ? 4 : 3;
    ASSERT_EQ(calls[1].size(), firstCount);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(calls[1][i].sequence, static_cast<int>(i + 1));
    // Each later build numbers its frame from 1 again.
    for (std::size_t i = 2; i < calls.size(); ++i)
        EXPECT_EQ(calls[i][0].sequence, 1);
    // The kind's step reaches kFinished only after the end frame is acknowledged.
    EXPECT_EQ(main ? frames.MainStep() : frames.ControllerStep(), CUpgradeFrames::kFinished);
}

// Sizes 1, 296, 297, 592 and 1000 give one short block, exactly one, one past, exactly two, and
// several with a short last block, for each kind.
INSTANTIATE_TEST_SUITE_P(Files, UpgradeFramesTest,
    ::testing::Values(FrameCase { "Main1", FirmwareKind::Main, 1 }, FrameCase { "Main296", FirmwareKind::Main, 296 },
        FrameCase { "Main297", FirmwareKind::Main, 297 }, FrameCase { "Main592", FirmwareKind::Main, 592 },
        FrameCase { "Main1000", FirmwareKind::Main, 1000 }, FrameCase { "Controller1", FirmwareKind::Controller, 1 },
        FrameCase { "Controller296", FirmwareKind::Controller, 296 },
        FrameCase { "Controller297", FirmwareKind::Controller, 297 },
        FrameCase { "Controller592", FirmwareKind::Controller, 592 },
        FrameCase { "Controller1000", FirmwareKind::Controller, 1000 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpgradeFileTest, KindIsTheTextAfterTheLastPointOfTheNameInAnyCase)
{
    const struct {
        const char* path;
        FirmwareKind kind;
    } cases[] = {
        { "FIRMWARE.MVA", FirmwareKind::Main },
        { "/home/u/dsp.v2/FIRMWARE.MVA", FirmwareKind::Main },
        { "firmware.mva", FirmwareKind::Main },
        { "firmware.Mva", FirmwareKind::Main },
        { "a.b.contr", FirmwareKind::Controller },
        { "x.CONTR", FirmwareKind::Controller },
        { "x.contra", FirmwareKind::None },
        { "x.mv", FirmwareKind::None },
        { "/data.MVA/firmware", FirmwareKind::None },
        { "MVA", FirmwareKind::None },
        { "a.MVA.bin", FirmwareKind::None },
    };
    // Only the text after the last point counts, in any case. A point in a folder name or a
    // further extension gives None, as does a name without a point.
    for (const auto& c : cases)
        EXPECT_EQ(FirmwareKindOf(c.path), c.kind) << c.path;
}

TEST(UpgradeFileTest, ChecksumSkipsTheFirstFourBytesAndBlocksCountTheRange)
{
    // The checksum XORs the bytes from index 4 onward into 0x12. 1 ^ 2 ^ 3 is 0, leaving 0x12;
    // 0x40 gives 0x52; a file of four bytes or fewer gives 0x12.
    EXPECT_EQ(FirmwareChecksum(std::vector<BYTE> { 9, 9, 9, 9, 1, 2, 3 }), 0x12);
    EXPECT_EQ(FirmwareChecksum(std::vector<BYTE> { 9, 9, 9, 9, 0x40 }), 0x52);
    EXPECT_EQ(FirmwareChecksum(std::vector<BYTE> { 1, 2, 3, 4 }), 0x12);
    EXPECT_EQ(FirmwareChecksum(std::vector<BYTE> {}), 0x12);
    EXPECT_EQ(UpgradeBlockCount(1000), 9);
    EXPECT_EQ(UpgradeBlockCount(296), 7);
    EXPECT_EQ(UpgradeBlockCount(295), 6);
}

TEST(UpgradeFileTest, ControllerEndCarriesTheChecksumOfItsOwnFile)
{
    CKTVCommand engine;
    CUpgradeFrames frames;
    frames.Load(FirmwareKind::Main, { 0, 0, 0, 0, 0x77 });
    frames.Load(FirmwareKind::Controller, { 0, 0, 0, 0, 0x01 });
    // Loading the controller file after the main one makes Checksum that of the controller file:
    // 0x12 ^ 0x01 = 0x13, not 0x12 ^ 0x77.
    EXPECT_EQ(frames.Checksum(), 0x13);
    const auto calls = BuildAll(frames, engine);
    ASSERT_GE(calls.size(), 2u);
    // The five-byte controller file is one block, so its end frame comes in the first build.
    EXPECT_EQ(calls[1].back().item, UPG_CONTR_END);
    EXPECT_EQ(calls[1].back().payload, std::vector<BYTE>(1, 0x13));
}

TEST(UpgradeFileTest, LoaderEntryRecordIsCommandFFWithZeroPayload)
{
    CKTVCommand engine;
    CUpgradeFrames::BuildLoaderEntry(engine);
    const CSendData* head = engine.GetHead();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetCommandCode(), UPG_ENTER_LOADER);
    EXPECT_EQ(head->GetLength(), 312);
    const auto bytes = head->GetBuffer();
    EXPECT_TRUE(std::all_of(bytes.begin() + frame::kPayload, bytes.end() - 2, [](BYTE b) { return b == 0; }));
    // Cleared so the local engine goes out of scope with an empty queue.
    engine.ClearQueue();
}

TEST(UpgradeFileTest, HexRecordsAppendDataAndKeepTheHeaderRecord)
{
    CUpgradeFrames frames;
    const struct {
        const char* record;
        bool accepted;
    } rows[] = {
        { ":0400000001020304F2", true }, // data at 00 00
        { ":020000040800F2", true }, // extended linear address 08 00
        { ":108000000102030405060708090A0B0C0D0E0F1068", true }, // the header record
        { ":0A000000010203", false }, // shorter than its length
        { ":04000000010203G4F2", false }, // not hexadecimal
        { ":040000000102030", false }, // half a pair
        { "", false }, { ":00000001FF", true }, // end of file: nothing appended
    };
    // Rejected records add nothing. Accepted data records append their bytes, and the end-of-file
    // record appends none.
    for (const auto& r : rows)
        EXPECT_EQ(frames.ParseHexRecord(r.record), r.accepted) << r.record;

    std::vector<BYTE> header { 0x08, 0x00, 0x80, 0x00 };
    for (BYTE b = 1; b <= 16; ++b)
        header.push_back(b);
    // The header holds the extended address 08 00, the header record's offset 80 00 and its 16
    // data bytes.
    EXPECT_EQ(frames.HexHeader(), header);
    // The 4 bytes of the first data record and the 16 header bytes. No rejected record counted.
    EXPECT_EQ(frames.BytesLeft(), 4u + 16u);
    frames.ClearHexRecord();
    EXPECT_TRUE(frames.HexHeader().empty());
    // After the clear no extended address is known: 80 00 is plain data.
    EXPECT_TRUE(frames.ParseHexRecord(":02800000AABBCC"));
    EXPECT_TRUE(frames.HexHeader().empty());
    // The two new bytes add to the earlier 20.
    EXPECT_EQ(frames.BytesLeft(), 4u + 16u + 2u);
}

} // namespace
