/*
 * Checks the protocol frame builders: exact bytes for known frames, and the link flag driven by
 * `g_nLinkGroup`. It also checks which slice of `g_DeviceImage`, `g_PresetImages`,
 * `g_EffectLibrary`, `g_SystemBlock` and `g_LimiterSystem` each frame carries, the frame lengths,
 * and which arguments make a builder return null. Tests write these globals directly before
 * building, so each result depends on the state set just above it. Every frame has 14 bytes before
 * its payload and 2 after it, and the final test parses every buildable frame back with
 * `ReadFrames`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "protocol/FrameBuilders.h"
#include "tests/protocol/ProtocolFixture.h"
#include "tests/support/FrameReader.h"
#include "tests/support/Hex.h"

namespace
{

using Builder = std::function<std::unique_ptr<CSendData>()>;

std::vector<BYTE> Bytes(const std::unique_ptr<CSendData>& r)
{
    // A null builder result gives an empty vector, so size comparisons fail instead of
    // dereferencing null.
    if (!r)
        return {};
    auto b = r->GetBuffer();
    return { b.begin(), b.end() };
}

class FrameBuilders : public ProtocolFixture
{
};

TEST_F(FrameBuilders, ExactFrames)
{
    struct Case {
        const char* name;
        Builder build;
        const char* hex;
    };
    const Case cases[] = {
        { "status poll", [] { return BuildParamFrame(BLOCK_POLL, 5, 9); },
            "A2 A2 A2 A3 B4 01 00 04 03 00 00 00 08 00 00 00 00 00 00 00 00 00 BA AA" },
        { "output 2 band 5 (default record)", [] { return BuildParamFrame(BLOCK_OUTPUT, 2, 5); },
            "A2 A2 A2 A3 B3 01 00 03 02 05 00 00 08 00 3E 00 58 02 0F 00 00 00 D5 AA" },
        { "read live output 9", [] { return BuildRequestFrame(0, BLOCK_OUTPUT, 9, 1, 0); },
            "A2 A2 A2 A3 B4 01 00 03 09 AB 00 00 08 00 00 00 00 00 00 00 00 00 1C AA" },
        { "read preset 4 into live", [] { return BuildRequestFrame(4, BLOCK_OUTPUT, 9, 1, 1); },
            "A2 A2 A2 A3 B4 01 04 03 09 00 00 00 08 00 00 00 00 00 00 00 00 00 B3 AA" },
        { "read preset 4 into its store", [] { return BuildRequestFrame(4, BLOCK_OUTPUT, 9, 0, 0); },
            "A2 A2 A2 A3 B4 01 04 03 09 AB 00 00 08 00 00 00 00 00 00 00 00 00 18 AA" },
        { "identity read", [] { return BuildSystemRequestFrame(SYS_IDENTITY, 0, 0); },
            "A2 A2 A2 A3 B4 01 00 04 88 00 00 00 08 00 00 00 00 00 00 00 00 00 31 AA" },
        { "device id request", [] { return BuildSystemRequestFrame(SYS_DEVICE_ID, 0, 7); },
            "A2 A2 A2 A3 B4 07 00 04 15 00 00 00 01 00 07 A4 AA" },
        { "factory reset", [] { return BuildSystemFrame(SYS_FACTORY_RESET, 0); },
            "A2 A2 A2 A3 B3 01 00 04 89 00 00 00 07 00 00 00 00 00 00 00 00 38 AA" },
        { "general settings", [] { return BuildSystemFrame(SYS_GENERAL, 0); },
            "A2 A2 A2 A3 B3 01 00 04 90 00 00 00 08 00 00 00 3C 00 02 01 00 05 14 AA" },
        { "setup", [] { return BuildSystemFrame(SYS_SETUP, 0); },
            "A2 A2 A2 A3 B3 01 00 04 40 00 00 00 08 00 00 00 00 00 00 00 00 00 FE AA" },
    };
    for (const auto& c : cases) {
        const auto record = c.build();
        ASSERT_TRUE(record) << c.name;
        EXPECT_EQ(testhex::Text(Bytes(record)), c.hex) << c.name;
        // The length the record reports must equal the bytes it actually holds.
        EXPECT_EQ(record->GetLength(), static_cast<int>(Bytes(record).size())) << c.name;
    }
}

TEST_F(FrameBuilders, LinkFlagOnlyOnLinkedOutputBandsCrossoverAndFirstLevels)
{
    struct Case {
        int item;
        int linkedFlag;
    };
    // When an output is linked, items 0 to 30, 32 and 33 carry the flag and items 31 and 34 to 36
    // never do. An unlinked output's frames always carry 0.
    const Case cases[]
        = { { 0, 1 }, { 17, 1 }, { 30, 1 }, { 31, 0 }, { 32, 1 }, { 33, 1 }, { 34, 0 }, { 35, 0 }, { 36, 0 } };
    // One output joins another's group: both members' frames carry the flag, no other output's.
    const struct {
        const char* name;
        int joiner; // -1: every output alone
        int group;
        std::vector<int> members;
    } groupings[] = {
        { "every output alone", -1, 0, {} },
        { "3 joins 2", 3, 2, { 2, 3 } },
        { "1 joins the first output alone", 1, 0, { 0, 1 } },
        { "8 joins the last output alone", 8, 9, { 8, 9 } },
        { "the first joins the last", 0, 9, { 0, 9 } },
    };
    for (const auto& g : groupings) {
        SCOPED_TRACE(g.name);
        // Resets every output to a group of its own, so a join from the previous grouping does not
        // carry over.
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
        // Putting `joiner` into `group` links exactly those two outputs; `members` lists them for
        // the check below.
        if (g.joiner >= 0)
            g_nLinkGroup[static_cast<std::size_t>(g.joiner)] = g.group;
        for (int output = 0; output < 10; ++output) {
            const bool linked = std::ranges::find(g.members, output) != g.members.end();
            for (const auto& c : cases) {
                const auto r = BuildParamFrame(BLOCK_OUTPUT, output, c.item);
                ASSERT_TRUE(r) << c.item;
                EXPECT_EQ(r->GetBuffer()[frame::kLinkFlag], linked ? c.linkedFlag : 0)
                    << "output " << output << " item " << c.item;
            }
            // A whole-block frame of a linked output carries the flag too, whatever its items.
            EXPECT_EQ(Bytes(BuildBlockFrame(0, BLOCK_OUTPUT, output, 1, 0))[frame::kLinkFlag], linked ? 1 : 0)
                << "output " << output;
        }
    }
}

TEST_F(FrameBuilders, WholeBlocksCarryTheirSlices)
{
    // Each image byte gets a value that depends on its position, so a slice read from the wrong
    // offset compares unequal.
    for (std::size_t i = 0; i < image::kPresetImageSize; ++i)
        g_DeviceImage.bytes[i] = static_cast<BYTE>(i * 7 + 3);
    struct Case {
        const char* name;
        int block, channel;
        std::size_t offset, payload;
    };
    const Case cases[] = {
        { "mic", BLOCK_MIC, 0, image::kMicOffset, 112 },
        { "music", BLOCK_MUSIC, 2, image::kMusicOffset, 112 },
        { "output 7", BLOCK_OUTPUT, 7, image::OutputOffset(7), 296 },
        { "effect", BLOCK_EFFECT, 0, image::kEffectOffset, 96 },
    };
    for (const auto& c : cases) {
        const auto f = Bytes(BuildBlockFrame(0, c.block, c.channel, 1, 0));
        // Payload plus 16 bytes of framing. Output 7 gives 296 + 16 = 312, the upper bound the
        // last test allows.
        ASSERT_EQ(f.size(), c.payload + 16) << c.name;
        const std::vector<BYTE> expected(
            g_DeviceImage.bytes.begin() + c.offset, g_DeviceImage.bytes.begin() + c.offset + c.payload);
        EXPECT_EQ(std::vector<BYTE>(f.begin() + 14, f.end() - 2), expected) << c.name;
        EXPECT_EQ(f[frame::kItem], 0) << c.name;
        // The payload length is stored low byte first. 296 gives 0x28 at `kLength` and 0x01 at
        // `kLength + 1`.
        EXPECT_EQ(f[frame::kLength], c.payload & 0xFF) << c.name;
        EXPECT_EQ(f[frame::kLength + 1], c.payload >> 8) << c.name;
    }
}

TEST_F(FrameBuilders, BlockSourcesAndTheMusicSwitch)
{
    g_PresetImages[2].Output(4)[0] = 0x33;
    g_EffectLibrary[4].bytes[image::kEffectNameSize] = 0x44;
    g_PresetImages[5].Effect()[0] = 0x55;

    // Stores are numbered from 1: source 3 with the fourth argument 0 reads `g_PresetImages[2]`,
    // whose output 4 starts with 0x33.
    const auto fromStore = Bytes(BuildBlockFrame(3, BLOCK_OUTPUT, 4, 0, 0));
    EXPECT_EQ(fromStore[frame::kSource], 3);
    EXPECT_EQ(fromStore[frame::kPayload], 0x33);
    // Effect sources from 21 read the library (25 reads entry 4), and the payload starts after the
    // entry's `kEffectNameSize` name bytes.
    EXPECT_EQ(Bytes(BuildBlockFrame(25, BLOCK_EFFECT, 0, 0, 0))[frame::kPayload], 0x44);
    // With the last argument 1, effect source 6 reads preset image 5's effect instead of the
    // library.
    EXPECT_EQ(Bytes(BuildBlockFrame(6, BLOCK_EFFECT, 0, 0, 1))[frame::kPayload], 0x55);

    // The live music record is switched on when it is written to a preset...
    g_DeviceImage.Music()[image::in::kOnOff] = 0;
    const auto toPreset = Bytes(BuildBlockFrame(3, BLOCK_MUSIC, 2, 1, 0));
    // Building the frame also switches the music record on in the live image itself, not only in
    // the frame.
    EXPECT_EQ(g_DeviceImage.bytes[image::kMusicOnOffByte], 1);
    EXPECT_EQ(toPreset[frame::kPayload + image::in::kOnOff], 1);
    // ...but not when it is written live.
    g_DeviceImage.Music()[image::in::kOnOff] = 0;
    EXPECT_EQ(Bytes(BuildBlockFrame(0, BLOCK_MUSIC, 2, 1, 0))[frame::kPayload + image::in::kOnOff], 0);
    EXPECT_EQ(g_DeviceImage.bytes[image::kMusicOnOffByte], 0);
}

TEST_F(FrameBuilders, SystemWritesTakeTheirBytes)
{
    // Each system byte equals 0x80 plus its index, so each expected slice can be named by offset
    // and length through `sys`.
    for (std::size_t i = 0; i < g_SystemBlock.size(); ++i)
        g_SystemBlock[i] = static_cast<BYTE>(0x80 + i);
    g_LimiterSystem = { 9, 8, 7, 6, 5, 4, 3, 2 };
    std::fill(g_PresetImages[2].Header().begin(), g_PresetImages[2].Header().begin() + 16, BYTE('c'));
    std::fill(g_DeviceImage.Header().begin(), g_DeviceImage.Header().begin() + 16, BYTE('L'));

    struct Case {
        const char* name;
        int item, source;
        std::vector<BYTE> payload;
    };
    auto sys = [](std::size_t from, std::size_t n) {
        return std::vector<BYTE>(g_SystemBlock.begin() + from, g_SystemBlock.begin() + from + n);
    };
    // Names are 16 bytes in the frame with the last one zero, even though all 16 source bytes were
    // filled.
    std::vector<BYTE> liveName(15, 'L'), store3Name(15, 'c');
    liveName.push_back(0);
    store3Name.push_back(0);
    // Setup sends `g_LimiterSystem`, factory reset sends seven zero bytes, and the other writes
    // send slices of `g_SystemBlock`. A name from source 3 comes from `g_PresetImages[2]`,
    // matching the 1-based store numbers.
    const Case cases[] = {
        { "setup", SYS_SETUP, 0, { 9, 8, 7, 6, 5, 4, 3, 2 } },
        { "live name", SYS_PRESET_NAME, 0, liveName },
        { "preset 3 name", SYS_PRESET_NAME, 3, store3Name },
        { "factory reset", SYS_FACTORY_RESET, 0, std::vector<BYTE>(7, 0) },
        { "general", SYS_GENERAL, 0, sys(0, 8) },
        { "roles", SYS_OUTPUT_ROLES, 0, sys(8, 12) },
        { "aux levels", SYS_AUX_LEVELS, 0, sys(24, 8) },
    };
    for (const auto& c : cases) {
        const auto f = Bytes(BuildSystemFrame(c.item, c.source));
        ASSERT_EQ(f.size(), c.payload.size() + 16) << c.name;
        EXPECT_EQ(std::vector<BYTE>(f.begin() + 14, f.end() - 2), c.payload) << c.name;
        EXPECT_EQ(f[frame::kSource], c.source) << c.name;
        // For system frames the channel byte holds the item number.
        EXPECT_EQ(f[frame::kChannel], c.item) << c.name;
    }
}

TEST_F(FrameBuilders, SystemFrameLengths)
{
    // Each length is the payload plus 16. The preset name gives 16 + 16 = 32, and factory reset
    // gives 7 + 16 = 23.
    const std::pair<int, std::size_t> writes[] = { { SYS_SETUP, 24 }, { SYS_PRESET_NAME, 32 },
        { SYS_FACTORY_RESET, 23 }, { SYS_GENERAL, 24 }, { SYS_OUTPUT_ROLES, 28 }, { SYS_AUX_LEVELS, 24 } };
    for (auto [item, length] : writes)
        EXPECT_EQ(Bytes(BuildSystemFrame(item, 1)).size(), length) << item;
    // Most reads send an 8-byte payload (24 bytes in all); the device-id read sends one byte,
    // hence 17.
    const std::pair<int, std::size_t> reads[]
        = { { SYS_STATUS, 24 }, { SYS_DEVICE_ID, 17 }, { SYS_SETUP, 24 }, { SYS_PRESET_NAME, 24 }, { SYS_IDENTITY, 24 },
              { SYS_GENERAL, 24 }, { SYS_OUTPUT_ROLES, 24 }, { SYS_AUX_LEVELS, 24 } };
    for (auto [item, length] : reads)
        EXPECT_EQ(Bytes(BuildSystemRequestFrame(item, 1, 3)).size(), length) << item;
}

TEST_F(FrameBuilders, OutOfRangeArgumentsBuildNothing)
{
    // Each case varies one argument past the range the other tests accept: store and library
    // sources, block numbers, output, mic and music channels, item numbers, system items and
    // device id. Each must build nothing rather than a clipped frame.
    const std::pair<const char*, Builder> cases[] = {
        { "block frame source 0 from a store", [] { return BuildBlockFrame(0, BLOCK_OUTPUT, 0, 0, 0); } },
        { "effect source 0 from the library", [] { return BuildBlockFrame(0, BLOCK_EFFECT, 0, 0, 0); } },
        { "effect source 20 from the library", [] { return BuildBlockFrame(20, BLOCK_EFFECT, 0, 0, 0); } },
        { "store 21", [] { return BuildBlockFrame(21, BLOCK_MUSIC, 2, 0, 1); } },
        { "source 41", [] { return BuildBlockFrame(41, BLOCK_EFFECT, 0, 1, 0); } },
        { "negative source", [] { return BuildBlockFrame(-1, BLOCK_OUTPUT, 0, 1, 0); } },
        { "block 4 as a whole block", [] { return BuildBlockFrame(0, BLOCK_SYSTEM, 0, 1, 0); } },
        { "output 10", [] { return BuildBlockFrame(0, BLOCK_OUTPUT, 10, 1, 0); } },
        { "mic channel 1", [] { return BuildParamFrame(BLOCK_MIC, 1, 0); } },
        { "music channel 0", [] { return BuildParamFrame(BLOCK_MUSIC, 0, 0); } },
        { "output -1", [] { return BuildParamFrame(BLOCK_OUTPUT, -1, 0); } },
        { "output item 37", [] { return BuildParamFrame(BLOCK_OUTPUT, 0, 37); } },
        { "input slot 14", [] { return BuildParamFrame(BLOCK_MUSIC, 2, 14); } },
        { "effect channel 256", [] { return BuildParamFrame(BLOCK_EFFECT, 256, 0); } },
        { "effect item 19", [] { return BuildParamFrame(BLOCK_EFFECT, 0, 19); } },
        { "negative item", [] { return BuildParamFrame(BLOCK_OUTPUT, 0, -1); } },
        { "block 5", [] { return BuildParamFrame(5, 0, 0); } },
        { "request of block 4", [] { return BuildRequestFrame(0, BLOCK_SYSTEM, 3, 1, 0); } },
        { "request of output 12", [] { return BuildRequestFrame(0, BLOCK_OUTPUT, 12, 1, 0); } },
        { "request source 41", [] { return BuildRequestFrame(41, BLOCK_OUTPUT, 0, 1, 0); } },
        { "system write of the status", [] { return BuildSystemFrame(SYS_STATUS, 0); } },
        { "name of store 21", [] { return BuildSystemFrame(SYS_PRESET_NAME, 21); } },
        { "system read of item 256", [] { return BuildSystemRequestFrame(256, 0, 0); } },
        { "device id 300", [] { return BuildSystemRequestFrame(SYS_DEVICE_ID, 0, 300); } },
    };
    for (const auto& [name, build] : cases)
        EXPECT_EQ(build(), nullptr) << name;
}

TEST_F(FrameBuilders, EveryFrameIsWellFormedAndFitsOneReport)
{
    std::vector<std::unique_ptr<CSendData>> all;
    // The sweep includes argument values that build nothing; those null results are skipped below
    // and only counted.
    for (int item = 0; item <= 36; ++item)
        for (int ch = 0; ch < 10; ++ch)
            all.push_back(BuildParamFrame(BLOCK_OUTPUT, ch, item));
    for (int slot = 0; slot <= 13; ++slot) {
        all.push_back(BuildParamFrame(BLOCK_MIC, 0, slot));
        all.push_back(BuildParamFrame(BLOCK_MUSIC, 2, slot));
    }
    for (int item = 0; item <= 18; ++item)
        all.push_back(BuildParamFrame(BLOCK_EFFECT, 0, item));
    for (int source = 0; source <= 40; ++source) {
        for (int ch = 0; ch < 10; ++ch) {
            all.push_back(BuildBlockFrame(source, BLOCK_OUTPUT, ch, 1, 0));
            // `source % 2` alternates the fourth argument so both request forms are built for
            // every source and output.
            all.push_back(BuildRequestFrame(source, BLOCK_OUTPUT, ch, source % 2, 0));
        }
        all.push_back(BuildBlockFrame(source, BLOCK_EFFECT, 0, 0, 0));
        all.push_back(BuildSystemFrame(SYS_PRESET_NAME, source));
    }
    for (int item = 0; item < 256; ++item) {
        all.push_back(BuildSystemRequestFrame(item, 0, 2));
        all.push_back(BuildSystemFrame(item, 0));
    }
    int built = 0;
    for (const auto& r : all) {
        if (!r)
            continue;
        ++built;
        // Each buffer must parse as exactly one frame with nothing left over, and it must pass the
        // reader's own checks.
        const auto frames = ReadFrames(r->GetBuffer());
        ASSERT_EQ(frames.size(), 1u) << testhex::Text(r->GetBuffer());
        EXPECT_TRUE(frames[0].Good()) << testhex::Text(r->GetBuffer());
        // No frame exceeds 312 bytes, the size of the largest payload (296) plus framing.
        EXPECT_LE(r->GetLength(), 312);
        EXPECT_EQ(frames[0].zero, 0);
    }
    EXPECT_EQ(built, 1540); // every call above except the library effects of sources 0..20
}

} // namespace
