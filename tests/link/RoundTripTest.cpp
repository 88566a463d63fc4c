// Host frames from the builders, sent to the emulator as HID output reports
// and answered in input reports, as the link carries them.

#include <gtest/gtest.h>

#include <vector>

#include "protocol/FrameBuilders.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/FrameReader.h"
#include "tests/support/ProcessorEmulator.h"

namespace
{

// Each test gets a fresh ProcessorEmulator through this member. Transfer feeds the emulator every
// output report of a record before it reads any input report, so replies are collected only after
// the emulator has seen the whole frame.
class RoundTrip : public LinkFixture
{
protected:
    // Sends the record in output reports and answers every reply frame that
    // the input reports carry.
    std::vector<ParsedFrame> Transfer(const std::unique_ptr<CSendData>& record)
    {
        // A null record fails the test but still returns no frames, so Reply then fails on the
        // count instead of dereferencing null.
        EXPECT_TRUE(record);
        if (!record)
            return {};
        HidReport out;
        // NextUsbChunk refills out with each successive report until the record has none left, and
        // every report must be accepted.
        while (record->NextUsbChunk(out))
            EXPECT_TRUE(emu.FeedOutputReport(out));
        FrameReader reader;
        std::vector<ParsedFrame> replies;
        HidReport in;
        while (emu.TakeInputReport(in)) {
            // The first byte of each input report is not passed on. One reader serves the whole
            // loop, and Feed returns the frames completed so far, which may be zero or several per
            // report.
            auto got = reader.Feed(std::span(in).subspan(1));
            replies.insert(replies.end(), got.begin(), got.end());
        }
        return replies;
    }
    ParsedFrame Reply(const std::unique_ptr<CSendData>& record)
    {
        auto replies = Transfer(record);
        // Exactly one reply is expected. With none, a default ParsedFrame comes back, so chained
        // calls such as .Class() or .payload still run and fail on their own checks.
        EXPECT_EQ(replies.size(), 1u);
        if (replies.empty())
            return {};
        EXPECT_TRUE(replies[0].Good());
        return replies[0];
    }

