/*
 * Exercises CKTV_OutData through OutputFixture's ten outputs, covering start values, display texts
 * in both languages, the EQ curve over a plot area, equaliser and whole-output copies, archive
 * round trips and the mix-byte rules. Link groups come from g_nLinkGroup, where an entry naming
 * another output puts both outputs in one group. Cases show each grouped setter copying its value
 * whatever g_bLinkSynced holds, with the flag deciding only whether stamps are set. Rebuild
 * restores image, groups and flags between table cases. Stamps are read as one five-value array,
 * so a single comparison covers every pending send.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Archive.h"
#include "tests/model/OutputFixture.h"

namespace
{

class OutData : public OutputFixture
{
};

using Stamps = std::array<int, 5>; // name, levels A, gain group, limiter, levels B (StampIndex)

// Packs the five stamps in StampIndex order, so one EXPECT_EQ compares all of them against a
// Stamps value.
Stamps StampsOf(const CKTV_OutData& o)
{
    return { o.GetNameStamp(), o.GetLevelsAStamp(), o.GetGainGroupStamp(), o.GetLimiterStamp(), o.GetLevelsBStamp() };
}

// kNone is one past the last stamp and marks a case whose peer gets no stamp; it is only compared,
// never used as an index.
enum StampIndex { kName, kLevelsA, kGainGroup, kLimiter, kLevelsB, kNone };

TEST_F(OutData, StartValues)
{
    // A bare output with no channel and no output array starts at gain 60 (0.0 dB by the Texts
    // cases), unmuted, threshold 300, attack 106, release 5 and with every stamp clear.
    CKTV_OutData o;
    EXPECT_EQ(o.GetDeviceGain(), 60);
    EXPECT_FALSE(o.IsMuted());
    EXPECT_EQ(o.GetLimitThreshold(), 300);
    EXPECT_EQ(o.GetLimitAttack(), 106);
    EXPECT_EQ(o.GetLimitRelease(), 5);
    EXPECT_EQ(StampsOf(o), (Stamps {}));
    EXPECT_EQ(o.GetMixLevelText1(), "0%"); // mix switch 1 starts set
    EXPECT_EQ(o.GetMixLevelText7(), "80%");
}

TEST_F(OutData, SettersStoreAndStampFromTheSynchronisedFlag)
{
    struct Case {
        const char* name;
        std::function<void(CKTV_OutData&)> set;
        std::function<int(CKTV_OutData&)> get;
        int expected;
        StampIndex stamp;
        StampIndex peerStamp; // stamp set on the other output of the group
        // peerTakesValue says whether output 6 ends up holding the value; polarity stamps the
        // peer's gain group without copying the polarity itself.
        bool peerTakesValue;
    };
    // Bytes 1, 2, 3 and on show which source index landed where: 800 is byte 7 holding 8 with byte
    // 8 still 0, and 10 is byte 7 still 0 with byte 9 holding 10.
    CKTV_OutData::Levels levels {};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = static_cast<BYTE>(i + 1);
    const std::vector<Case> cases = {
        { "gain", [](CKTV_OutData& o) { o.SetGain(45); }, [](CKTV_OutData& o) { return o.GetDeviceGain(); }, 45,
            kGainGroup, kGainGroup, true },
        { "gain 0 mutes", [](CKTV_OutData& o) { o.SetGain(0); }, [](CKTV_OutData& o) { return o.IsMuted(); }, 1,
            kGainGroup, kGainGroup, true },
        { "delay", [](CKTV_OutData& o) { o.SetDelay(160); }, [](CKTV_OutData& o) { return o.GetDelay(); }, 160,
            kGainGroup, kNone, false },
        { "on/off", [](CKTV_OutData& o) { o.SetEnabled(1); }, [](CKTV_OutData& o) { return o.IsEnabled(); }, 1,
            kGainGroup, kNone, false },
        { "polarity", [](CKTV_OutData& o) { o.SetPolarity(1); }, [](CKTV_OutData& o) { return o.GetPolarity(); }, 1,
            kGainGroup, kGainGroup, false },
        { "graphic mode", [](CKTV_OutData& o) { o.SetAllBypass(1); },
            [](CKTV_OutData& o) { return o.GetAllBypass() + o.GetEqBand(30)->IsGraphicEq(); }, 2, kGainGroup,
            kGainGroup, true },
        { "threshold", [](CKTV_OutData& o) { o.SetLimitThreshold(250); },
            [](CKTV_OutData& o) { return o.GetLimitThreshold(); }, 250, kLimiter, kLimiter, true },
        { "attack", [](CKTV_OutData& o) { o.SetLimitAttack(7); }, [](CKTV_OutData& o) { return o.GetLimitAttack(); }, 7,
            kLimiter, kLimiter, true },
        { "release", [](CKTV_OutData& o) { o.SetLimitRelease(2); }, [](CKTV_OutData& o) { return o.GetLimitRelease(); },
            2, kLimiter, kLimiter, true },
        { "levels A take bytes 0..7", [&](CKTV_OutData& o) { o.SetLevelsA(levels); },
            [](CKTV_OutData& o) { return o.GetLevels()[7] * 100 + o.GetLevels()[8]; }, 800, kLevelsA, kNone, false },
        { "levels B take bytes 8..11", [&](CKTV_OutData& o) { o.SetLevelsB(levels); },
            [](CKTV_OutData& o) { return o.GetLevels()[7] * 100 + o.GetLevels()[9]; }, 10, kLevelsB, kNone, false },
        { "name", [](CKTV_OutData& o) { o.SetName("Sub"); },
            [](CKTV_OutData& o) { return o.GetName() == "Sub" ? 1 : 0; }, 1, kName, kNone, false },
    };
    // One table serves both passes: the value and any copy are expected whatever the flag, while
    // each expected stamp equals synced, so pass 0 expects no stamp anywhere.
    for (const int synced : { 0, 1 }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", synchronised " << synced);
            // Rebuild restores the start image, groups and flags, so no case sees the previous
            // case's edits.
            Rebuild();
            g_nLinkGroup[6] = 3; // outputs 3 and 6 form one group
            g_bLinkSynced = synced;
            CKTV_OutData& o = Out(3);
            // Read before the set, so cases that do not copy can show the peer kept its old value.
            const int peerBefore = c.get(Out(6));
            c.set(o);
            EXPECT_EQ(c.get(o), c.expected);
            Stamps expected {};
            expected[c.stamp] = synced;
            EXPECT_EQ(StampsOf(o), expected);
            Stamps peerExpected {};
            if (c.peerStamp != kNone)
                peerExpected[c.peerStamp] = synced;
            EXPECT_EQ(StampsOf(Out(6)), peerExpected);
            EXPECT_EQ(c.get(Out(6)), c.peerTakesValue ? c.expected : peerBefore);
            // Outputs outside the group do not change.
            for (std::size_t n = 0; n < image::kOutputCount; ++n) {
                // Every output other than 3 and 6 must stay unstamped, so the copy reaches only
                // the members named by g_nLinkGroup.
                if (n != 3 && n != 6) {
                    EXPECT_EQ(StampsOf(Out(n)), (Stamps {})) << n;
                }
            }
        }
    }
}

TEST_F(OutData, GainZeroMutesAndSixtyUnmutes)
{
    CKTV_OutData& o = Out(0);
    // Gain 0 is the mute point and reads -60.0dB; setting 60 again unmutes and reads 0.0dB, one dB
    // per step of gain.
    o.SetGain(0);
    EXPECT_TRUE(o.IsMuted());
    EXPECT_EQ(o.GetDeviceGain(), 0);
    EXPECT_EQ(o.GetGainText(), "-60.0dB");
    o.SetGain(60);
    EXPECT_FALSE(o.IsMuted());
    EXPECT_EQ(o.GetGainText(), "0.0dB");
}

// Puts outputs 0, 1 and 4 in one group with output 2 alone, and gives output 1 values that differ
// from output 0 before synchronising.
class LinkGroup : public OutputFixture
{
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        // Outputs 1 and 4 join output 0's group; output 2 stays alone.
        g_nLinkGroup[1] = 0;
        g_nLinkGroup[4] = 0;
        // Peer 1 has its own polarity, on/off and delay, set before the link is synchronised.
        Out(1).SetPolarity(1);
        Out(1).SetEnabled(1);
        Out(1).SetDelay(77);
        Out(1).SetGain(50);
        // Set last so the edits above leave no stamps; output 1's gain of 50 is what the copy test
        // later expects to survive.
        g_bLinkSynced = 1;
    }
};

TEST_F(LinkGroup, GainGroupReachesTheGroupButPolarityOnOffAndDelayStay)
{
    // One gain set reaches both peers and stamps only their gain group, not their limiter; output
    // 2 keeps the start gain 60 and no stamp.
    Out(0).SetGain(45);
    for (const std::size_t n : { 1u, 4u }) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Out(n).GetDeviceGain(), 45);
        EXPECT_EQ(Out(n).GetGainGroupStamp(), 1);
        EXPECT_EQ(Out(n).GetLimiterStamp(), 0);
    }
    EXPECT_EQ(Out(1).GetPolarity(), 1);
    EXPECT_EQ(Out(1).IsEnabled(), 1);
    EXPECT_EQ(Out(1).GetDelay(), 77);
    EXPECT_EQ(Out(2).GetDeviceGain(), 60);
    EXPECT_EQ(Out(2).GetGainGroupStamp(), 0);

    // Mute travels with the gain.
    Out(4).SetGain(0);
    EXPECT_TRUE(Out(0).IsMuted());
    EXPECT_TRUE(Out(1).IsMuted());

    // Polarity is not copied, the gain group is (and stamped); graphic mode and trim B go with it.
    Out(1).SetGain(30);
    std::array<BYTE, image::kOutputBlockSize> block {};
    std::copy_n(g_DeviceImage.Output(0).begin(), block.size(), block.begin());
    block[image::out::kTrim] = 90;
    block[image::out::kGain] = 30;
    Out(0).LoadRecord(block);
    // Cleared so the next checks prove that the polarity set re-stamps the peer; output 4 then
    // reads trim B 90, so the gain-group copy carries trim B but not polarity.
    Out(4).SetGainGroupStamp(0);
    Out(0).SetPolarity(1);
    EXPECT_EQ(Out(4).GetPolarity(), 0);
    EXPECT_EQ(Out(4).GetTrimB(), 90);
    EXPECT_EQ(Out(4).GetGainGroupStamp(), 1);
    // Graphic mode reaches the peer's bands 0 and 30 alike and leaves the lone output 2 at 0.
    Out(0).SetAllBypass(1);
    EXPECT_EQ(Out(4).GetAllBypass(), 1);
    EXPECT_TRUE(Out(4).GetEqBand(0)->IsGraphicEq());
    EXPECT_TRUE(Out(4).GetEqBand(30)->IsGraphicEq());
    EXPECT_EQ(Out(2).GetAllBypass(), 0);
}

TEST_F(LinkGroup, OnlyGainGroupAndLimiterAreCopied)
{
    // Saved so the lone output can be shown to keep its own threshold.
    const WORD aloneThreshold = Out(2).GetLimitThreshold();
    const CKTV_OutData::Levels peerLevels = Out(1).GetLevels();
    Out(0).SetLimitThreshold(200);
    Out(0).SetLimitAttack(9);
    Out(0).SetLimitRelease(1);
    for (const std::size_t n : { 1u, 4u }) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Out(n).GetLimitThreshold(), 200);
        EXPECT_EQ(Out(n).GetLimitAttack(), 9);
        EXPECT_EQ(Out(n).GetLimitRelease(), 1);
        EXPECT_EQ(Out(n).GetLimiterStamp(), 1);
    }
    EXPECT_EQ(Out(2).GetLimitThreshold(), aloneThreshold);

    // With output 1's stamps cleared, none of the following edits (delay, on/off, both level sets,
    // name) may copy into it or stamp it.
    Out(1).SetLimiterStamp(0);
    Out(1).SetGainGroupStamp(0);
    Out(0).SetDelay(300);
    Out(0).SetEnabled(1);
    CKTV_OutData::Levels levels {};
    levels.fill(7);
    Out(0).SetLevelsA(levels);
    Out(0).SetLevelsB(levels);
    Out(0).SetName("X");
    EXPECT_EQ(Out(1).GetDelay(), 77);
    EXPECT_EQ(Out(1).GetLevels(), peerLevels);
    EXPECT_EQ(StampsOf(Out(1)), (Stamps {}));

    // Without the array of outputs the copy reaches no one.
    CKTV_OutData alone;
    alone.SetChannel(0);
    alone.InitEq(30, 32, 7, 20, 20000);
    alone.SetGain(10);
    EXPECT_EQ(Out(1).GetDeviceGain(), 50);
}

TEST_F(OutData, Texts)
{
    struct Case {
        const char* name;
        std::function<void(CKTV_OutData&)> set;
        // A pointer to a const getter lets one table cover every text method.
        std::string (CKTV_OutData::*text)() const;
        const char* english;
        const char* chinese;
    };
    // The expected texts fix the scales: delay 99 and 100 give 9.9 and 10.0 ms but 160 gives 70.0,
    // so 1 ms a step above 100; threshold runs from -30.0 dBu at 0 to 0.0 at 300 in 0.1 dB steps;
    // attack goes 0.1 ms a step up to 6, then 1 ms a step from 7 (106 gives 100ms); release
    // doubles from Atk * 2 at 0 to Atk * 32 at 5, and 6 has no text.
    const std::vector<Case> cases = {
        { "gain muted", [](CKTV_OutData& o) { o.SetGain(0); }, &CKTV_OutData::GetGainText, "-60.0dB", "-60.0dB" },
        { "gain 45", [](CKTV_OutData& o) { o.SetGain(45); }, &CKTV_OutData::GetGainText, "-15.0dB", "-15.0dB" },
        { "gain 72", [](CKTV_OutData& o) { o.SetGain(72); }, &CKTV_OutData::GetGainText, "12.0dB", "12.0dB" },
        { "polarity +", [](CKTV_OutData& o) { o.SetPolarity(0); }, &CKTV_OutData::GetPolarityText, "Pol+", "正相" },
        { "polarity -", [](CKTV_OutData& o) { o.SetPolarity(1); }, &CKTV_OutData::GetPolarityText, "Pol-", "反相" },
        { "on", [](CKTV_OutData& o) { o.SetEnabled(1); }, &CKTV_OutData::GetEnabledText, "On", "开音" },
        { "off", [](CKTV_OutData& o) { o.SetEnabled(0); }, &CKTV_OutData::GetEnabledText, "OFF", "静音" },
        { "delay 99", [](CKTV_OutData& o) { o.SetDelay(99); }, &CKTV_OutData::GetDelayText, "9.9ms", "9.9ms" },
        { "delay 100", [](CKTV_OutData& o) { o.SetDelay(100); }, &CKTV_OutData::GetDelayText, "10.0ms", "10.0ms" },
        { "delay 160", [](CKTV_OutData& o) { o.SetDelay(160); }, &CKTV_OutData::GetDelayText, "70.0ms", "70.0ms" },
        { "threshold 300", [](CKTV_OutData& o) { o.SetLimitThreshold(300); }, &CKTV_OutData::GetLimitThresholdText,
            "0.0dBu", "0.0dBu" },
        { "threshold 0", [](CKTV_OutData& o) { o.SetLimitThreshold(0); }, &CKTV_OutData::GetLimitThresholdText,
            "-30.0dBu", "-30.0dBu" },
        { "threshold 299", [](CKTV_OutData& o) { o.SetLimitThreshold(299); }, &CKTV_OutData::GetLimitThresholdText,
            "-0.1dBu", "-0.1dBu" },
        { "attack 0", [](CKTV_OutData& o) { o.SetLimitAttack(0); }, &CKTV_OutData::GetLimitAttackText, "0.3ms",
            "0.3ms" },
        { "attack 6", [](CKTV_OutData& o) { o.SetLimitAttack(6); }, &CKTV_OutData::GetLimitAttackText, "0.9ms",
            "0.9ms" },
        { "attack 7", [](CKTV_OutData& o) { o.SetLimitAttack(7); }, &CKTV_OutData::GetLimitAttackText, "1ms", "1ms" },
        { "attack 106", [](CKTV_OutData& o) { o.SetLimitAttack(106); }, &CKTV_OutData::GetLimitAttackText, "100ms",
            "100ms" },
        { "release 0", [](CKTV_OutData& o) { o.SetLimitRelease(0); }, &CKTV_OutData::GetLimitReleaseText, "Atk * 2",
            "Atk * 2" },
        { "release 5", [](CKTV_OutData& o) { o.SetLimitRelease(5); }, &CKTV_OutData::GetLimitReleaseText, "Atk * 32",
            "Atk * 32" },
        { "release 6", [](CKTV_OutData& o) { o.SetLimitRelease(6); }, &CKTV_OutData::GetLimitReleaseText, "", "" },
        // Output 0 clears mix switch 1 and sets mix byte 1 to 1; switch 2 stays set.
        { "mix 1", [](CKTV_OutData&) {}, &CKTV_OutData::GetMixLevelText1, "1%", "1%" },
        { "mix 2", [](CKTV_OutData&) {}, &CKTV_OutData::GetMixLevelText2, "0%", "0%" },
        { "mix 7", [](CKTV_OutData&) {}, &CKTV_OutData::GetMixLevelText7, "80%", "80%" },
        { "trim A", [](CKTV_OutData&) {}, &CKTV_OutData::GetTrimAText, "-80.0dB", "-80.0dB" },
        { "trim B", [](CKTV_OutData&) {}, &CKTV_OutData::GetTrimBText, "-80.0dB", "-80.0dB" },
    };
    for (const Case& c : cases) {
        // A fresh output on channel 0 for each case, so only that case's setter shows in its text.
        CKTV_OutData o;
        o.SetChannel(0);
        c.set(o);
        // The language flag changes between the two reads of one output; the fixture puts the flag
        // back after the test.
        g_bChineseUI = 0;
        EXPECT_EQ((o.*c.text)(), c.english) << c.name;
        g_bChineseUI = 1;
        EXPECT_EQ((o.*c.text)(), c.chinese) << c.name;
    }
    CKTV_OutData o;
    o.SetChannel(1); // switch 2 cleared, switch 1 set
    EXPECT_EQ(o.GetMixLevelText1(), "0%");
    EXPECT_EQ(o.GetMixLevelText2(), "1%");
}

TEST_F(OutData, InsideOutPlotCountsAsEmpty)
{
    CKTV_OutData& o = Out(0);
    // Corners given in reverse order yield width and height 0 rather than negative sizes.
    o.SetPlotArea(635, 410, 35, 10);
    EXPECT_EQ(o.GetPlotWidth(), 0);
    EXPECT_EQ(o.GetPlotHeight(), 0);
    for (const CPoint& p : o.GetCurvePoints())
        EXPECT_EQ(p.x, 35) << "every column at the plot's left edge";
}

TEST_F(OutData, CurveFollowsTheEqualiserNotTheGain)
{
    CKTV_OutData& o = Out(0);
    // Area 35..635 by 10..410 gives 600 by 400, and a flat curve sits at 10 + 400 / 2 = 210.
    o.SetPlotArea(35, 10, 635, 410);
    EXPECT_EQ(o.GetPlotWidth(), 600);
    EXPECT_EQ(o.GetPlotHeight(), 400);
    EXPECT_EQ(o.GetCurvePoints()[136].x, FreqToX(g_FreqTable[136], 600) + 35);
    EXPECT_DOUBLE_EQ(o.GetCurvePointsF()[136].X, FreqToXf(g_FreqTable[136], 600) + 35.0);
    EXPECT_EQ(o.GetCurvePoints()[136].y, 210); // flat: the middle of the plot

    // Gain and polarity do not enter the curve; only band gains move it, even after UpdateCurve.
    o.SetGain(20);
    o.SetPolarity(1);
    o.UpdateCurve();
    EXPECT_EQ(o.GetCurvePoints()[136].y, 210);

    o.GetEqBand(17)->SetGainIndex(300); // +10 dB at 1 kHz
    o.UpdateCurve();
    // The expected y is the gain's offset in a 400-high plot plus the top edge of 10.
    EXPECT_EQ(o.GetCurvePoints()[136].y, GainToY(10.0, 400) + 10);
    // The float point may differ from the integer one by rounding, so it only has to be within
    // half a pixel.
    EXPECT_NEAR(o.GetCurvePointsF()[136].Y, GainToYf(10.0, 400) + 10.0, 0.5);
}

TEST_F(OutData, EqualiserState)
{
    CKTV_OutData& o = Out(0);
    // A band moved off its start gain makes CheckAllBypassed false; forcing every band off makes
    // it true.
    o.GetEqBand(3)->SetGainIndex(250);
    EXPECT_FALSE(o.CheckAllBypassed());
    o.ForceAllBandsOff(1);
    EXPECT_TRUE(o.CheckAllBypassed());
    EXPECT_TRUE(o.GetAllBypassed());
    o.ForceAllBandsOff(0);
    EXPECT_FALSE(o.CheckAllBypassed());

    // The two filter bands sit at indices 31 and 32, after the bands 0 to 30 that graphic mode
    // covers.
    EXPECT_EQ(o.GetHighPassIndex(), 31);
    EXPECT_EQ(o.GetLowPassIndex(), 32);
    EXPECT_EQ(o.GetHighPass(), o.GetEqBand(31));
    EXPECT_EQ(o.GetLowPass(), o.GetEqBand(32));

    // SetAllStamps drives the five stamps and the bands' pending flags together, both on and off.
    o.SetAllStamps(1);
    EXPECT_EQ(StampsOf(o), (Stamps { 1, 1, 1, 1, 1 }));
    EXPECT_TRUE(o.GetEqBand(5)->IsPending());
    EXPECT_TRUE(o.GetHighPass()->IsPending());
    o.SetAllStamps(0);
    EXPECT_EQ(StampsOf(o), (Stamps {}));
    EXPECT_FALSE(o.GetLowPass()->IsPending());

    // Copy of the equaliser brings gain and graphic mode along, but not polarity.
    CKTV_OutData& src = Out(1);
    src.GetEqBand(4)->SetGainIndex(250);
    src.SetGain(0);
    src.SetAllBypass(1);
    src.SetPolarity(1);
    // The plot area is set first so the curve redrawn by the copy can be checked at 50 Hz.
    o.SetPlotArea(35, 10, 635, 410);
    o.CopyEqFrom(src);
    EXPECT_EQ(o.GetEqBand(4)->GetGainIndex(), 250);
    EXPECT_TRUE(o.IsMuted());
    EXPECT_EQ(o.GetAllBypass(), 1);
    EXPECT_TRUE(o.GetEqBand(12)->IsGraphicEq());
    EXPECT_EQ(o.GetPolarity(), 0);
    EXPECT_NE(o.GetCurvePoints()[FreqToIndex(50)].y, 210);
    // Copying the equaliser sets no stamps on the taker.
    EXPECT_EQ(StampsOf(o), (Stamps {}));
}

TEST_F(OutData, ArchiveRoundTripAndFailedLoad)
{
    CKTV_OutData& a = Out(2);
    a.SetName("Rear");
    a.SetGain(0);
    a.SetDelay(321);
    a.SetPolarity(1);
    a.SetLimitThreshold(123);
    a.SetLimitAttack(12);
    a.SetLimitRelease(3);
    a.GetEqBand(9)->SetGainIndex(100);
    a.CheckAllBypassed();
    std::vector<BYTE> bytes;
    {
        CArchive ar(bytes, CArchive::store);
        a.Serialize(ar);
    }
    CKTV_OutData& b = Out(5);
    {
        CArchive ar(bytes, CArchive::load);
        b.Serialize(ar);
    }
    EXPECT_EQ(b.GetName(), "Rear");
    // Muted comes back because the stored gain is 0.
    EXPECT_TRUE(b.IsMuted());
    EXPECT_EQ(b.GetDelay(), 321);
    EXPECT_EQ(b.GetPolarity(), 1);
    EXPECT_EQ(b.GetLimitThreshold(), 123);
    EXPECT_EQ(b.GetLimitAttack(), 12);
    EXPECT_EQ(b.GetLimitRelease(), 3);
    EXPECT_EQ(b.GetEqBand(9)->GetGainIndex(), 100);
    // Output 2's mix byte 1 is 1; output 5's switch 1 was set and is cleared on load.
    EXPECT_EQ(b.GetMixLevelText1(), "1%");

    // A truncated archive changes nothing.
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    CKTV_OutData& c = Out(6);
    CArchive ar(cut, CArchive::load);
    // Loading half an archive throws CArchiveException and leaves output 6 at its start state:
    // delay 0, gain equal to the untouched output 7, and band 9 at its start index 200.
    EXPECT_THROW(c.Serialize(ar), CArchiveException);
    EXPECT_EQ(c.GetDelay(), 0);
    EXPECT_EQ(c.GetDeviceGain(), Out(7).GetDeviceGain());
    EXPECT_EQ(c.GetEqBand(9)->GetGainIndex(), 200);
}

TEST_F(LinkGroup, ModelOnlySettings)
{
    Out(1).SetAllStamps(0);
    // SetMute, SetTrimA and SetTrimB stamp output 0's gain group but, unlike SetGain, do not reach
    // output 1; muting reads device gain 0.
    Out(0).SetMute(1);
    Out(0).SetTrimA(80);
    Out(0).SetTrimB(86);
    EXPECT_TRUE(Out(0).IsMuted());
    EXPECT_EQ(Out(0).GetDeviceGain(), 0);
    // Trim A 80 reads OFF, while trim B 86 reads 6.0dB.
    EXPECT_EQ(Out(0).GetTrimAText(), "OFF");
    EXPECT_EQ(Out(0).GetTrimBText(), "6.0dB");
    EXPECT_EQ(Out(0).GetGainGroupStamp(), 1);
    EXPECT_EQ(StampsOf(Out(1)), (Stamps {}));

    struct Case {
        int n;
        BYTE value;
        bool accepted;
        int stamp; // levels-A stamp afterwards
        int peerMix1; // output 1's mix byte 1 afterwards
        int switchSet; // switch of byte n afterwards
    };
    // Output 0 starts with mix byte 1 = 1 and switch 1 cleared; output 1 with switch 2 cleared.
    const Case cases[] = {
        { 1, 0, true, 1, 0, 0 },
        { 3, 0, true, 1, 1, 1 },
        { 3, 5, true, 1, 1, 0 },
        { 7, 9, true, 1, 1, 0 },
        { 8, 30, true, 1, 50, 0 },
        { 9, 3, true, 1, 50, 0 },
        { 0, 9, true, 0, 50, 0 },
        { 5, 9, true, 0, 50, 0 },
        { 6, 9, false, 0, 50, 0 },
        { 10, 9, false, 0, 50, 0 },
    };
    // Indices 0 to 5 and 7 to 9 are accepted; 6 and 10 are refused and leave the byte. Bytes 1, 3
    // and 7 stamp levels A and copy to output 1, whose byte 1 then holds output 0's byte 1 (0 or
    // 1). Bytes 8 and 9 stamp only output 0, and bytes 0 and 5 stamp nothing. For byte 3, writing
    // 0 sets its switch and writing 5 clears it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Each case rebuilds and re-links output 1, so the cases do not build on each other.
        Rebuild();
        g_nLinkGroup[1] = 0;
        g_bLinkSynced = 1;
        const BYTE before = Out(0).GetMix(c.n);
        EXPECT_EQ(Out(0).SetMix(c.n, c.value), c.accepted);
        EXPECT_EQ(Out(0).GetMix(c.n), c.accepted ? c.value : before);
        EXPECT_EQ(Out(0).GetLevelsAStamp(), c.stamp);
        EXPECT_EQ(Out(1).GetMix(1), c.peerMix1);
        // Output 1 still holding 50 means the copy missed it and left it unstamped.
        EXPECT_EQ(Out(1).GetLevelsAStamp(), c.peerMix1 == 50 ? 0 : 1);
        if (c.n == 3) {
            EXPECT_EQ(Out(0).GetMixSwitch(3), c.switchSet);
        }
    }

    // Setting switch 1 zeroes byte 1, clearing switch 2 leaves byte 2 at 1, setting switch 7 makes
    // its text 0%, and switch 5 is refused.
    EXPECT_TRUE(Out(0).SetMixSwitch(1, 1));
    EXPECT_EQ(Out(0).GetMix(1), 0);
    EXPECT_TRUE(Out(0).SetMixSwitch(2, 0));
    EXPECT_EQ(Out(0).GetMix(2), 1);
    EXPECT_TRUE(Out(0).SetMixSwitch(7, 1));
    EXPECT_EQ(Out(0).GetMixLevelText7(), "0%");
    EXPECT_FALSE(Out(0).SetMixSwitch(5, 1));
    EXPECT_EQ(Out(0).GetMixSwitch(5), 0);

    const std::array<BYTE, 4> mix { 0, 20, 0, 70 };
    // The four bytes fill mix bytes 1, 2, 4 and 7 in that order; as bytes 4 and 7 show, a zero
    // sets that byte's switch and a non-zero value clears it.
    Out(0).LoadMixBytes(mix);
    EXPECT_EQ(Out(0).GetMix(1), 0);
    EXPECT_EQ(Out(0).GetMix(2), 20);
    EXPECT_EQ(Out(0).GetMix(4), 0);
    EXPECT_EQ(Out(0).GetMix(7), 70);
    EXPECT_EQ(Out(0).GetMixSwitch(4), 1);
    EXPECT_EQ(Out(0).GetMixSwitch(7), 0);
    // The on texts follow the byte: 0 reads OFF and 20 reads ON.
    EXPECT_EQ(Out(0).GetMixOnText1(), "OFF");
    EXPECT_EQ(Out(0).GetMixOnText2(), "ON");
}

TEST_F(OutData, MixTexts)
{
    CKTV_OutData o; // mix bytes 35, 50, 50, 50, 40, 33, 34, 80, 50, 16
    EXPECT_EQ(o.GetMixLevelText3(), "50%");
    EXPECT_EQ(o.GetMixLevelText4(), "40%");
    // Byte 8 reads as itself and its complement to 100, so 30 gives 30%:70%.
    EXPECT_EQ(o.GetMixRatioText8(), "50%:50%");
    o.SetMix(8, 30);
    EXPECT_EQ(o.GetMixRatioText8(), "30%:70%");
    const char* const bits[] = { "OFF", "OFF", "OFF", "OFF", "On" }; // 16 = bit 4
    for (int bit = 0; bit < 5; ++bit)
        EXPECT_EQ(o.GetMixBitText9(bit), bits[bit]) << bit;
    // Bit 5 is past the five bits shown and yields an empty string.
    EXPECT_EQ(o.GetMixBitText9(5), "");
    EXPECT_EQ(o.GetMixOnText1(), "ON");
}

TEST_F(OutData, CopyOfAnotherOutput)
{
    // The taker differs from the source in every value the copy carries.
    CKTV_OutData& o = Out(0);
    o.SetEnabled(0);
    o.SetGain(50);
    CKTV_OutData& src = Out(1);
    src.SetName("Src");
    src.SetEnabled(1);
    src.SetPolarity(1);
    src.SetGain(20);
    src.SetMute(1);
    src.SetDelay(44);
    src.SetTrimA(90);
    src.SetTrimB(7);
    src.SetLimitThreshold(111);
    src.SetLimitAttack(33);
    src.SetLimitRelease(5);
    for (const int n : { 1, 2, 7 }) {
        o.SetMixSwitch(n, 0);
        o.SetMix(n, 3);
        src.SetMixSwitch(n, 1);
        src.SetMix(n, static_cast<BYTE>(60 + n));
    }
    src.SetMix(8, 20);
    src.GetEqBand(2)->SetGainIndex(333);
    // CopyFrom carries name, on/off, polarity, mute with the gain under it, delay, trims, limiter,
    // mix bytes with their switches and bands, but the taker keeps channel 0 and high-pass item
    // 32.
    o.CopyFrom(src);
    EXPECT_EQ(o.GetName(), "Src");
    EXPECT_EQ(o.IsEnabled(), 1);
    EXPECT_EQ(o.GetPolarity(), 1);
    EXPECT_TRUE(o.IsMuted());
    EXPECT_EQ(o.GetDelay(), 44);
    EXPECT_EQ(o.GetTrimA(), 90);
    EXPECT_EQ(o.GetTrimB(), 7);
    EXPECT_EQ(o.GetLimitThreshold(), 111);
    EXPECT_EQ(o.GetLimitAttack(), 33);
    EXPECT_EQ(o.GetLimitRelease(), 5);
    for (const int n : { 1, 2, 7 }) {
        EXPECT_EQ(o.GetMix(n), 60 + n) << n;
        EXPECT_EQ(o.GetMixSwitch(n), 1) << n;
    }
    EXPECT_EQ(o.GetMixLevelText2(), src.GetMixLevelText2());
    EXPECT_EQ(o.GetMix(8), 20);
    EXPECT_EQ(o.GetEqBand(2)->GetGainIndex(), 333);
    EXPECT_EQ(o.GetChannel(), 0);
    EXPECT_EQ(o.GetHighPassItem(), 32);
    // The gain under the mute came along too.
    o.SetMute(0);
    EXPECT_EQ(o.GetDeviceGain(), 20);
}

TEST_F(OutData, BandCurveShowsOneEntryAlone)
{
    CKTV_OutData& o = Out(0);
    o.SetPlotArea(35, 10, 635, 410);
    o.GetEqBand(17)->SetGainIndex(300); // +10 dB at 1 kHz
    o.GetEqBand(5)->SetGainIndex(100); // -10 dB at 63 Hz
    // UpdateBandCurve draws band 17 alone, so the 63 Hz point stays flat even though band 5 is
    // cut.
    o.UpdateBandCurve(17);
    EXPECT_EQ(o.GetCurvePoints()[136].y, GainToY(10.0, 400) + 10);
    EXPECT_EQ(o.GetCurvePoints()[FreqToIndex(63)].y, 210);
    const int before = o.GetCurvePoints()[0].y;
    // An index with no band leaves the curve as it was.
    o.UpdateBandCurve(99);
    EXPECT_EQ(o.GetCurvePoints()[0].y, before);
}

} // namespace
