/*
 * Exercises the microphone and music input models against the shared device image g_DeviceImage.
 * The setters are checked for the value they keep and for the stamp they raise when g_bLinkSynced
 * is set. The text getters are checked in both languages via g_bChineseUI. Further tests cover
 * loading and filling whole records, the group and band senders that write one 8-byte slot and
 * optionally return a frame, the equaliser stamps and force-off, archiving, copying and the
 * response curve. Live, FillLive and LiveSlot compare image bytes against a per-index filler, so
 * any byte a call writes outside its own field shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/MIC_InData.h"
#include "model/Music_InData.h"
#include "platform/core/Archive.h"
#include "protocol/DeviceFrame.h"
#include "tests/model/ChannelFixture.h"

namespace
{

using Block = std::array<BYTE, image::kInputBlockSize>;
using Slot = std::array<BYTE, image::kItemSize>;

// Shared helpers that view one input block of g_DeviceImage, selected by the mic flag, and fill or
// read it.
class InputDataTest : public ChannelFixture
{
protected:
    // Returns a span over the live microphone block when mic is true, otherwise over the live
    // music block; writes through it land in g_DeviceImage.
    static std::span<BYTE, image::kInputBlockSize> Live(bool mic)
    {
        return mic ? g_DeviceImage.Mic() : g_DeviceImage.Music();
    }
    // A recognisable filler for bytes that a test expects to stay as they were.
    static BYTE Filler(std::size_t i) { return static_cast<BYTE>(0x80 | i); }
    // Puts Filler(i) in every byte of the chosen block, so after a call any byte still equal to
    // Filler(i) was not written.
    static void FillLive(bool mic)
    {
        auto live = Live(mic);
        for (std::size_t i = 0; i < live.size(); ++i)
            live[i] = Filler(i);
    }
    // Copies the 8 bytes of slot number slot, which start at byte slot * 8; slot 9, for example,
    // gives bytes 72 to 79.
    static Slot LiveSlot(bool mic, int slot)
    {
        Slot s {};
        std::copy_n(Live(mic).begin() + slot * 8, 8, s.begin());
        return s;
    }
};

// Stamps in the order level group, name, threshold, dynamics group.
enum StampIndex { kNoStamp = -1, kLevel, kName, kThreshold, kDynamics };

// Reads the four stamps in StampIndex order, so an index from that enum picks the matching entry.
std::array<BOOL, 4> Stamps(const CInputData& in)
{
    return { in.GetGroupAStamp(), in.GetNameStamp(), in.GetThresholdStamp(), in.GetGroupCStamp() };
}

// One setter check: set applies the edit, get reads the result back as an int, expected is that
// result, and stamp is the StampIndex the edit must raise, or kNoStamp when none may be raised.
template <class T> struct SetterCase {
    const char* name;
    std::function<void(T&)> set;
    std::function<int(const T&)> get;
    int expected;
    int stamp;
};

// Runs every case twice, once unsynchronised and once synchronised, each time on a freshly built
// object.
template <class T> void CheckSetters(const std::vector<SetterCase<T>>& cases)
{
    for (const int synced : { 0, 1 }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (synced ? " (synchronised)" : " (not synchronised)"));
            // The flag is cleared before construction and set only afterwards, so whatever stamps
            // the constructor raises, the ones checked below come from the setter under test.
            g_bLinkSynced = 0;
            T in;
            g_bLinkSynced = synced;
            c.set(in);
            EXPECT_EQ(c.get(in), c.expected);
            const auto stamps = Stamps(in);
            // Only the case's own stamp may equal synced; all others must be 0, and kNoStamp (-1)
            // never matches, so those cases expect four zeros.
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ(stamps[static_cast<std::size_t>(s)], s == c.stamp ? synced : 0) << "stamp " << s;
        }
    }
}

TEST_F(InputDataTest, MicrophoneSettersStoreAndStampTheirGroup)
{
    using M = CMIC_InData;
    // The edge cases below pin the microphone's rules. Gain 0 mutes, and a later gain of 40
    // unmutes it. Muting leaves device gain 0. The dynamics level keeps 16 signed bits, so 0x18000
    // reads back as 0x8000, that is -32768. Names are cut to 8 bytes. The level item keeps its low
    // byte, so 0x109 gives 9.
    CheckSetters<M>({
        { "level", [](M& m) { m.SetLevel(3); }, [](const M& m) { return m.GetLevel(); }, 3, kLevel },
        { "on/off", [](M& m) { m.SetOnOff(0); }, [](const M& m) { return m.GetOnOff(); }, 0, kLevel },
        { "switch 74", [](M& m) { m.SetSwitch74(0); }, [](const M& m) { return m.GetSwitch74(); }, 0, kLevel },
        { "polarity", [](M& m) { m.SetPolarity(1); }, [](const M& m) { return m.GetPolarity(); }, 1, kLevel },
        { "delay", [](M& m) { m.SetDelay(150); }, [](const M& m) { return m.GetDelay(); }, 150, kLevel },
        { "gain", [](M& m) { m.SetGain(55); }, [](const M& m) { return m.GetDeviceGain(); }, 55, kLevel },
        { "gain 0 mutes", [](M& m) { m.SetGain(0); }, [](const M& m) { return m.GetMute(); }, 1, kLevel },
        { "gain 40 unmutes", [](M& m) { m.SetGain(0), m.SetGain(40); }, [](const M& m) { return m.GetDeviceGain(); },
            40, kLevel },
        { "mute", [](M& m) { m.SetMute(1); }, [](const M& m) { return m.GetDeviceGain(); }, 0, kLevel },
        { "threshold", [](M& m) { m.SetThreshold(90); }, [](const M& m) { return m.GetThreshold(); }, 90, kThreshold },
        { "dynamics level", [](M& m) { m.SetDynLevel(321); }, [](const M& m) { return m.GetDynLevel(); }, 321,
            kDynamics },
        { "dynamics level is 16-bit", [](M& m) { m.SetDynLevel(0x18000); }, [](const M& m) { return m.GetDynLevel(); },
            -32768, kDynamics },
        { "value A", [](M& m) { m.SetDynA(7); }, [](const M& m) { return m.GetDynA(); }, 7, kDynamics },
        { "value B", [](M& m) { m.SetDynB(9); }, [](const M& m) { return m.GetDynB(); }, 9, kDynamics },
        { "name", [](M& m) { m.SetName("Vox"); }, [](const M& m) { return int(m.GetNameText() == "Vox"); }, 1, kName },
        { "name of eight bytes fills the field", [](M& m) { m.SetName("ABCDEFGHIJ"); },
            [](const M& m) { return int(m.GetNameText() == "ABCDEFGH"); }, 1, kName },
        { "level item keeps its low byte", [](M& m) { m.SetLevelItem(0x109); },
            [](const M& m) { return m.GetLevelItem(); }, 9, kNoStamp },
        { "channel", [](M& m) { m.SetChannel(5); }, [](const M& m) { return m.GetChannel(); }, 5, kNoStamp },
    });
}

TEST_F(InputDataTest, MusicSettersStoreAndStampTheirGroup)
{
    using M = CMusic_InData;
    // Unlike the microphone, the music here keeps a dynamics level of 70000 whole, keeps the
    // 10-character name whole, and is not muted by gain 0, so a following gain of 60 shows as
    // device gain 60. The name item keeps its low byte, so 0x10D gives 13.
    CheckSetters<M>({
        { "on/off", [](M& m) { m.SetOnOff(1); }, [](const M& m) { return m.GetOnOff(); }, 1, kLevel },
        { "polarity", [](M& m) { m.SetPolarity(1); }, [](const M& m) { return m.GetPolarity(); }, 1, kLevel },
        { "delay", [](M& m) { m.SetDelay(99); }, [](const M& m) { return m.GetDelay(); }, 99, kLevel },
        { "gain", [](M& m) { m.SetGain(0); }, [](const M& m) { return m.GetGain(); }, 0, kLevel },
        { "gain 0 does not mute", [](M& m) { m.SetGain(0), m.SetGain(60); },
            [](const M& m) { return m.GetDeviceGain(); }, 60, kLevel },
        { "threshold", [](M& m) { m.SetThreshold(0); }, [](const M& m) { return m.GetThreshold(); }, 0, kThreshold },
        { "dynamics level", [](M& m) { m.SetDynLevel(70000); }, [](const M& m) { return m.GetDynLevel(); }, 70000,
            kDynamics },
        { "value A", [](M& m) { m.SetDynA(7); }, [](const M& m) { return m.GetDynA(); }, 7, kDynamics },
        { "value B", [](M& m) { m.SetDynB(9); }, [](const M& m) { return m.GetDynB(); }, 9, kDynamics },
        { "name is kept whole", [](M& m) { m.SetName("Background"); },
            [](const M& m) { return int(m.GetName() == "Background"); }, 1, kName },
        { "name item keeps its low byte", [](M& m) { m.SetNameItem(0x10D); },
            [](const M& m) { return m.GetNameItem(); }, 13, kNoStamp },
    });
}

TEST_F(InputDataTest, ConstructedAsTheRouteSetsThemUp)
{
    // Default state of a new microphone: its name, channel 0 and colours, 11 equaliser entries and
    // switch 74 on.
    const CMIC_InData mic;
    EXPECT_EQ(mic.GetNameText(), "Mic 1");
    EXPECT_EQ(mic.GetChannel(), 0);
    EXPECT_EQ(mic.GetColor(), RGB(255, 128, 51));
    EXPECT_EQ(mic.GetGpColor(), (ArgbColor { 255, 255, 128, 51 }));
    EXPECT_EQ(mic.GetEqCount(), 11);
    EXPECT_EQ(mic.GetSwitch74(), 1);
    // A new music input sits on channel 2 and reports 9 bands.
    const CMusic_InData music;
    EXPECT_EQ(music.GetName(), "Music 1");
    EXPECT_EQ(music.GetChannel(), 2);
    EXPECT_EQ(music.GetColor(), RGB(54, 121, 237));
    EXPECT_EQ(music.GetBandCount(), 9);
    // Both kinds share the equaliser layout: entries 9 and 10 are the high- and low-pass
    // crossovers, band 4 starts at 632 Hz, and no stamp is raised by construction.
    for (const CInputData* in : { static_cast<const CInputData*>(&mic), static_cast<const CInputData*>(&music) }) {
        EXPECT_EQ(in->GetEq().GetAt(9)->GetKind(), kHighPass);
        EXPECT_EQ(in->GetEq().GetAt(10)->GetKind(), kLowPass);
        EXPECT_EQ(in->GetEq().GetAt(4)->GetFreq(), 632);
        EXPECT_EQ(Stamps(*in), (std::array<BOOL, 4> {}));
    }
}

// ---- Texts ---------------------------------------------------------------------

TEST_F(InputDataTest, Texts)
{
    // Pairs a text getter with the text expected in each language; the getter runs after
    // g_bChineseUI is set, so one object serves both languages.
    struct Case {
        const char* name;
        std::function<std::string()> text;
        const char* english;
        const char* chinese;
    };
    CMIC_InData mic;
    CMusic_InData music;
    // One object with level 3, inverted polarity and off serves three cases at once.
    CMIC_InData level3;
    level3.SetLevel(3);
    level3.SetPolarity(1);
    level3.SetOnOff(0);
    // The expected delay texts trace the scale. Step 99 reads 9.9 ms and 100 reads 10.0 ms. Step
    // 150 reads 60.0 ms, that is 10 + 50 steps of 1 ms.
    CMIC_InData delay99, delay100, delay150, threshold120, threshold0;
    delay99.SetDelay(99);
    delay100.SetDelay(100);
    delay150.SetDelay(150);
    // Threshold texts: 120 reads 0.0 dBu, the default reads -80.0 dBu and 0 reads OFF. With the
    // music default of 40 that is 1 dB per step from 40 up to 120.
    threshold120.SetThreshold(120);
    threshold0.SetThreshold(0);
    const Case cases[] = {
        { "mic level", [&] { return mic.GetLevelText(); }, " OFF ", " 关 " },
        { "mic level 3", [&] { return level3.GetLevelText(); }, " 3Level", " 3级" },
        { "mic gain", [&] { return mic.GetGainText(); }, "-40dB", "-40dB" },
        { "mic polarity", [&] { return mic.GetPolarityText(); }, "Pol+", "正相" },
        { "inverted polarity", [&] { return level3.GetPolarityText(); }, "Pol-", "反相" },
        { "mic on/off", [&] { return mic.GetOnOffText(); }, "On", "On" },
        { "off", [&] { return level3.GetOnOffText(); }, "OFF", "OFF" },
        { "mic delay", [&] { return mic.GetDelayText(); }, "0.0ms", "0.0ms" },
        { "delay 99", [&] { return delay99.GetDelayText(); }, "9.9ms", "9.9ms" },
        { "delay 100", [&] { return delay100.GetDelayText(); }, "10.0ms", "10.0ms" },
        { "delay 150", [&] { return delay150.GetDelayText(); }, "60.0ms", "60.0ms" },
        { "mic dynamics", [&] { return mic.GetDynText(); }, "20.0", "20.0" },
        { "mic threshold", [&] { return mic.GetThresholdText(); }, "-80.0dBu", "-80.0dBu" },
        { "threshold 120", [&] { return threshold120.GetThresholdText(); }, "0.0dBu", "0.0dBu" },
        { "threshold 0", [&] { return threshold0.GetThresholdText(); }, "OFF", "OFF" },
        { "music gain", [&] { return music.GetGainText(); }, "-20dB", "-20dB" },
        { "music on/off", [&] { return music.GetOnOffText(); }, "OFF", "OFF" },
        { "music polarity", [&] { return music.GetPolarityText(); }, "Pol+", "正相" },
        { "music dynamics", [&] { return music.GetDynText(); }, "20.0", "20.0" },
        { "music threshold", [&] { return music.GetThresholdText(); }, "-80.0dBu", "-80.0dBu" },
    };
    // Each case is checked in English first, then in Chinese.
    for (const int chinese : { 0, 1 }) {
        g_bChineseUI = chinese;
        for (const Case& c : cases)
            EXPECT_EQ(c.text(), chinese ? c.chinese : c.english) << c.name;
    }
}

// ---- Image records ---------------------------------------------------------------

// A block whose every field holds a value that the model keeps exactly, and
// a filler in the bytes that belong to no field.
Block SourceBlock(const char* name)
{
    // Layout built here. Bytes 0 to 71 hold the nine bands at 8 bytes each, and 72 to 79 the level
    // slot. Bytes 80 to 87 hold the filters, byte 88 the threshold, 96 to 99 the dynamics and 104
    // onward the name. Bytes 89 to 95 and 100 to 103 keep their 0x40 + i filler.
    Block b {};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<BYTE>(0x40 + i);
    const BandRecord bands[9] = {
        { 40, 430, 20, 0, kLowShelf },
        { 90, 600, 4, 2, kPeaking },
        { 160, 550, 50, 3, kPeaking },
        { 300, 799, 295, 8, kPeaking },
        { 700, 401, 15, 2, kPeaking },
        { 1300, 500, 100, 1, kHighShelf },
        { 2500, 700, 7, 2, kPeaking },
        { 5000, 599, 33, 2, kPeaking },
        { 20000, 410, 12, 1, kHighShelf },
    };
    for (std::size_t n = 0; n < 9; ++n)
        bands[n].Write(std::span<BYTE, 8>(b.data() + 8 * n, 8));
    // Little-endian fields: bytes 4 and 5 give 0x0123 = 291 and bytes 6 and 7 give 0xFFF6 = -10.
    const Slot level { 5, 1, 0, 1, 0x23, 0x01, 0xF6, 0xFF }; // delay 291, gain -10
    // 0x0050 = 80 Hz for the high pass and 0x3A98 = 15000 Hz for the low pass, each followed by a
    // family byte and a slope byte.
    const Slot filters { 0x50, 0x00, 1, 3, 0x98, 0x3A, 0, 5 }; // 80 Hz, 15000 Hz
    // 0x8001 read signed is -32767, then values A = 7 and B = 9; only these four bytes are copied,
    // so bytes 100 to 103 stay filler.
    const Slot dynamics { 0x01, 0x80, 7, 9, 0x64, 0x65, 0x66, 0x67 }; // level -32767
    std::copy(level.begin(), level.end(), b.begin() + 72);
    std::copy(filters.begin(), filters.end(), b.begin() + 80);
    b[88] = 90;
    std::copy(dynamics.begin(), dynamics.begin() + 4, b.begin() + 96);
    // Zeroes the whole name area before copying, so a name shorter than the field is terminated.
    std::fill(b.begin() + 104, b.end(), BYTE { 0 });
    std::copy_n(name, std::char_traits<char>::length(name), b.begin() + 104);
    return b;
}

// Bytes a microphone record reads and writes, matching the SourceBlock layout.
bool MicOwns(std::size_t i)
{
    return i <= 88 || (i >= 96 && i <= 99) || i >= 104;
}
// The music owns the same bytes except 72 and 74, which in the level-group cases below carry the
// microphone's level and switch 74.
bool MusicOwns(std::size_t i)
{
    return MicOwns(i) && i != 72 && i != 74;
}

TEST_F(InputDataTest, LoadThenFillGivesTheExactBytesAndLeavesForeignBytes)
{
    // Runs once per input kind. The live block is pre-filled, so the FillRecord check below can
    // tell owned bytes from foreign ones.
    for (const bool mic : { true, false }) {
        SCOPED_TRACE(mic ? "microphone" : "music");
        const Block src = SourceBlock("Vox 7");
        FillLive(mic);
        CMIC_InData m;
        CMusic_InData u;
        CInputData& in = mic ? static_cast<CInputData&>(m) : u;
        in.LoadRecord(src);

        // The values traced in SourceBlock: gain -10, delay 291, dynamics level -32767, threshold
        // 90 and high pass at 80 Hz.
        EXPECT_EQ(in.GetGain(), -10);
        EXPECT_EQ(in.GetDelay(), 291);
        EXPECT_EQ(in.GetDynLevel(), -32767);
        EXPECT_EQ(in.GetDynB(), 9);
        EXPECT_EQ(in.GetThreshold(), 90);
        EXPECT_EQ(in.GetHighPass()->GetFreq(), 80);
        EXPECT_EQ(in.GetLowPass()->GetSlope(), 5);
        EXPECT_EQ(in.GetEqBand(5)->GetKind(), kHighShelf);
        EXPECT_EQ(mic ? m.GetNameText() : u.GetName(), "Vox 7");
        if (mic) {
            EXPECT_EQ(m.GetLevel(), 5);
        }
        // Loading stamps nothing.
        EXPECT_EQ(Stamps(in), (std::array<BOOL, 4> {}));
        // Indices 0 to 10 cover the nine bands plus both crossovers; loading must leave none of
        // them pending.
        for (int n = 0; n < 11; ++n)
            EXPECT_FALSE(in.GetEqBand(n)->IsPending()) << n;

        in.FillRecord();
        const auto live = Live(mic);
        // Owned bytes must equal the source exactly; every other byte must still hold Filler(i),
        // so neither load nor fill wrote it.
        for (std::size_t i = 0; i < live.size(); ++i) {
            const bool owned = mic ? MicOwns(i) : MusicOwns(i);
            EXPECT_EQ(live[i], owned ? src[i] : Filler(i)) << "byte " << i;
        }
    }
}

TEST_F(InputDataTest, MuteFollowsTheGainFieldOnlyForTheMicrophone)
{
    Block b = SourceBlock("x");
    // Zeroes the little-endian gain field at bytes 78 and 79.
    b[78] = b[79] = 0;
    CMIC_InData mic;
    mic.LoadRecord(b);
    // Loading a gain of 0 mutes the microphone.
    EXPECT_EQ(mic.GetMute(), 1);

    // The music keeps its mute when a block with gain 0 is loaded...
    CMusic_InData music;
    music.LoadRecord(b);
    EXPECT_EQ(music.GetGain(), 0);
    music.SetGain(60);
    EXPECT_EQ(music.GetDeviceGain(), 60);

    // ...but an archive with gain 0 mutes it, and a later gain leaves it muted.
    std::vector<BYTE> buf;
    {
        CMusic_InData silent;
        silent.SetGain(0);
        // The archive is written inside its own scope, so the store completes before buf is loaded
        // below.
        CArchive ar(buf, CArchive::store);
        silent.Serialize(ar);
    }
    CArchive ar(buf, CArchive::load);
    music.Serialize(ar);
    music.SetGain(60);
    // After loading the muted archive, the new gain is kept but device gain stays 0, and a
    // level-group write puts 0 in both gain bytes.
    EXPECT_EQ(music.GetDeviceGain(), 0);
    EXPECT_EQ(music.GetGainText(), "-20dB");
    music.SendLevelGroup(0);
    EXPECT_EQ(g_DeviceImage.Music()[78], 0);
    EXPECT_EQ(g_DeviceImage.Music()[79], 0);
}

TEST_F(InputDataTest, NamesFromTheProcessorKeepAtMostSevenBytes)
{
    // A processor name field of 8 bytes, the text expected after loading, and the 8 bytes written
    // back by SendName.
    struct Case {
        const char* name;
        std::array<BYTE, 8> field;
        const char* text;
        std::array<BYTE, 8> written;
    };
    // The first case shows eight ASCII bytes cut to seven. The second shows a two-byte character
    // starting at index 6 dropped whole, leaving six. The third shows seven bytes ending in a
    // terminator kept as they are, with the two-byte character at indices 4 and 5.
    const Case cases[] = {
        { "eight ASCII", { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H' }, "ABCDEFG",
            { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 0 } },
        { "double-byte character across the seventh byte", { 'A', 'B', 'C', 'D', 'E', 'F', 0xD6, 0xD0 }, "ABCDEF",
            { 'A', 'B', 'C', 'D', 'E', 'F', 0, 0 } },
        { "seven with terminator", { 'M', 'i', 'c', ' ', 0xD6, 0xD0, '1', 0 }, "Mic 中1",
            { 'M', 'i', 'c', ' ', 0xD6, 0xD0, '1', 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block b = SourceBlock("");
        std::copy(c.field.begin(), c.field.end(), b.begin() + 104);
        CMIC_InData mic;
        CMusic_InData music;
        mic.LoadRecord(b);
        music.LoadRecord(b);
        EXPECT_EQ(mic.GetNameText(), c.text);
        EXPECT_EQ(music.GetName(), c.text);
        // Argument 0 writes the name slot without building a frame, as the group-sender test
        // checks.
        mic.SendName(0);
        music.SendName(0);
        EXPECT_TRUE(std::equal(c.written.begin(), c.written.end(), g_DeviceImage.Mic().begin() + 104));
        EXPECT_TRUE(std::equal(c.written.begin(), c.written.end(), g_DeviceImage.Music().begin() + 104));
    }
}

// ---- Group senders ------------------------------------------------------------------

TEST_F(InputDataTest, GroupSendersWriteTheirSlotAndFrameIt)
{
    // One sender check: the input kind, a callable that builds a fresh object, applies the edits
    // and calls the sender, the item expected in the frame, and the 8 bytes expected in that slot.
    struct Case {
        const char* name;
        bool mic;
        std::function<std::unique_ptr<CSendData>(BOOL send)> send;
        int item;
        Slot payload;
    };
    // Each call builds a new object, so the run with send 0 and the run with send 1 start from the
    // same defaults.
    const auto micWith = [](auto edit) {
        return [edit](BOOL send) {
            CMIC_InData m;
            return edit(m, send);
        };
    };
    const auto musicWith = [](auto edit) {
        return [edit](BOOL send) {
            CMusic_InData m;
            return edit(m, send);
        };
    };
    const Case cases[] = {
        { "mic level group", true, micWith([](CMIC_InData& m, BOOL s) {
             // Expected bytes: level 3, then 1, 0, 1, delay 0x123 as 0x23 0x01, and gain 55 as 55
             // 0.
             m.SetLevel(3), m.SetSwitch74(0), m.SetPolarity(1), m.SetDelay(0x123), m.SetGain(55);
             return m.SendLevelGroup(s);
         }),
            9, { 3, 1, 0, 1, 0x23, 0x01, 55, 0 } },
        { "mic level group muted", true, micWith([](CMIC_InData& m, BOOL s) {
             // Gain 0 writes 0 into the gain bytes; bytes 2 and 3 are 1 and byte 0 is 0.
             m.SetGain(0);
             return m.SendLevelGroup(s);
         }),
            9, { 0, 0, 1, 1, 0, 0, 0, 0 } },
        { "mic filters", true, micWith([](CMIC_InData& m, BOOL s) {
             m.GetHighPass()->SetFreq(80, 0), m.GetHighPass()->SetFamily(1, 0), m.GetHighPass()->SetSlope(3, 0);
             m.GetLowPass()->SetFreq(15000, 0), m.GetLowPass()->SetFamily(0, 0), m.GetLowPass()->SetSlope(5, 0);
             return m.SendFilters(s);
         }),
            10, { 0x50, 0, 1, 3, 0x98, 0x3A, 0, 5 } },
        { "mic threshold", true, micWith([](CMIC_InData& m, BOOL s) {
             // Only the first byte of slot 11 belongs to the threshold; the other seven must keep
             // their filler.
             m.SetThreshold(90);
             return m.SendThreshold(s);
         }),
            11, { 90, Filler(89), Filler(90), Filler(91), Filler(92), Filler(93), Filler(94), Filler(95) } },
        { "mic dynamics", true, micWith([](CMIC_InData& m, BOOL s) {
             // -2 as a 16-bit value is 0xFE 0xFF; bytes 4 to 7 of the slot must keep their filler.
             m.SetDynLevel(-2), m.SetDynA(7), m.SetDynB(9);
             return m.SendGroupC(s);
         }),
            12, { 0xFE, 0xFF, 7, 9, Filler(100), Filler(101), Filler(102), Filler(103) } },
        { "mic name", true, micWith([](CMIC_InData& m, BOOL s) {
             m.SetName("Vox");
             return m.SendName(s);
         }),
            13, { 'V', 'o', 'x', 0, 0, 0, 0, 0 } },
        { "mic eight-byte name is cut", true, micWith([](CMIC_InData& m, BOOL s) {
             // Eight letters leave room for only seven plus a terminator.
             m.SetName("ABCDEFGH");
             return m.SendName(s);
         }),
            13, { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 0 } },
        { "music level group", false, musicWith([](CMusic_InData& m, BOOL s) {
             // The music writes gain 0x1FF whole as 0xFF 0x01 and leaves bytes 0 and 2 of the slot
             // as filler.
             m.SetOnOff(1), m.SetPolarity(1), m.SetDelay(150), m.SetGain(0x1FF);
             return m.SendLevelGroup(s);
         }),
            9, { Filler(72), 1, Filler(74), 1, 150, 0, 0xFF, 0x01 } },
        { "music filters", false, musicWith([](CMusic_InData& m, BOOL s) {
             // 1000 Hz is 0xE8 0x03. The untouched low pass sends 0x4E20 = 20000 Hz. Both families
             // are kButterworth and both slopes 0.
             m.GetHighPass()->SetFreq(1000, 0);
             return m.SendFilters(s);
         }),
            10, { 0xE8, 0x03, kButterworth, 0, 0x20, 0x4E, kButterworth, 0 } },
        { "music threshold", false, musicWith([](CMusic_InData& m, BOOL s) {
             // 300 keeps only its low byte: 300 - 256 = 44.
             m.SetThreshold(300); // low byte
             return m.SendThreshold(s);
         }),
            11, { 44, Filler(89), Filler(90), Filler(91), Filler(92), Filler(93), Filler(94), Filler(95) } },
        { "music dynamics", false, musicWith([](CMusic_InData& m, BOOL s) {
             // 500 is 0xF4 0x01, value A stays 0, and 0x107 keeps its low byte 7.
             m.SetDynLevel(500), m.SetDynB(0x107);
             return m.SendGroupC(s);
         }),
            12, { 0xF4, 0x01, 0, 7, Filler(100), Filler(101), Filler(102), Filler(103) } },
        { "music name", false, musicWith([](CMusic_InData& m, BOOL s) {
             m.SetName("Background");
             return m.SendName(s);
         }),
            13, { 'B', 'a', 'c', 'k', 'g', 'r', 'o', 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame's item number doubles as the slot index within the block, so item 9 is bytes
        // 72 to 79.
        const int slot = c.item;

        // Without send: the slot is written, no frame.
        FillLive(c.mic);
        // Without send, the slot is written and no frame is returned.
        EXPECT_EQ(c.send(0), nullptr);
        EXPECT_EQ(LiveSlot(c.mic, slot), c.payload);

        FillLive(c.mic);
        const auto f = FrameBytes(c.send(1));
        // 24 bytes are a 16-byte header plus the 8-byte slot, as the whole-record frame of 16 +
        // block size confirms.
        ASSERT_EQ(f.size(), 24u);
        EXPECT_EQ(f[frame::kClass], CMD_WRITE);
        EXPECT_EQ(f[frame::kSource], 0);
        EXPECT_EQ(f[frame::kBlock], c.mic ? BLOCK_MIC : BLOCK_MUSIC);
        // The channel byte matches each kind's default channel, 0 or 2.
        EXPECT_EQ(f[frame::kChannel], c.mic ? 0 : 2);
        EXPECT_EQ(f[frame::kItem], c.item);
        EXPECT_EQ(f[frame::kLinkFlag], 0);
        EXPECT_EQ(Payload(f), std::vector<BYTE>(c.payload.begin(), c.payload.end()));
        EXPECT_EQ(LiveSlot(c.mic, slot), c.payload);
        // Only the group's slot changed.
        for (std::size_t i = 0; i < image::kInputBlockSize; ++i) {
            // Every byte outside the group's slot must keep its filler.
            if (i / 8 != static_cast<std::size_t>(slot)) {
                EXPECT_EQ(Live(c.mic)[i], Filler(i)) << "byte " << i;
            }
        }
    }
}

TEST_F(InputDataTest, BandSenderTakesTheBandAndTheItemGiven)
{
    // Gain index 230 on the 632 Hz band goes out under item 4.
    CMIC_InData mic;
    mic.GetEqBand(4)->SetGainIndex(230);
    // The second argument sets the frame's item independently of the band index.
    const auto f = FrameBytes(mic.SendBand(4, 4));
    ASSERT_EQ(f.size(), 24u);
    EXPECT_EQ(f[frame::kBlock], BLOCK_MIC);
    EXPECT_EQ(f[frame::kItem], 4);
    // 632 Hz, 400 + 230, 0.2 octave, slope 2, peaking.
    EXPECT_EQ(Payload(f), (std::vector<BYTE> { 0x78, 0x02, 0x76, 0x02, 0x0F, 0x00, 0x02, 0x00 }));
    EXPECT_EQ(LiveSlot(true, 4), (Slot { 0x78, 0x02, 0x76, 0x02, 0x0F, 0x00, 0x02, 0x00 }));

    CMusic_InData music;
    // The music's ninth band goes out untouched: 0x2710 = 10000 Hz, and 0x0258 = 600 = 400 + the
    // default index 200.
    const auto g = FrameBytes(music.SendBand(8, 8));
    EXPECT_EQ(g[frame::kBlock], BLOCK_MUSIC);
    EXPECT_EQ(g[frame::kChannel], 2);
    EXPECT_EQ(g[frame::kItem], 8);
    EXPECT_EQ(Payload(g), (std::vector<BYTE> { 0x10, 0x27, 0x58, 0x02, 0x0F, 0x00, 0x00, 0x02 }));

    // The crossovers and indices outside the bands are no band: nothing written or sent.
    const auto before = g_DeviceImage.bytes;
    // Index 9 and 10 are the crossovers and -1 and 11 lie outside; each gives null and leaves the
    // whole image as captured in before.
    for (const int n : { -1, 9, 10, 11 })
        EXPECT_EQ(mic.SendBand(n, 9), nullptr) << n;
    EXPECT_EQ(g_DeviceImage.bytes, before);
}

TEST_F(InputDataTest, WholeRecordFrames)
{
    CMIC_InData mic;
    mic.SetGain(0);
    // The payload of a whole-record frame is the entire live block, which the call has just
    // written.
    const auto f = FrameBytes(mic.SendRecord(0));
    ASSERT_EQ(f.size(), 16u + image::kInputBlockSize);
    EXPECT_EQ(f[frame::kBlock], BLOCK_MIC);
    EXPECT_EQ(f[frame::kItem], 0);
    const auto live = g_DeviceImage.Mic();
    EXPECT_EQ(Payload(f), std::vector<BYTE>(live.begin(), live.end()));
    // The default name starts with 'M' at byte 104, and the muted gain has put 0 at byte 78.
    EXPECT_EQ(live[104], 'M');
    EXPECT_EQ(live[78], 0);

    CMusic_InData music;
    const auto g = FrameBytes(music.SendRecord(3));
    ASSERT_EQ(g.size(), 16u + image::kInputBlockSize);
    // The argument becomes the frame's source byte.
    EXPECT_EQ(g[frame::kSource], 3);
    EXPECT_EQ(g[frame::kBlock], BLOCK_MUSIC);
    EXPECT_EQ(g[frame::kChannel], 2);
    // A source of 41 gives no frame.
    EXPECT_EQ(music.SendRecord(41), nullptr);
}

TEST_F(InputDataTest, AChannelThatAddressesNoBlockWritesAndSendsNothing)
{
    CMIC_InData mic;
    CMusic_InData music;
    // Each input is moved to a channel that selects no block for its kind.
    mic.SetChannel(1);
    music.SetChannel(0);
    // The whole image is captured so that any write by any sender or by FillRecord shows as a
    // difference.
    const auto before = g_DeviceImage.bytes;
    for (CInputData* in : { static_cast<CInputData*>(&mic), static_cast<CInputData*>(&music) }) {
        in->FillRecord();
        EXPECT_EQ(in->SendRecord(0), nullptr);
        EXPECT_EQ(in->SendLevelGroup(1), nullptr);
        EXPECT_EQ(in->SendFilters(1), nullptr);
        EXPECT_EQ(in->SendThreshold(1), nullptr);
        EXPECT_EQ(in->SendGroupC(1), nullptr);
        EXPECT_EQ(in->SendName(1), nullptr);
        EXPECT_EQ(in->SendBand(0, 0), nullptr);
    }
    EXPECT_EQ(g_DeviceImage.bytes, before);
}

// ---- Stamps of the equaliser ---------------------------------------------------------

TEST_F(InputDataTest, ACrossoverRaisedWhileSynchronisedIsTakenInSteps)
{
    // While synchronised, raising the high pass with its second argument set to 1 leaves it
    // pending; TakeFilterChange then gives one step per call until it returns false.
    CMusic_InData music;
    g_bLinkSynced = 1;
    music.GetHighPass()->SetFreq(80, 1);
    std::vector<int> sent;
    while (music.TakeFilterChange())
        sent.push_back(FrameBytes(music.SendFilters(1))[frame::kPayload]);
    // The frame's first payload byte is the high pass's low frequency byte: 40 first, then 80
    // twice, after which nothing is pending.
    EXPECT_EQ(sent, (std::vector<int> { 40, 80, 80 }));
    EXPECT_FALSE(music.GetHighPass()->IsPending());
}

TEST_F(InputDataTest, AllModifiedSetsAndClearsEveryStamp)
{
    CMIC_InData mic;
    // The band's target is 1000 Hz while its device value is 250, so it counts as still on its
    // way.
    mic.GetEqBand(2)->SetFreq(1000, 0);
    mic.GetEqBand(2)->SetDeviceFreq(250); // still on its way
    // Setting all modified raises all four stamps and marks all 11 equaliser entries pending.
    mic.SetAllModified(1);
    EXPECT_EQ(Stamps(mic), (std::array<BOOL, 4> { 1, 1, 1, 1 }));
    for (int n = 0; n < 11; ++n)
        EXPECT_TRUE(mic.GetEqBand(n)->IsPending()) << n;
    // Clearing both lowers the stamps and moves the device value to the target, so band 2 reads
    // 1000.
    mic.SetAllModified(0); // a clear settles the band still on its way
    EXPECT_EQ(Stamps(mic), (std::array<BOOL, 4> {}));
    for (int n = 0; n < 11; ++n)
        EXPECT_FALSE(mic.GetEqBand(n)->IsPending()) << n;
    EXPECT_EQ(mic.GetEqBand(2)->GetDeviceFreq(), 1000);
}

TEST_F(InputDataTest, ForceOffReachesTheCrossoversOnlyOnTheMicrophone)
{
    CMIC_InData mic;
    CMusic_InData music;
    for (CInputData* in : { static_cast<CInputData*>(&mic), static_cast<CInputData*>(&music) }) {
        // A new set of bands counts as bypassed; index 250 on one band, against the default 200,
        // ends that.
        EXPECT_TRUE(in->UpdateAllBypassed()); // fresh bands are flat
        in->GetEqBand(3)->SetGainIndex(250);
        EXPECT_FALSE(in->UpdateAllBypassed());
        EXPECT_FALSE(in->GetAllBypassed());
        // Forcing off makes the set bypassed again and marks the bands forced off; lifting the
        // force restores the earlier state.
        in->SetAllForceOff(1);
        EXPECT_TRUE(in->UpdateAllBypassed());
        EXPECT_TRUE(in->GetEqBand(8)->IsForcedOff());
        in->SetAllForceOff(0);
        EXPECT_FALSE(in->UpdateAllBypassed());
    }
    // Only the microphone passes force-off on to its crossovers.
    mic.SetAllForceOff(1);
    music.SetAllForceOff(1);
    EXPECT_TRUE(mic.GetHighPass()->IsForcedOff());
    EXPECT_TRUE(mic.GetLowPass()->IsForcedOff());
    EXPECT_FALSE(music.GetHighPass()->IsForcedOff());
    EXPECT_FALSE(music.GetLowPass()->IsForcedOff());
}

// ---- Archive and copies ------------------------------------------------------------------

TEST_F(InputDataTest, ArchiveRoundTripAndAFailedLoadChangesNothing)
{
    // Values that differ from the defaults, so the loaded copy proves each one crossed the
    // archive.
    CMIC_InData mic;
    mic.SetName("Lead");
    mic.SetLevel(4);
    mic.SetSwitch74(0);
    mic.SetGain(0);
    mic.SetDynLevel(-5);
    mic.SetDynB(6);
    mic.GetEqBand(1)->SetGainIndex(300);
    std::vector<BYTE> buf;
    {
        CArchive ar(buf, CArchive::store);
        mic.Serialize(ar);
    }
    CMIC_InData copy;
    {
        CArchive ar(buf, CArchive::load);
        copy.Serialize(ar);
    }
    EXPECT_EQ(copy.GetNameText(), "Lead");
    EXPECT_EQ(copy.GetLevel(), 4);
    EXPECT_EQ(copy.GetSwitch74(), 0);
    // The saved gain of 0 comes back as mute, and the loaded copy has no stamps raised.
    EXPECT_EQ(copy.GetMute(), 1);
    EXPECT_EQ(copy.GetDynLevel(), -5);
    EXPECT_EQ(copy.GetDynB(), 6);
    EXPECT_EQ(copy.GetEqBand(1)->GetGainIndex(), 300);
    EXPECT_EQ(Stamps(copy), (std::array<BOOL, 4> {}));

    // The archive is cut by its last 3 bytes, so loading it runs out of data.
    std::vector<BYTE> cut(buf.begin(), buf.end() - 3);
    CMIC_InData fresh;
    CArchive ar(cut, CArchive::load);
    // The load throws, and the fresh object keeps every default checked: "Mic 1", level 0, device
    // gain 40 and gain index 200.
    EXPECT_THROW(fresh.Serialize(ar), CArchiveException);
    EXPECT_EQ(fresh.GetNameText(), "Mic 1");
    EXPECT_EQ(fresh.GetLevel(), 0);
    EXPECT_EQ(fresh.GetDeviceGain(), 40);
    EXPECT_EQ(fresh.GetEqBand(1)->GetGainIndex(), 200);
}

TEST_F(InputDataTest, CopiesTakeTheirListedValues)
{
    CMusic_InData src;
    src.SetName("Src");
    src.SetOnOff(1);
    src.SetPolarity(1);
    src.SetDelay(12);
    src.SetThreshold(77);
    src.SetDynLevel(-7);
    src.SetDynA(3);
    src.SetDynB(4);
    src.GetEqBand(0)->SetGainIndex(260);
    CMusic_InData dst;
    // CopyFrom carries the name, switches, delay, dynamics and bands, but not the threshold, so
    // the default 40 stays.
    dst.CopyFrom(src);
    EXPECT_EQ(dst.GetName(), "Src");
    EXPECT_EQ(dst.GetOnOff(), 1);
    EXPECT_EQ(dst.GetPolarity(), 1);
    EXPECT_EQ(dst.GetDelay(), 12);
    EXPECT_EQ(dst.GetThreshold(), 40); // not copied
    EXPECT_EQ(dst.GetDynLevel(), -7);
    EXPECT_EQ(dst.GetDynA(), 3);
    EXPECT_EQ(dst.GetDynB(), 4);
    EXPECT_EQ(dst.GetEqBand(0)->GetGainIndex(), 260);

    CMIC_InData mutedSrc, dstMic;
    mutedSrc.SetName("Lead");
    mutedSrc.SetGain(0);
    mutedSrc.SetLevel(6);
    // The microphone copies its mute but not its level; copying an unmuted source afterwards
    // brings device gain back to 40.
    dstMic.CopyFrom(mutedSrc);
    EXPECT_EQ(dstMic.GetNameText(), "Lead");
    EXPECT_EQ(dstMic.GetMute(), 1);
    EXPECT_EQ(dstMic.GetLevel(), 0); // not copied
    CMIC_InData loud;
    dstMic.CopyFrom(loud);
    EXPECT_EQ(dstMic.GetDeviceGain(), 40);
}

// ---- Curve -------------------------------------------------------------------------------

TEST_F(InputDataTest, CurveIsTheEqualiserSumWhateverTheGain)
{
    CMIC_InData mic;
    // A 600 by 400 area at the origin: the flat line lies at y 210 and each point's x is FreqToX
    // of its frequency plus 35.
    mic.InitCurve(0, 0, 600, 400);
    EXPECT_EQ(mic.GetPlotHeight(), 400);
    EXPECT_EQ(mic.GetCurveOffset(), 210);
    for (std::size_t i = 0; i < kFreqPoints; ++i) {
        EXPECT_EQ(mic.GetCurvePoints()[i].x, FreqToX(g_FreqTable[i], 600) + 35);
        EXPECT_EQ(mic.GetCurvePoints()[i].y, 210);
    }
    mic.GetEqBand(4)->SetGainIndex(300); // +10 dB at 632 Hz
    // The input gain does not shift the curve; at the band's frequency the curve equals the
    // equaliser sum and lies above the flat line, with a smaller y.
    mic.SetGain(10);
    mic.UpdateCurve();
    const auto& sum = mic.GetEq().GetSumPoints();
    // Converts 632 Hz to its index in the frequency table, so the checks hit the boosted band's
    // point.
    const std::size_t peak = static_cast<std::size_t>(FreqToIndex(632));
    EXPECT_EQ(mic.GetCurvePoints()[peak].y, sum[peak].y);
    EXPECT_LT(mic.GetCurvePoints()[peak].y, 210);
    EXPECT_DOUBLE_EQ(mic.GetCurvePointsF()[peak].Y, mic.GetEq().GetSumPointsF()[peak].Y);
    EXPECT_DOUBLE_EQ(mic.GetCurvePointsF()[peak].X, FreqToXf(g_FreqTable[peak], 600) + 35.0);

    // One band's own curve: the high-pass alone is flat at 632 Hz.
    mic.UpdateCurveForBand(9);
    EXPECT_EQ(mic.GetCurvePoints()[peak].y, 210);
}

} // namespace
