/*
 * Checks the byte layout of the device image and the state InitDefaultData leaves behind. Offsets
 * and sizes are checked against fixed numbers, and a band record is round-tripped through its byte
 * form. Then the defaults are checked byte by byte: output, input and effect blocks, the preset
 * stores, the effect library and the system block. The DefaultData fixture calls InitDefaultData
 * before each test, so every test starts from the same globals even though all of them share this
 * state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image/DataDefine.h"

namespace
{

// Copies n bytes starting at p into a vector, so byte ranges compare with EXPECT_EQ and print
// their contents on failure; p must have n readable bytes.
std::vector<BYTE> Slice(const BYTE* p, std::size_t n)
{
    return std::vector<BYTE>(p, p + n);
}

TEST(DeviceImageLayout, BlockSizesAndOffsets)
{
    struct Case {
        const char* name;
        std::size_t value, expected;
    };
    // The offsets chain: a header of 32, plus an effect block of 152, puts mic at 184; adding 112
    // gives music at 296 and the first output at 408. Ten outputs of 298 bytes then end at 408 +
    // 2980 = 3388, the preset image size.
    const Case cases[] = {
        { "preset image", sizeof(PresetImage), 3388 },
        { "header", image::kHeaderSize, 32 },
        { "effect offset", image::kEffectOffset, 32 },
        { "effect block", image::kEffectBlockSize, 152 },
        { "mic offset", image::kMicOffset, 184 },
        { "music offset", image::kMusicOffset, 296 },
        { "input block", image::kInputBlockSize, 112 },
        { "output 0", image::OutputOffset(0), 408 },
        { "output 9", image::OutputOffset(9), 408 + 298 * 9 },
        { "output block", image::kOutputBlockSize, 298 },
        { "music on/off", image::kMusicOnOffByte, 371 },
        { "effect entry", sizeof(EffectLibraryEntry), 168 },
        { "system block", sizeof(g_SystemBlock), 32 },
        { "delay positions", sizeof(g_DelayPositions), 50 },
        { "setup block", sizeof(g_LimiterSystem), 8 },
        { "identity", sizeof(g_abDeviceIdentity), 18 },
        { "serial", sizeof(g_abDeviceSerial), 25 },
        { "output name", image::out::kName, 290 },
        { "output limiter", image::out::kLimiterThreshold, 282 },
        { "input name", image::in::kName, 104 },
        { "effect name", image::fx::kName, 144 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
    EXPECT_EQ(g_PresetImages.size(), 20u);
    EXPECT_EQ(g_EffectLibrary.size(), 20u);

    PresetImage img;
    // Output(n) and Music() are views into the image's own byte array, so subtracting pointers
    // gives their offsets.
    EXPECT_EQ(img.Output(3).data() - img.bytes.data(), 408 + 3 * 298);
    EXPECT_EQ(img.Music().data() - img.bytes.data(), 296);
}

TEST(BandRecordBytes, ReadWriteLittleEndian)
{
    std::array<BYTE, 8> raw {};
    // Each field is written little-endian: 1000 = 0x03E8 gives E8 03, 600 = 0x0258 gives 58 02,
    // and 95 gives 5F 00. The last two fields take one byte each.
    BandRecord { 1000, 600, 95, 3, 1 }.Write(raw);
    EXPECT_EQ(raw, (std::array<BYTE, 8> { 0xE8, 0x03, 0x58, 0x02, 0x5F, 0x00, 0x03, 0x01 }));
    EXPECT_EQ(BandRecord::Read(raw), (BandRecord { 1000, 600, 95, 3, 1 }));
}

class DefaultData : public ::testing::Test
{
protected:
    void SetUp() override { InitDefaultData(); }
};

TEST_F(DefaultData, OutputRecordsHoldTheDefaults)
{
    // The tail covers bytes 248 to 295 of each 298-byte output record, right after 31 band records
    // of 8 bytes (31 × 8 = 248). The constants out::kLimiterThreshold (282) and out::kName (290)
    // fall inside its limiter and name groups.
    const std::vector<BYTE> tail = {
        0x01, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x00, // gain group
        0x14, 0x00, 0x02, 0x02, 0x20, 0x4E, 0x02, 0x02, // crossover
        0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // levels
        0x68, 0x01, 0x6A, 0x05, 0x00, 0x00, 0x00, 0x00, // limiter
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0x00, // name item
    };
    // These are the default centre frequencies of the 31 bands; every default band also holds 600,
    // 15 and two zero bytes.
    const int freqs[31] = { 20, 26, 33, 41, 51, 62, 81, 101, 124, 161, 201, 251, 316, 401, 501, 631, 801, 1001, 1251,
        1601, 2001, 2501, 3151, 4001, 5001, 6299, 8001, 10001, 12501, 16001, 20000 };
    for (std::size_t n = 0; n < image::kOutputCount; ++n) {
        auto out = g_DeviceImage.Output(n);
        EXPECT_EQ(Slice(out.data() + 248, 48), tail) << "output " << n;
        EXPECT_EQ(out[296], 0);
        EXPECT_EQ(out[297], 0);
        for (std::size_t b = 0; b < 31; ++b) {
            const auto rec = BandRecord::Read(out.subspan(b * 8).first<8>());
            EXPECT_EQ(rec, (BandRecord { static_cast<std::uint16_t>(freqs[b]), 600, 15, 0, 0 })) << n << "/" << b;
        }
    }
}

TEST_F(DefaultData, InputAndEffectBlocks)
{
    // Input blocks hold 9 flat bands (72 bytes) and the effect block holds 8 (64 bytes).
    // Everything after them stays zero, including the name offsets 104 and 144.
    const BandRecord flat { 1000, 600, 0, 0, 0 };
    for (auto block : { g_DeviceImage.Mic(), g_DeviceImage.Music() }) {
        for (std::size_t b = 0; b < 9; ++b)
            EXPECT_EQ(BandRecord::Read(block.subspan(b * 8).first<8>()), flat);
        for (std::size_t i = 72; i < image::kInputBlockSize; ++i)
            EXPECT_EQ(block[i], 0) << i;
    }
    auto fx = g_DeviceImage.Effect();
    for (std::size_t b = 0; b < 8; ++b)
        EXPECT_EQ(BandRecord::Read(fx.subspan(b * 8).first<8>()), flat);
    for (std::size_t i = 64; i < image::kEffectBlockSize; ++i)
        EXPECT_EQ(fx[i], 0) << i;
    for (std::size_t i = 0; i < image::kHeaderSize; ++i)
        EXPECT_EQ(g_DeviceImage.bytes[i], 0);
}

TEST_F(DefaultData, PresetStorePaddingAndLibrary)
{
    // A default preset store begins with 32 spaces, except for a zero at byte 15; all later bytes
    // are zero.
    std::vector<BYTE> header(32, ' ');
    header[15] = 0;
    for (auto& store : g_PresetImages) {
        EXPECT_EQ(Slice(store.bytes.data(), 32), header);
        for (std::size_t i = 32; i < image::kPresetImageSize; ++i)
            ASSERT_EQ(store.bytes[i], 0) << i;
    }
    for (auto& entry : g_EffectLibrary)
        for (BYTE b : entry.bytes)
            ASSERT_EQ(b, 0);
}

TEST_F(DefaultData, SystemBlockAndOthers)
{
    const std::vector<BYTE> expected = {
        0, 0, 60, 0, 2, 1, 0, 5, // item 144
        1, 7, 2, 8, 3, 9, 15, 18, 21, 24, 0, 0, // item 145
        0, 0, 0, 0, // reserved
        200, 0, 200, 0, 200, 0, 0, 0, // item 146
    };
    EXPECT_EQ(Slice(g_SystemBlock.data(), 32), expected);
    for (BYTE b : g_DelayPositions)
        EXPECT_EQ(b, 0);
    for (BYTE b : g_LimiterSystem)
        EXPECT_EQ(b, 0);
    EXPECT_EQ(g_byReportedSource, 0);
    EXPECT_EQ(g_wModelVariant, 0);
    EXPECT_EQ(g_nIdentityItem, 136);
    // Index 27 is expected to be empty, one past the last channel type checked.
    EXPECT_EQ(g_strChannelTypes[0], "空");
    EXPECT_EQ(g_strChannelTypes[9], "前右低频");
    EXPECT_EQ(g_strChannelTypes[26], "后自定义");
    EXPECT_EQ(g_strChannelTypes[27], "");
}

TEST_F(DefaultData, RunningItAgainRestoresTheDefaults)
{
    // Byte 500 lies in output 0 at 500 − 408 = 92 = 11 × 8 + 4, inside band 11's record, so the
    // value it is restored to comes from the default output record.
    g_DeviceImage.bytes[500] = 0x77;
    g_SystemBlock[0] = 4;
    g_PresetImages[5].bytes[1000] = 9;
    InitDefaultData();
    EXPECT_EQ(g_DeviceImage.bytes[500], DefaultOutputRecord()[500 - 408]);
    EXPECT_EQ(g_SystemBlock[0], 0);
    EXPECT_EQ(g_PresetImages[5].bytes[1000], 0);
}

} // namespace