    ProcessorEmulator emu;
};

TEST_F(RoundTrip, EveryParameterItemReachesTheLiveImage)
{
    // Each byte from kEffectOffset to the end gets (i * 13 + 5) truncated to a byte, for example i
    // = 100 gives 1305 mod 256 = 25. Neighbouring bytes differ by 13, so an item written to the
    // wrong place shows up in the comparison.
    for (std::size_t i = image::kEffectOffset; i < image::kPresetImageSize; ++i)
        g_DeviceImage.bytes[i] = static_cast<BYTE>(i * 13 + 5);
    // Every mic and music slot 0..13, effect item 0..18 and item 0..36 of the ten outputs goes as
    // its own parameter frame and must be acknowledged one by one.
    for (int slot = 0; slot <= 13; ++slot) {
        EXPECT_EQ(Reply(BuildParamFrame(BLOCK_MIC, CHANNEL_MIC, slot)).Class(), REPLY_ACK);
        EXPECT_EQ(Reply(BuildParamFrame(BLOCK_MUSIC, CHANNEL_MUSIC, slot)).Class(), REPLY_ACK);
    }
    for (int item = 0; item <= 18; ++item)
        EXPECT_EQ(Reply(BuildParamFrame(BLOCK_EFFECT, 0, item)).Class(), REPLY_ACK);
    for (int ch = 0; ch < 10; ++ch)
        for (int item = 0; item <= 36; ++item)
            EXPECT_EQ(Reply(BuildParamFrame(BLOCK_OUTPUT, ch, item)).Class(), REPLY_ACK);

    // Once every item has gone, the emulator's live image must match the host's mic, music and
    // effect blocks and the first 296 bytes of each output.
    PresetImage live = emu.Live();
    EXPECT_TRUE(std::ranges::equal(live.Mic(), g_DeviceImage.Mic()));
    EXPECT_TRUE(std::ranges::equal(live.Music(), g_DeviceImage.Music()));
    EXPECT_TRUE(std::ranges::equal(live.Effect(), g_DeviceImage.Effect()));
    for (std::size_t ch = 0; ch < 10; ++ch) {
        EXPECT_TRUE(std::ranges::equal(live.Output(ch).first(296), g_DeviceImage.Output(ch).first(296))) << ch;
        EXPECT_NE(live.Output(ch)[296], g_DeviceImage.Output(ch)[296]) << "bytes 296, 297 never travel";
    }
}

TEST_F(RoundTrip, BlockWritesStorePresetsAndLibraryEntries)
{
    // The host's music on/off byte is cleared, yet preset 3 holds 1 there afterwards, so a block
    // write does not copy this byte from the host image.
    g_DeviceImage.Music()[0] = 0x12;
    g_DeviceImage.Music()[image::in::kOnOff] = 0;
    g_DeviceImage.Output(6)[100] = 0x66;
    g_PresetImages[4].Output(2)[8] = 0x52;
    g_EffectLibrary[7].bytes[image::kEffectNameSize + 95] = 0x77;

    // The first two writes send host live blocks to preset 3. The third sends preset 5's own
    // output 2 from g_PresetImages[4]. The fourth stores effect-library entry 7, as the checks
    // below confirm.
    EXPECT_EQ(Reply(BuildBlockFrame(3, BLOCK_MUSIC, CHANNEL_MUSIC, 1, 0)).Class(), REPLY_ACK);
    EXPECT_EQ(Reply(BuildBlockFrame(3, BLOCK_OUTPUT, 6, 1, 0)).Class(), REPLY_ACK);
    EXPECT_EQ(Reply(BuildBlockFrame(5, BLOCK_OUTPUT, 2, 0, 1)).Class(), REPLY_ACK);
    EXPECT_EQ(Reply(BuildBlockFrame(28, BLOCK_EFFECT, 0, 0, 0)).Class(), REPLY_ACK);

    const PresetImage p3 = emu.Preset(3);
    EXPECT_EQ(p3.bytes[image::kMusicOffset], 0x12);
    EXPECT_EQ(p3.bytes[image::kMusicOnOffByte], 1);
    EXPECT_EQ(p3.bytes[image::OutputOffset(6) + 100], 0x66);
    EXPECT_EQ(emu.Preset(5).bytes[image::OutputOffset(2) + 8], 0x52);
    EXPECT_EQ(emu.LibraryEntry(7).bytes[image::kEffectNameSize + 95], 0x77);
    EXPECT_NE(emu.Live().bytes[image::kMusicOffset], 0x12); // written to preset 3 only
}

TEST_F(RoundTrip, ReadRequestsAreAnsweredFromTheirSource)
{
    // Preset 4 and the live image get different first bytes in output 9, 0x49 and 0x09, so each
    // reply's payload[0] shows which source answered.
    PresetImage p4 = emu.Preset(4);
    p4.Output(9)[0] = 0x49;
    emu.SetPreset(4, p4);
    PresetImage live = emu.Live();
    live.Output(9)[0] = 0x09;
    emu.SetLive(live);

    struct Case {
        const char* name;
        int source, toLive, item;
        BYTE first;
    };
    // Reading a preset into its store and reading the live image both answer with ITEM_TO_STORE.
    // Reading preset 4 into the live image answers with item 0. The header always echoes the
    // requested source.
    const Case cases[] = {
        { "live image", 0, 1, ITEM_TO_STORE, 0x09 },
        { "preset 4 into its store", 4, 0, ITEM_TO_STORE, 0x49 },
        { "preset 4 into the live image", 4, 1, 0, 0x49 },
    };
    for (const auto& c : cases) {
        const ParsedFrame r = Reply(BuildRequestFrame(c.source, BLOCK_OUTPUT, 9, c.toLive, 0));
        EXPECT_EQ(r.Class(), REPLY_DATA) << c.name;
        EXPECT_EQ(r.header.source, c.source) << c.name;
        EXPECT_EQ(r.header.channel, 9) << c.name;
        EXPECT_EQ(r.header.item, c.item) << c.name;
        // The output block reply is the same 296 bytes that the parameter items cover. ASSERT
        // stops the case before payload[0] could be read from an empty payload.
        ASSERT_EQ(r.payload.size(), 296u) << c.name;
        EXPECT_EQ(r.payload[0], c.first) << c.name;
    }
    // A music block reads back as 112 bytes and an effect read with source 40 as 152.
    EXPECT_EQ(Reply(BuildRequestFrame(2, BLOCK_MUSIC, CHANNEL_MUSIC, 0, 0)).payload.size(), 112u);
    EXPECT_EQ(Reply(BuildRequestFrame(40, BLOCK_EFFECT, 0, 0, 0)).payload.size(), 152u);
}

TEST_F(RoundTrip, SystemItemsBothWays)
{
    g_LimiterSystem = { 1, 2, 3, 4, 5, 6, 7, 8 };
    for (std::size_t i = 0; i < g_SystemBlock.size(); ++i)
        g_SystemBlock[i] = static_cast<BYTE>(0x40 + i);
    // Preset image 1's first 16 header bytes are all 'p'. The name item below is addressed as
    // source 2.
    std::fill_n(g_PresetImages[1].Header().begin(), 16, BYTE('p'));
    for (int item : { SYS_SETUP, SYS_GENERAL, SYS_OUTPUT_ROLES, SYS_AUX_LEVELS })
        EXPECT_EQ(Reply(BuildSystemFrame(item, 0)).Class(), REPLY_ACK) << item;
    EXPECT_EQ(Reply(BuildSystemFrame(SYS_PRESET_NAME, 2)).Class(), REPLY_ACK);

    EXPECT_EQ(emu.Setup(), g_LimiterSystem);
    const auto sys = emu.SystemBlock();
    // The general and output-role items cover system bytes 0..7 and 8..19, and the aux-level item
    // covers 24 to the end, so only bytes 20..23 stay at the emulator's zero.
    EXPECT_TRUE(std::equal(sys.begin(), sys.begin() + 20, g_SystemBlock.begin()));
    EXPECT_TRUE(std::equal(sys.begin() + 24, sys.end(), g_SystemBlock.begin() + 24));
    EXPECT_EQ(sys[20], 0); // bytes 20..23 travel with no item

    struct Case {
        int item, source;
        std::vector<BYTE> payload;
    };
    // Sixteen 'p' bytes were set, but the name reads back as 15 'p' followed by a zero byte.
    std::vector<BYTE> name(15, 'p');
    name.push_back(0);
    const Case reads[] = {
        { SYS_SETUP, 0, { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { SYS_PRESET_NAME, 2, name },
        { SYS_GENERAL, 0, std::vector<BYTE>(g_SystemBlock.begin(), g_SystemBlock.begin() + 8) },
        { SYS_OUTPUT_ROLES, 0, std::vector<BYTE>(g_SystemBlock.begin() + 8, g_SystemBlock.begin() + 20) },
        { SYS_AUX_LEVELS, 0, std::vector<BYTE>(g_SystemBlock.begin() + 24, g_SystemBlock.end()) },
    };
    for (const auto& c : reads) {
        const ParsedFrame r = Reply(BuildSystemRequestFrame(c.item, c.source, 0));
        EXPECT_EQ(r.Class(), REPLY_DATA) << c.item;
        EXPECT_EQ(r.payload, c.payload) << c.item;
    }
}

TEST_F(RoundTrip, IdentityStatusAndFactoryReset)
{
    const ParsedFrame id = Reply(BuildSystemRequestFrame(g_nIdentityItem, 0, 0));
    EXPECT_EQ(std::string(id.payload.begin(), id.payload.end()), "KESTRON-31EQ-V3.1");

    // The input source set on the emulator comes back as the last of the 12 status bytes, index
    // 11.
    emu.SetInputSource(3);
    const ParsedFrame status = Reply(BuildParamFrame(BLOCK_POLL, 0, 0));
    EXPECT_EQ(status.Class(), REPLY_DATA);
    EXPECT_EQ(status.header.channel, SYS_STATUS);
    ASSERT_EQ(status.payload.size(), 12u);
    EXPECT_EQ(status.payload[11], 3);

    // A gain item sent while the host's on/off byte is 0 leaves the live on/off at 0. The factory
    // reset then counts once and sets it back to 1.
    g_DeviceImage.Output(0)[image::out::kOnOff] = 0;
    Reply(BuildParamFrame(BLOCK_OUTPUT, 0, image::out::kItemGain));
    EXPECT_EQ(emu.Live().Output(0)[image::out::kOnOff], 0);
    EXPECT_EQ(Reply(BuildSystemFrame(SYS_FACTORY_RESET, 0)).Class(), REPLY_ACK);
    EXPECT_EQ(emu.FactoryResetCount(), 1);
    EXPECT_EQ(emu.Live().Output(0)[image::out::kOnOff], 1);

    // Asking for SYS_DEVICE_ID with a last argument of 9 changes the emulator's ID to 9, and the
    // reply carries that single byte.
    const ParsedFrame newId = Reply(BuildSystemRequestFrame(SYS_DEVICE_ID, 0, 9));
    EXPECT_EQ(newId.payload, std::vector<BYTE> { 9 });
    EXPECT_EQ(emu.DeviceId(), 9);
}

TEST_F(RoundTrip, FirmwareStepsAreAcceptedAndRecorded)
{
    // A 296-byte payload makes a 312-byte frame, so header and trailer add 16 bytes. With no
    // builder for this step, the record is assembled by hand and given its command code.
    std::vector<BYTE> data(296, 0x5A);
    const auto frame = MakeFrame({ CMD_WRITE, 1, 0, BLOCK_SYSTEM, UPG_MVA_DATA, 0, 0 }, data);
    ASSERT_EQ(frame.size(), 312u);
    auto record = std::make_unique<CSendData>();
    record->SetBuffer(frame);
    record->SetCommandCode(UPG_MVA_DATA);
    EXPECT_EQ(Reply(record).Class(), REPLY_ACK);
    ASSERT_EQ(emu.UpgradeSteps().size(), 1u);
    EXPECT_EQ(emu.UpgradeSteps()[0].item, UPG_MVA_DATA);
    EXPECT_EQ(emu.UpgradeSteps()[0].payload, data);
}

TEST_F(RoundTrip, HostFramesCarryTheDeviceId)
{
    // The ID is set before any builder runs. Each of the three frames sent afterwards must carry
    // 5, and exactly three more must arrive.
    g_nDeviceId = 5;
    const auto frames = emu.ReceivedFrames();
    Reply(BuildParamFrame(BLOCK_POLL, 0, 0));
    Reply(BuildSystemFrame(SYS_GENERAL, 0));
    Reply(BuildRequestFrame(0, BLOCK_MUSIC, CHANNEL_MUSIC, 1, 0));
    for (const auto& f : emu.ReceivedFrames())
        EXPECT_EQ(f.header.deviceId, 5);
    EXPECT_EQ(emu.ReceivedFrames().size(), frames.size() + 3);
}

} // namespace
