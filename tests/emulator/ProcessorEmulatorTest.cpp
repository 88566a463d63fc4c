/*
 * These tests drive a ProcessorEmulator directly, with no transport in between. Host frames go in
 * through FeedHostBytes or FeedOutputReport, reply bytes come out through TakeReplyBytes or
 * TakeInputReport, and ReadFrames parses them. The tests check where writes land in the live
 * image, the six presets, the effect library and the system block, and which addresses are
 * acknowledged but dropped. They also check how reads answer and recall records, and how replies
 * are cut into reports. Further tests cover how fault knobs, the reply delay, unplugging and Reset
 * change the emulator's answers. Each test gets a fresh emulator, and a second default-constructed
 * one serves as the untouched state to compare against.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FrameReader.h"
#include "tests/support/Hex.h"
#include "tests/support/ProcessorEmulator.h"
#include "tests/support/ReplyFrame.h"

namespace
{

using Fault = ProcessorEmulator::Fault;

// Builds the seven header bytes in the order class, 1, source, block, channel, item, 0, with the
// second and last bytes fixed, then frames them with the payload.
std::vector<BYTE> Frame(int cls, int source, int block, int channel, int item, std::vector<BYTE> payload)
{
    return MakeFrame({ static_cast<BYTE>(cls), 1, static_cast<BYTE>(source), static_cast<BYTE>(block),
                         static_cast<BYTE>(channel), static_cast<BYTE>(item), 0 },
        payload);
}
// Every read carries an 8-byte zero payload.
std::vector<BYTE> Read(int source, int block, int channel, int item)
{
    return Frame(CMD_READ, source, block, channel, item, std::vector<BYTE>(8, 0));
}
// Converts bytes to a string byte for byte, keeping embedded zeros, so payloads can be compared
// with string literals.
std::string Text(const std::vector<BYTE>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}
std::vector<BYTE> SystemRead(int item, int source = 0)
{
    return Read(source, BLOCK_SYSTEM, item, 0);
}
std::vector<BYTE> Write(int source, int block, int channel, int item, std::vector<BYTE> payload)
{
    return Frame(CMD_WRITE, source, block, channel, item, std::move(payload));
}

class Emulator : public ::testing::Test
{
protected:
    // Feeds one host frame and answers the reply frames it produced.
    std::vector<ParsedFrame> Send(const std::vector<BYTE>& host)
    {
        emu.FeedHostBytes(host);
        return ReadFrames(emu.TakeReplyBytes());
    }
    // The single good reply to a host frame.
    ParsedFrame One(const std::vector<BYTE>& host)
    {
        // If no reply came, the failure is recorded and a default ParsedFrame is returned, so
        // later checks on it fail rather than index an empty vector.
        auto replies = Send(host);
        EXPECT_EQ(replies.size(), 1u);
        if (replies.empty())
            return {};
        EXPECT_TRUE(replies[0].Good());
        return replies[0];
    }

    ProcessorEmulator emu;
};

TEST_F(Emulator, WritesAreStoredAndAccepted)
{
    const std::vector<BYTE> item(8, 0x5A);
    const std::vector<BYTE> music(112, 0x21);
    const std::vector<BYTE> output(296, 0x31);
    const std::vector<BYTE> effect(96, 0x41);
    // Item n of a block is 8 bytes at 8 * n, so item 31 of output 3 lands at OutputOffset(3) + 248
    // to 256. In the same way, mic item 13 lands at kMicOffset + 104.
    const ParsedFrame ack = One(Write(0, BLOCK_OUTPUT, 3, 31, item));
    EXPECT_EQ(ack.Class(), REPLY_ACK);
    EXPECT_EQ(ack.header.channel, 3);
    EXPECT_EQ(ack.header.item, 31);
    EXPECT_TRUE(ack.payload.empty());
    // A non-zero source below the library range writes to that preset: source 2 gives preset 2's
    // music, and source 5 gives preset 5's output 9.
    EXPECT_EQ(One(Write(2, BLOCK_MUSIC, 2, 0, music)).Class(), REPLY_ACK);
    EXPECT_EQ(One(Write(5, BLOCK_OUTPUT, 9, 0, output)).Class(), REPLY_ACK);
    // Library sources map to entry source - 21, so source 22 is entry 1. The effect bytes go in
    // after the entry's name of kEffectNameSize bytes.
    EXPECT_EQ(One(Write(22, BLOCK_EFFECT, 0, 0, effect)).Class(), REPLY_ACK);
    EXPECT_EQ(One(Write(0, BLOCK_MIC, 0, 13, item)).Class(), REPLY_ACK);

    const PresetImage live = emu.Live();
    EXPECT_EQ(std::vector<BYTE>(
                  live.bytes.begin() + image::OutputOffset(3) + 248, live.bytes.begin() + image::OutputOffset(3) + 256),
        item);
    EXPECT_EQ(
        std::vector<BYTE>(live.bytes.begin() + image::kMicOffset + 104, live.bytes.begin() + image::kMicOffset + 112),
        item);
    EXPECT_EQ(emu.Preset(2).bytes[image::kMusicOffset + 111], 0x21);
    EXPECT_EQ(emu.Preset(5).bytes[image::OutputOffset(9) + 295], 0x31);
    // The output block holds more than the 296 bytes a write carries, so byte 296 keeps its fresh
    // value.
    EXPECT_EQ(emu.Preset(5).bytes[image::OutputOffset(9) + 296], 0); // never travels
    EXPECT_EQ(emu.LibraryEntry(1).bytes[image::kEffectNameSize + 95], 0x41);
    EXPECT_NE(emu.LibraryEntry(1).bytes[image::kEffectNameSize + 96], 0x41);
}

TEST_F(Emulator, WritesThatAddressNothingAreAcceptedAndDropped)
{
    const PresetImage live = emu.Live();
    const std::vector<std::vector<BYTE>> writes = {
        Write(7, BLOCK_OUTPUT, 0, 0, std::vector<BYTE>(296, 1)), // the processor keeps six presets
        Write(0, BLOCK_OUTPUT, 10, 0, std::vector<BYTE>(8, 1)), // no output 10
        Write(0, BLOCK_MIC, 1, 0, std::vector<BYTE>(8, 1)), // the mic is channel 0
        Write(0, BLOCK_OUTPUT, 0, 37, std::vector<BYTE>(8, 1)), // past the output's items
        Write(0, BLOCK_MUSIC, 2, 3, std::vector<BYTE>(112, 1)), // a whole block carries item 0
        Write(25, BLOCK_OUTPUT, 0, 0, std::vector<BYTE>(296, 1)), // library sources are effects
    };
    for (const auto& w : writes)
        EXPECT_EQ(One(w).Class(), REPLY_ACK) << testhex::Text(w);
    // Every write was acknowledged, yet the live image and all six presets match their untouched
    // state.
    EXPECT_EQ(emu.Live().bytes, live.bytes);
    const ProcessorEmulator fresh;
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(emu.Preset(n).bytes, fresh.Preset(n).bytes) << n;
}

TEST_F(Emulator, SystemWrites)
{
    One(Write(0, BLOCK_SYSTEM, SYS_SETUP, 0, { 1, 2, 3, 4, 5, 6, 7, 8 }));
    One(Write(0, BLOCK_SYSTEM, SYS_GENERAL, 0, { 3, 0, 50, 0, 1, 1, 0, 5 }));
    // The 12 role bytes fill system bytes 8 to 19, after the 8 general bytes at 0 to 7. The aux
    // levels start at 24.
    One(Write(0, BLOCK_SYSTEM, SYS_OUTPUT_ROLES, 0, { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 }));
    One(Write(0, BLOCK_SYSTEM, SYS_AUX_LEVELS, 0, { 7, 7, 7, 7, 7, 7, 7, 7 }));
    std::vector<BYTE> name(16, 'N');
    // With source 4, the name goes to preset 4's header. Only 15 of the 16 bytes are kept, and the
    // 16th is stored as zero.
    One(Write(4, BLOCK_SYSTEM, SYS_PRESET_NAME, 0, name));

    EXPECT_EQ(emu.Setup(), (std::array<BYTE, 8> { 1, 2, 3, 4, 5, 6, 7, 8 }));
    const auto sys = emu.SystemBlock();
    EXPECT_EQ(sys[0], 3);
    EXPECT_EQ(sys[2], 50);
    EXPECT_EQ(sys[8], 9);
    EXPECT_EQ(sys[19], 9);
    EXPECT_EQ(sys[20], 0); // bytes 20..23 belong to no item
    EXPECT_EQ(sys[24], 7);
    EXPECT_EQ(sys[31], 7);
    PresetImage p4 = emu.Preset(4);
    const auto header = p4.Header();
    EXPECT_EQ(std::string(header.begin(), header.begin() + 15), std::string(15, 'N'));
    EXPECT_EQ(header[15], 0);
}

TEST_F(Emulator, FactoryResetRestoresParametersOnly)
{
    emu.SetIdentity("OTHER");
    One(Write(0, BLOCK_OUTPUT, 0, 31, std::vector<BYTE>(8, 0x77)));
    One(Write(3, BLOCK_SYSTEM, SYS_PRESET_NAME, 0, std::vector<BYTE>(16, 'x')));
    One(Write(0, BLOCK_SYSTEM, SYS_GENERAL, 0, std::vector<BYTE>(8, 0x66)));
    One(Write(30, BLOCK_EFFECT, 0, 0, std::vector<BYTE>(96, 0x55)));

    // The reset restores the live image, the presets and the system block. Library entries and the
    // identity string survive, as the last two checks show.
    EXPECT_EQ(One(Write(0, BLOCK_SYSTEM, SYS_FACTORY_RESET, 0, std::vector<BYTE>(7, 0))).Class(), REPLY_ACK);
    const ProcessorEmulator fresh;
    EXPECT_EQ(emu.FactoryResetCount(), 1);
    EXPECT_EQ(emu.Live().bytes, fresh.Live().bytes);
    EXPECT_EQ(emu.Preset(3).bytes, fresh.Preset(3).bytes);
    EXPECT_EQ(emu.SystemBlock(), fresh.SystemBlock());
    EXPECT_EQ(emu.LibraryEntry(9).bytes[image::kEffectNameSize], 0x55);
    EXPECT_EQ(emu.Identity()[0], 'O');
}

TEST_F(Emulator, UpgradeItemsAreRecorded)
{
    const std::vector<BYTE> data(296, 0x5A);
    const std::pair<int, std::vector<BYTE>> steps[] = {
        { UPG_MVA_START, std::vector<BYTE>(16, 0) },
        { UPG_MVA_INFO, { 0x5A, 0x5A, 0x5A, 0x5A } },
        { UPG_MVA_DATA, data },
        { UPG_MVA_END, { 0x12 } },
        { UPG_CONTR_START, std::vector<BYTE>(16, 0) },
        { UPG_CONTR_END, { 0x12 } },
    };
    // Each upgrade step is acknowledged and logged with its payload, in arrival order.
    for (const auto& [item, payload] : steps)
        EXPECT_EQ(One(Write(0, BLOCK_SYSTEM, item, 0, payload)).Class(), REPLY_ACK) << item;
    const auto log = emu.UpgradeSteps();
    ASSERT_EQ(log.size(), std::size(steps));
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].item, steps[i].first);
        EXPECT_EQ(log[i].payload, steps[i].second);
    }
}

TEST_F(Emulator, ReadsAnswerTheAddressedRecord)
{
    PresetImage p4 = emu.Preset(4);
    p4.Output(9)[0] = 0x49;
    p4.Music()[0] = 0x42;
    // Each record gets its own marker byte, so each case below can tell which record it was
    // answered from.
    emu.SetPreset(4, p4);
    PresetImage live = emu.Live();
    live.Output(9)[0] = 0x09;
    emu.SetLive(live);
    // Entry 19 is what source 40 reads, by the source - 21 rule.
    EffectLibraryEntry fx = emu.LibraryEntry(19);
    fx.bytes[image::kEffectNameSize + 151] = 0x40;
    emu.SetLibraryEntry(19, fx);

    struct Case {
        const char* name;
        std::vector<BYTE> request;
        std::size_t length;
        BYTE first;
    };
    const Case cases[] = {
        { "live output into live", Read(0, BLOCK_OUTPUT, 9, ITEM_TO_STORE), 296, 0x09 },
        { "preset 4 output into its store", Read(4, BLOCK_OUTPUT, 9, ITEM_TO_STORE), 296, 0x49 },
        { "preset 4 music", Read(4, BLOCK_MUSIC, 2, ITEM_TO_STORE), 112, 0x42 },
        { "live mic", Read(0, BLOCK_MIC, 0, ITEM_TO_STORE), 112, 0xE8 },
        { "library entry 40", Read(40, BLOCK_EFFECT, 0, ITEM_TO_STORE), 152, 0xE8 },
    };
    for (const auto& c : cases) {
        const ParsedFrame r = One(c.request);
        EXPECT_EQ(r.Class(), REPLY_DATA) << c.name;
        // A data reply echoes the request's source, block, channel and item.
        EXPECT_EQ(r.header.source, c.request[frame::kSource]) << c.name;
        EXPECT_EQ(r.header.block, c.request[frame::kBlock]) << c.name;
        EXPECT_EQ(r.header.channel, c.request[frame::kChannel]) << c.name;
        EXPECT_EQ(r.header.item, c.request[frame::kItem]) << c.name;
        ASSERT_EQ(r.payload.size(), c.length) << c.name;
        EXPECT_EQ(r.payload[0], c.first) << c.name;
    }
    // The library reply carries 152 bytes starting after the entry's name, so entry byte
    // kEffectNameSize + 151 comes back at payload index 151.
    EXPECT_EQ(One(Read(40, BLOCK_EFFECT, 0, ITEM_TO_STORE)).payload[151], 0x40);
    // Reading into the stores leaves the live image alone.
    EXPECT_EQ(emu.Live().Output(9)[0], 0x09);
}

TEST_F(Emulator, WholeOutputReadsCarryAll298BytesOverTwoReports)
{
    PresetImage p3 = emu.Preset(3);
    p3.Output(2)[297] = 0x97;
    emu.SetPreset(3, p3);
    emu.SetWholeOutputReads(true);

    emu.FeedHostBytes(Read(3, BLOCK_OUTPUT, 2, ITEM_TO_STORE));
    emu.FeedHostBytes(SystemRead(SYS_STATUS));
    // The 298-byte reply needs two reports and the status reply starts a third, which gives three
    // pending reports.
    EXPECT_EQ(emu.PendingReports(), 3u);
    HidReport in;
    std::vector<BYTE> stream;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(emu.TakeInputReport(in));
        stream.insert(stream.end(), in.begin() + 1, in.end());
    }
    // A 296-byte payload makes a 312-byte frame, so 298 payload bytes make 314. The first report
    // holds bytes 0 to 311, leaving the checksum at 312 and the trailer at 313.
    EXPECT_EQ(stream[313], FRAME_END) << "checksum and trailer lead the second report";
    const auto replies = ReadFrames(stream, kMaxReplyPayload);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0].Good());
    ASSERT_EQ(replies[0].payload.size(), image::kOutputBlockSize);
    EXPECT_EQ(replies[0].payload[297], 0x97);
    ASSERT_TRUE(emu.TakeInputReport(in));
    // subspan(1) skips the report id byte.
    EXPECT_EQ(ReadFrames(std::span(in).subspan(1)).at(0).header.channel, SYS_STATUS) << "a report of its own";

    // Other blocks are unchanged; Reset turns the option off.
    EXPECT_EQ(One(Read(0, BLOCK_MUSIC, CHANNEL_MUSIC, ITEM_TO_STORE)).payload.size(), 112u);
    // Reset turns off whole-output reads, so output blocks go back to 296 bytes.
    emu.Reset();
    EXPECT_EQ(One(Read(0, BLOCK_OUTPUT, 2, ITEM_TO_STORE)).payload.size(), 296u);
}

TEST_F(Emulator, ReadWithItemZeroRecallsIntoTheLiveImage)
{
    PresetImage p2 = emu.Preset(2);
    p2.Output(5)[7] = 0x25;
    emu.SetPreset(2, p2);
    EffectLibraryEntry fx = emu.LibraryEntry(3);
    fx.bytes[image::kEffectNameSize + 130] = 0x24;
    emu.SetLibraryEntry(3, fx);

    // Item 0 answers the stored record and also copies it into the live image.
    EXPECT_EQ(One(Read(2, BLOCK_OUTPUT, 5, 0)).payload[7], 0x25);
    EXPECT_EQ(emu.Live().Output(5)[7], 0x25);
    // Source 24 is library entry 3. The live effect holds the entry without its name, so entry
    // byte kEffectNameSize + 130 appears at live index 130.
    EXPECT_EQ(One(Read(24, BLOCK_EFFECT, 0, 0)).payload[130], 0x24);
    EXPECT_EQ(emu.Live().Effect()[130], 0x24);
}

TEST_F(Emulator, ReadsThatAddressNothingAreAcceptedWithoutData)
{
    // The refused addresses are source 9, which is past the presets; output 11; block 5; system
    // item 99; and a preset name for source 7. Each is acknowledged with no data.
    for (const auto& request : { Read(9, BLOCK_OUTPUT, 0, ITEM_TO_STORE), Read(0, BLOCK_OUTPUT, 11, ITEM_TO_STORE),
             Read(0, 5, 0, ITEM_TO_STORE), SystemRead(99), SystemRead(SYS_PRESET_NAME, 7) })
        EXPECT_EQ(One(request).Class(), REPLY_ACK) << testhex::Text(request);
}

TEST_F(Emulator, SystemReads)
{
    // The input source shows up as the last of the 12 status bytes.
    emu.SetInputSource(4);
    struct Case {
        int item, source;
        std::string expected;
    };
    const std::string general = { 0x04, 0x00, 0x3C, 0x00, 0x02, 0x01, 0x00, 0x05 };
    const std::string roles = { 1, 7, 2, 8, 3, 9, 15, 18, 21, 24, 0, 0 };
    const std::string aux = { char(0xC8), 0, char(0xC8), 0, char(0xC8), 0, 0, 0 };
    const Case cases[] = {
        { SYS_STATUS, 0, std::string(11, '\0') + '\x04' },
        { SYS_IDENTITY, 0, "KESTRON-31EQ-V3.1" },
        { SYS_PRESET_NAME, 3, std::string("PRESET 3       ") + '\0' },
        { SYS_SETUP, 0, std::string(8, '\0') },
        { SYS_GENERAL, 0, general },
        { SYS_OUTPUT_ROLES, 0, roles },
        { SYS_AUX_LEVELS, 0, aux },
    };
    for (const auto& c : cases) {
        const ParsedFrame r = One(SystemRead(c.item, c.source));
        EXPECT_EQ(r.Class(), REPLY_DATA) << c.item;
        EXPECT_EQ(r.header.channel, c.item);
        // System replies echo the request's source, which is how the preset name reaches preset 3.
        EXPECT_EQ(r.header.source, c.source);
        EXPECT_EQ(Text(r.payload), c.expected) << c.item;
    }
}

TEST_F(Emulator, DeviceIdRequestChangesTheId)
{
    const auto request = MakeFrame({ CMD_READ, 7, 0, BLOCK_SYSTEM, SYS_DEVICE_ID, 0, 0 }, std::vector<BYTE> { 7 });
    const ParsedFrame r = One(request);
    EXPECT_EQ(r.payload, std::vector<BYTE> { 7 });
    EXPECT_EQ(emu.DeviceId(), 7);
    // The new id stays for later replies.
    EXPECT_EQ(One(SystemRead(SYS_STATUS)).header.deviceId, 7);
}

TEST_F(Emulator, HostFramesInAnySplitAndAfterNoise)
{
    const auto a = SystemRead(SYS_IDENTITY);
    const auto b = SystemRead(SYS_STATUS);
    std::vector<BYTE> stream = { 0x00, 0xA2, 0xA2, 0x11 };
    stream.insert(stream.end(), a.begin(), a.end());
    stream.insert(stream.end(), b.begin(), b.end());
    // The stream is fed in 5-byte chunks. The last chunk takes the remainder, through std::min, so
    // no chunk runs past the end.
    for (std::size_t i = 0; i < stream.size(); i += 5)
        emu.FeedHostBytes(std::span(stream).subspan(i, std::min<std::size_t>(5, stream.size() - i)));
    const auto replies = ReadFrames(emu.TakeReplyBytes());
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].header.channel, SYS_IDENTITY);
    EXPECT_EQ(replies[1].header.channel, SYS_STATUS);
    // The received log keeps only whole host frames, with the leading noise dropped. ClearReceived
    // empties it.
    const auto received = emu.ReceivedFrames();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].raw, a);
    emu.ClearReceived();
    EXPECT_TRUE(emu.ReceivedFrames().empty());
}

TEST_F(Emulator, ReceivedFramesStayBounded)
{
    // The frame sources count 0 up to kReceivedLimit + 2, masked to a byte, so each frame can be
    // told apart.
    for (std::size_t i = 0; i < ProcessorEmulator::kReceivedLimit + 3; ++i)
        emu.FeedHostBytes(SystemRead(SYS_STATUS, static_cast<int>(i & 0xFF)));
    const auto received = emu.ReceivedFrames();
    ASSERT_EQ(received.size(), ProcessorEmulator::kReceivedLimit);
    // Only the newest kReceivedLimit frames are kept. The first three frames, sources 0 to 2, are
    // dropped, so the log starts at source 3.
    EXPECT_EQ(received.back().header.source, (ProcessorEmulator::kReceivedLimit + 2) & 0xFF);
    EXPECT_EQ(received.front().header.source, 3);
}

TEST_F(Emulator, BadHostFramesGetAResendRequest)
{
    auto badSum = Write(0, BLOCK_OUTPUT, 0, 31, std::vector<BYTE>(8, 0x77));
    // The byte before the trailer is the checksum; flipping one of its bits breaks the sum.
    badSum[badSum.size() - 2] ^= 1;
    auto badEnd = Write(0, BLOCK_OUTPUT, 0, 31, std::vector<BYTE>(8, 0x77));
    badEnd.back() = 0;
    for (const auto& f : { badSum, badEnd })
        EXPECT_EQ(One(f).Class(), REPLY_RETRY);
    // Both bad frames are counted and neither is applied to the live image.
    EXPECT_EQ(emu.BadFrameCount(), 2);
    EXPECT_NE(emu.Live().Output(0)[248], 0x77);

    // A declared length past one report is no frame; the next good one is found.
    auto tooLong = SystemRead(SYS_STATUS);
    // The length is stored low byte first: 0x01 * 256 + 0x29 = 297.
    tooLong[frame::kLength] = 0x29; // 297
    tooLong[frame::kLength + 1] = 0x01;
    auto stream = tooLong;
    const auto good = SystemRead(SYS_IDENTITY);
    stream.insert(stream.end(), good.begin(), good.end());
    // The overlong header is discarded, and scanning goes on to the identity read behind it.
    const auto replies = Send(stream);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].header.channel, SYS_IDENTITY);
}

TEST_F(Emulator, ReportsInAndOut)
{
    HidReport report {};
    const auto request = Read(0, BLOCK_OUTPUT, 0, ITEM_TO_STORE);
    std::copy(request.begin(), request.end(), report.begin() + 1);
    report[0] = 1;
    // An output report is taken only with report id 0 and at full size; a 312-byte span is
    // refused.
    EXPECT_FALSE(emu.FeedOutputReport(report)); // wrong report id
    EXPECT_FALSE(emu.FeedOutputReport(std::span(report).first(312)));
    report[0] = 0;
    ASSERT_TRUE(emu.FeedOutputReport(report));
    EXPECT_EQ(emu.PendingReports(), 1u);

    // A 312-byte reply fills one report exactly.
    HidReport in;
    ASSERT_TRUE(emu.TakeInputReport(in));
    EXPECT_EQ(in[0], 0);
    auto replies = ReadFrames(std::span(in).subspan(1));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].raw.size(), 312u);
    EXPECT_FALSE(emu.TakeInputReport(in));
    // A failed take leaves the report all zero.
    EXPECT_TRUE(std::all_of(in.begin(), in.end(), [](BYTE b) { return b == 0; }));

    // With garbage in front it spills into a second report; the next reply
    // starts a report of its own.
    emu.SetFault(Fault::Garbage, 1);
    // The four garbage bytes push the 312-byte reply over one report, so the reply needs two and
    // the status reply needs a third.
    emu.FeedOutputReport(report);
    emu.FeedHostBytes(SystemRead(SYS_STATUS));
    EXPECT_EQ(emu.PendingReports(), 3u);
    std::vector<BYTE> stream;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(emu.TakeInputReport(in));
        stream.insert(stream.end(), in.begin() + 1, in.end());
    }
    replies = ReadFrames(stream);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].payload.size(), 296u);
    ASSERT_TRUE(emu.TakeInputReport(in));
    // The status reply's first byte sits right after the report id, which shows that it starts a
    // fresh report.
    EXPECT_EQ(in[1], 0xA2);
    EXPECT_EQ(ReadFrames(std::span(in).subspan(1)).at(0).header.channel, SYS_STATUS);
}

TEST_F(Emulator, FaultKnobs)
{
    const auto poll = SystemRead(SYS_STATUS);
    const auto write = Write(0, BLOCK_OUTPUT, 1, 31, std::vector<BYTE>(8, 0x33));

    // No reply: acted on, nothing comes back.
    emu.SetFault(Fault::NoReply, 1);
    // The write is still applied, and the count drops from 1 to 0 after one use.
    EXPECT_TRUE(Send(write).empty());
    EXPECT_EQ(emu.Live().Output(1)[248], 0x33);
    EXPECT_EQ(emu.FaultRemaining(Fault::NoReply), 0);
    EXPECT_EQ(Send(poll).size(), 1u);

    // Resend: not acted on.
    const auto write2 = Write(0, BLOCK_OUTPUT, 2, 31, std::vector<BYTE>(8, 0x44));
    emu.SetFault(Fault::Resend, 2);
    // With a count of 2, two requests get a resend request without being applied. The third is
    // acknowledged and applied.
    EXPECT_EQ(One(write2).Class(), REPLY_RETRY);
    EXPECT_NE(emu.Live().Output(2)[248], 0x44);
    EXPECT_EQ(One(write2).Class(), REPLY_RETRY);
    EXPECT_EQ(One(write2).Class(), REPLY_ACK);
    EXPECT_EQ(emu.Live().Output(2)[248], 0x44);

    // Bad checksum and bad trailer, while set.
    emu.SetFault(Fault::BadChecksum);
    for (int i = 0; i < 3; ++i) {
        auto r = Send(poll);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_FALSE(r[0].checksumOk);
        EXPECT_TRUE(r[0].trailerOk);
    }
    emu.SetFault(Fault::BadChecksum, 0);
    emu.SetFault(Fault::BadTrailer, 1);
    auto r = Send(poll);
    EXPECT_TRUE(r.at(0).checksumOk);
    EXPECT_FALSE(r.at(0).trailerOk);
    // The bad trailer is sent as 0x55, while the checksum stays right.
    EXPECT_EQ(r.at(0).raw.back(), 0x55);
    EXPECT_TRUE(One(poll).Good());

    // Garbage before the sync.
    emu.SetGarbage({ 0x01, 0x02, 0xA2 });
    emu.SetFault(Fault::Garbage, 1);
    emu.FeedHostBytes(poll);
    const auto bytes = emu.TakeReplyBytes();
    ASSERT_GT(bytes.size(), 3u);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 7),
        (std::vector<BYTE> { 1, 2, 0xA2, 0xA2, 0xA2, 0xA2, 0xA3 }));

    // Outdated firmware: data replies are empty, acceptances are unchanged.
    emu.SetFault(Fault::OutdatedFirmware);
    const ParsedFrame empty = One(Read(0, BLOCK_OUTPUT, 0, ITEM_TO_STORE));
    EXPECT_EQ(empty.Class(), REPLY_DATA);
    EXPECT_TRUE(empty.payload.empty());
    EXPECT_TRUE(One(SystemRead(SYS_IDENTITY)).payload.empty());
    EXPECT_EQ(One(write).Class(), REPLY_ACK);
    // A fault set without a count reports kForever as its remaining count.
    EXPECT_EQ(emu.FaultRemaining(Fault::OutdatedFirmware), ProcessorEmulator::kForever);
}

TEST_F(Emulator, DelayedRepliesFollowLaterRequests)
{
    // Each reply is held until two later requests have arrived. Identity comes out with the status
    // request, and general comes out with the aux request.
    emu.SetReplyDelay(2);
    EXPECT_TRUE(Send(SystemRead(SYS_IDENTITY)).empty());
    EXPECT_TRUE(Send(SystemRead(SYS_GENERAL)).empty());
    auto r = Send(SystemRead(SYS_STATUS));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].header.channel, SYS_IDENTITY);
    r = Send(SystemRead(SYS_AUX_LEVELS));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].header.channel, SYS_GENERAL);
    // Lifting the delay lets everything held go out with the next request.
    emu.SetReplyDelay(0);
    r = Send(SystemRead(SYS_SETUP));
    // Status and aux were still held, so they come out in order ahead of the setup reply.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].header.channel, SYS_STATUS);
    EXPECT_EQ(r[1].header.channel, SYS_AUX_LEVELS);
    EXPECT_EQ(r[2].header.channel, SYS_SETUP);
}

TEST_F(Emulator, WrongIdentity)
{
    emu.SetIdentity("KESTRON-31EQ-V2.0-EXTRA");
    // An identity longer than 17 bytes is cut to 17.
    EXPECT_EQ(Text(One(SystemRead(SYS_IDENTITY)).payload), "KESTRON-31EQ-V2.0");
    emu.SetIdentity("ABC");
    const auto payload = One(SystemRead(SYS_IDENTITY)).payload;
    // A shorter identity is padded with zeros to 17 bytes.
    ASSERT_EQ(payload.size(), 17u);
    EXPECT_EQ(std::string(payload.begin(), payload.begin() + 3), "ABC");
    EXPECT_EQ(payload[3], 0);
}

TEST_F(Emulator, UnplugAndReplug)
{
    emu.FeedHostBytes(SystemRead(SYS_STATUS));
    emu.Unplug();
    EXPECT_FALSE(emu.IsPlugged());
    // Unplugging drops pending reports, and FeedHostBytes refuses bytes until Replug.
    EXPECT_EQ(emu.PendingReports(), 0u);
    EXPECT_FALSE(emu.FeedHostBytes(SystemRead(SYS_STATUS)));
    HidReport in;
    EXPECT_FALSE(emu.TakeInputReport(in));
    emu.Replug();
    EXPECT_TRUE(emu.IsPlugged());
    // The initial plug counts as the first, so one Replug gives 2.
    EXPECT_EQ(emu.PlugCount(), 2);
    EXPECT_TRUE(emu.TakeReplyBytes().empty()); // the reply from before the unplug is gone
    EXPECT_EQ(One(SystemRead(SYS_STATUS)).Class(), REPLY_DATA);
}

TEST_F(Emulator, ResetRestoresEverything)
{
    emu.SetFault(Fault::NoReply);
    emu.SetReplyDelay(3);
    emu.SetIdentity("X");
    emu.Unplug();
    // Reset clears the faults, the reply delay and the identity, and plugs the emulator back in.
    emu.Reset();
    EXPECT_TRUE(emu.IsPlugged());
    EXPECT_EQ(emu.FaultRemaining(Fault::NoReply), 0);
    EXPECT_EQ(Text(One(SystemRead(SYS_IDENTITY)).payload), "KESTRON-31EQ-V3.1");
}

} // namespace
