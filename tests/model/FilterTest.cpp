/*
 * Tests of CFilter's parameter handling, independent of the drawn curve: defaults, the gain index
 * with bypass and forced-off, bandwidth index clamping, how the device frequency trails the set
 * frequency while the link is synchronised, clamping of out-of-range input, display and tip texts
 * in both languages, shelf modes, copying, archive round trips and where handles and labels sit on
 * the plot. Many cases set the global link-synchronised and Chinese-UI flags, so the fixture saves
 * them before each test and restores them after it. The second argument of SetFreq, SetSlope and
 * SetFamily decides whether a change marks the filter pending while synchronised.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "image/SharedGlobals.h"
#include "model/Filter.h"
#include "platform/core/Archive.h"

namespace
{

// Sets the link's synchronised flag and the language for one test and puts
// them back afterwards.
class FilterTest : public ::testing::Test
{
protected:
    // Each test starts with both flags at 0, whatever an earlier test or the process left behind.
    void SetUp() override
    {
        m_synced = g_bLinkSynced.load();
        m_chinese = g_bChineseUI.load();
        g_bLinkSynced = 0;
        g_bChineseUI = 0;
    }
    void TearDown() override
    {
        g_bLinkSynced = m_synced;
        g_bChineseUI = m_chinese;
    }

    // Leaves family and slope at their defaults and sets the frequency unstamped.
    static CFilter& Crossover(CFilter& f, int kind, int hz)
    {
        f.SetEqBand(0);
        f.SetKind(kind);
        f.SetFreq(hz, 0);
        return f;
    }

private:
    // Values of the global flags captured in SetUp, which TearDown writes back.
    int m_synced = 0;
    int m_chinese = 0;
};

TEST_F(FilterTest, Defaults)
{
    CFilter f;
    EXPECT_EQ(f.GetFreq(), 1000);
    EXPECT_EQ(f.GetDeviceFreq(), 20);
    EXPECT_EQ(f.GetGain(), 0.0);
    EXPECT_TRUE(f.IsBypassed());
    EXPECT_EQ(f.GetBandwidth(), 0.2);
    EXPECT_EQ(f.GetQIndex(), 15);
    EXPECT_EQ(f.GetFamily(), kButterworth);
    EXPECT_EQ(f.GetSlope(), 2);
    EXPECT_EQ(f.GetKind(), kPeaking);
    EXPECT_FALSE(f.IsPending());
    EXPECT_EQ(f.GetGainIndex(), 200);
    EXPECT_EQ(f.GetGainText(), "0.0dB");
    EXPECT_EQ(f.GetQText(), "7.208");
    EXPECT_DOUBLE_EQ(g_QTable[15], 7.208);
}

// Gain is 0.1·index − 20, so index 230 is +3.0 dB and index 200 is 0 dB, which always reads as
// bypassed.
TEST_F(FilterTest, GainIndexAndBypass)
{
    CFilter f;
    f.SetGainIndex(230);
    EXPECT_EQ(f.GetGain(), 0.1 * 230 - 20.0);
    EXPECT_FALSE(f.IsBypassed());
    EXPECT_EQ(f.GetGainIndex(), 230);
    EXPECT_EQ(f.GetGainText(), "3.0dB");

    f.SetGainIndex(200);
    EXPECT_EQ(f.GetGain(), 0.0);
    EXPECT_TRUE(f.IsBypassed());
    f.SetBypass(0); // a 0 dB band stays bypassed
    EXPECT_TRUE(f.IsBypassed());

    // Bypassing a −5 dB band reports index 200 and 0.0 dB but keeps 150, which unbypassing brings
    // back.
    f.SetGainIndex(150);
    f.SetBypass(1);
    EXPECT_TRUE(f.IsBypassed());
    EXPECT_EQ(f.GetGainIndex(), 200);
    EXPECT_EQ(f.GetGainText(), "0.0dB");
    f.SetBypass(0);
    EXPECT_EQ(f.GetGainIndex(), 150);

    // Forcing off and back restores the earlier forced-off flag.
    f.SetForceOff(1);
    EXPECT_TRUE(f.IsBypassed());
    EXPECT_EQ(f.GetGainIndex(), 200);
    f.SetForceOff(0);
    EXPECT_FALSE(f.IsForcedOff());
    // Each SetForceOff(1) remembers the flag as it was before. After two calls, the remembered
    // value is already 1, so each SetForceOff(0) restores 1.
    f.SetForceOff(1);
    f.SetForceOff(1);
    f.SetForceOff(0);
    EXPECT_TRUE(f.IsForcedOff());
    f.SetForceOff(0);
    EXPECT_TRUE(f.IsForcedOff());

    // SetBypass on a forced-off band first clears forced-off.
    f.SetBypass(0);
    EXPECT_FALSE(f.IsForcedOff());
    EXPECT_FALSE(f.IsBypassed());

    // A non-zero gain index clears forced-off too.
    f.SetForceOff(1);
    // Index 260 is +6 dB.
    f.SetGainIndex(260);
    EXPECT_FALSE(f.IsBypassed());
}

TEST_F(FilterTest, BandwidthIndex)
{
    struct Case {
        int index;
        double octaves;
        int readBack;
    };
    for (const Case c : { Case { -5, 0.09, 4 }, { 0, 0.09, 4 }, { 3, 0.09, 4 }, { 4, 0.09, 4 }, { 15, 0.2, 15 },
             { 95, 1.0, 95 }, { 295, 3.0, 295 }, { 296, 3.0, 295 }, { 60000, 3.0, 295 } }) {
        CFilter f;
        f.SetQIndex(c.index);
        EXPECT_NEAR(f.GetBandwidth(), c.octaves, 1e-12) << c.index;
        EXPECT_EQ(f.GetQIndex(), c.readBack) << c.index;
        EXPECT_FALSE(f.GetQText().empty()) << c.index;
    }
}

// SetFreq with flag 0 moves the device frequency at once. With flag 1 it lags, and each
// StepDeviceFreq(0) doubles it up to the target: 100, 200, 400, 800, then 1000, because 1600 is
// capped. Pending clears only on the step after the target is reached.
TEST_F(FilterTest, DeviceFrequencyStepsUpWhileSynchronised)
{
    g_bLinkSynced = 1;
    CFilter f;
    f.SetFreq(100, 0);
    EXPECT_EQ(f.GetDeviceFreq(), 100);
    EXPECT_FALSE(f.IsPending());

    f.SetFreq(1000, 1);
    EXPECT_EQ(f.GetFreq(), 1000);
    EXPECT_EQ(f.GetDeviceFreq(), 100);
    EXPECT_TRUE(f.IsPending());
    for (int expected : { 200, 400, 800, 1000 }) {
        f.StepDeviceFreq(0);
        EXPECT_EQ(f.GetDeviceFreq(), expected);
        EXPECT_TRUE(f.IsPending()) << expected;
    }
    f.StepDeviceFreq(0);
    EXPECT_EQ(f.GetDeviceFreq(), 1000);
    EXPECT_FALSE(f.IsPending());
    f.StepDeviceFreq(1); // set-all-pending
    EXPECT_TRUE(f.IsPending());
}

// The device frequency follows at once when moving down, when unsynchronised, or when a band rises
// by less than an octave (1999 from 1000). A rise of exactly an octave, or any rise of a crossover
// while synchronised, leaves it behind. In every case, pending equals the synchronised flag.
TEST_F(FilterTest, DeviceFrequencyFollowsAtOnce)
{
    struct Case {
        const char* name;
        int synced;
        BOOL eqBand;
        int from, to, device;
    };
    const Case cases[] = {
        { "band down while synchronised", 1, 1, 1000, 40, 40 },
        { "band up by less than an octave", 1, 1, 1000, 1999, 1999 },
        { "band up by an octave while synchronised", 1, 1, 1000, 2000, 1000 },
        { "band up while unsynchronised", 0, 1, 100, 1000, 1000 },
        { "crossover down while synchronised", 1, 0, 1000, 40, 40 },
        { "crossover up while synchronised", 1, 0, 100, 1000, 100 },
        { "crossover up while unsynchronised", 0, 0, 100, 1000, 1000 },
    };
    for (const Case& c : cases) {
        g_bLinkSynced = c.synced;
        CFilter f;
        f.SetEqBand(c.eqBand);
        f.SetKind(c.eqBand ? kPeaking : kHighPass);
        f.SetFreq(c.from, 0);
        f.SetFreq(c.to, 1);
        EXPECT_EQ(f.GetFreq(), c.to) << c.name;
        EXPECT_EQ(f.GetDeviceFreq(), c.device) << c.name;
        EXPECT_EQ(f.IsPending(), c.synced) << c.name;
    }
}

// Choosing low-pass puts the device frequency at 20000, and each step halves it toward the set
// frequency: 20000, 10000, 5000, 2500, 1250, then 1000 rather than 625. The 20-step cap turns a
// non-converging filter into a failure instead of a hang.
TEST_F(FilterTest, DeviceFrequencyStepsDownAfterLowPassKind)
{
    g_bLinkSynced = 1;
    CFilter f;
    f.SetEqBand(0);
    f.SetKind(kLowPass);
    EXPECT_EQ(f.GetDeviceFreq(), 20000);
    EXPECT_EQ(f.GetFreq(), 1000);
    std::vector<int> steps;
    while (f.GetDeviceFreq() != f.GetFreq() && steps.size() < 20) {
        f.StepDeviceFreq(0);
        steps.push_back(f.GetDeviceFreq());
    }
    EXPECT_EQ(steps, (std::vector<int> { 10000, 5000, 2500, 1250, 1000 }));
}

// Frequencies clamp to 20..20000, slopes to 0..kSlopeOff and family to 2. Gain index 65535 gives
// +20 dB, and kind 255 becomes kLowPass.
TEST_F(FilterTest, UntrustedValuesAreClamped)
{
    CFilter f;
    f.SetFreq(0, 0);
    EXPECT_EQ(f.GetFreq(), 20);
    EXPECT_EQ(f.GetDeviceFreq(), 20);
    f.SetFreq(65535, 1);
    EXPECT_EQ(f.GetFreq(), 20000);
    f.SetDeviceFreq(0);
    EXPECT_EQ(f.GetDeviceFreq(), 20);
    f.SetSlope(200, 0);
    EXPECT_EQ(f.GetSlope(), kSlopeOff);
    f.SetSlope(-1, 0);
    EXPECT_EQ(f.GetSlope(), 0);
    f.SetFamily(7, 0);
    EXPECT_EQ(f.GetFamily(), 2);
    f.SetGainIndex(65535);
    EXPECT_EQ(f.GetGain(), 20.0);
    f.SetKind(255);
    EXPECT_EQ(f.GetKind(), kLowPass);

    // A curve of every kind stays finite after clamped input.
    for (int kind = 0; kind <= 4; ++kind) {
        CFilter g;
        g.SetEqBand(kind < kHighPass);
        g.SetKind(kind);
        g.SetFamily(99, 0);
        g.SetSlope(99, 0);
        g.SetSlope(7, 0);
        g.SetQIndex(9999);
        g.SetGainIndex(-7);
        g.SetFreq(0, 1);
        g.SetPlotRect(CRect(0, 0, 600, 200));
        for (double v : g.GetResponse())
            EXPECT_TRUE(std::isfinite(v)) << kind;
    }
}

// Numeric texts are the same in both languages, while family and kind texts switch with
// g_bChineseUI. Crossovers have an empty kind text. Which slope texts appear depends on slope,
// kind and list mode: slope 8 shows OFF, list mode 2 gives an empty full slope text, and the high
// shelf with list mode 1 shows no slope text.
TEST_F(FilterTest, Texts)
{
    struct Case {
        const char* name;
        int chinese;
        int kind, freq, gainIndex, qIndex, family, slope, listMode;
        BOOL graphic;
        const char *freqText, *gainText, *bandwidthText, *qText, *familyText, *shortSlope, *slopeText, *kindText;
    };
    const Case cases[] = {
        { "peaking", 0, kPeaking, 1000, 230, 9, kLinkwitzRiley, 0, 0, 0, "1000Hz", "3.0dB", "0.14Oct", "10.30",
            "Link_Ril", "6dB/Oct", "6dB/Oct", "PEQ" },
        { "graphic", 0, kPeaking, 63, 105, 10, kBessel, 1, 0, 1, "63Hz", "-9.5dB", "0.15Oct", "9.614", "Bessel",
            "12dB/Oct", "12dB/Oct", "GEQ" },
        { "bypassed", 0, kPeaking, 20000, 200, 295, kButterworth, 8, 0, 0, "20000Hz", "0.0dB", "3.00Oct", "0.404",
            "Butter_W", "", "OFF", "PEQ" },
        { "low shelf", 0, kLowShelf, 100, 155, 15, kButterworth, 7, 0, 0, "100Hz", "-4.5dB", "0.20Oct", "7.208",
            "Butter_W", "", "48dB/Oct", "Lo_Shf" },
        { "high shelf", 0, kHighShelf, 10000, 220, 15, kButterworth, 3, 1, 0, "10000Hz", "2.0dB", "0.20Oct", "7.208",
            "Butter_W", "", "", "Hi_Shf" },
        { "short list 12", 0, kHighPass, 80, 200, 15, kButterworth, 1, 1, 0, "80Hz", "0.0dB", "0.20Oct", "7.208",
            "Butter_W", "12dB/Oct", "12dB/Oct", "" },
        { "short list 24", 0, kLowPass, 80, 200, 15, kButterworth, 2, 1, 0, "80Hz", "0.0dB", "0.20Oct", "7.208",
            "Butter_W", "", "24dB/Oct", "" },
        { "short list 6", 0, kLowPass, 80, 200, 15, kButterworth, 0, 1, 0, "80Hz", "0.0dB", "0.20Oct", "7.208",
            "Butter_W", "6dB/Oct", "", "" },
        { "unknown list mode", 0, kLowPass, 80, 200, 15, kButterworth, 1, 2, 0, "80Hz", "0.0dB", "0.20Oct", "7.208",
            "Butter_W", "12dB/Oct", "", "" },
        { "Chinese peaking", 1, kPeaking, 1000, 230, 15, kLinkwitzRiley, 0, 0, 0, "1000Hz", "3.0dB", "0.20Oct", "7.208",
            "宁克", "6dB/Oct", "6dB/Oct", "参量均衡" },
        { "Chinese graphic", 1, kPeaking, 1000, 230, 15, kBessel, 0, 0, 1, "1000Hz", "3.0dB", "0.20Oct", "7.208",
            "贝塞尔", "6dB/Oct", "6dB/Oct", "图示均衡" },
        { "Chinese shelves", 1, kLowShelf, 1000, 230, 15, kButterworth, 0, 0, 0, "1000Hz", "3.0dB", "0.20Oct", "7.208",
            "巴特沃斯", "6dB/Oct", "6dB/Oct", "低架" },
        { "Chinese high shelf", 1, kHighShelf, 3000, 230, 15, kButterworth, 0, 0, 0, "3000Hz", "3.0dB", "0.20Oct",
            "7.208", "巴特沃斯", "6dB/Oct", "6dB/Oct", "高架" },
    };
    for (const Case& c : cases) {
        g_bChineseUI = c.chinese;
        CFilter f;
        f.SetKind(c.kind);
        f.SetFreq(c.freq, 0);
        f.SetGainIndex(c.gainIndex);
        f.SetQIndex(c.qIndex);
        f.SetFamily(c.family, 0);
        f.SetSlope(c.slope, 0);
        f.SetSlopeListMode(c.listMode);
        f.SetGraphicEq(c.graphic);
        EXPECT_EQ(f.GetFreqText(), c.freqText) << c.name;
        EXPECT_EQ(f.GetGainText(), c.gainText) << c.name;
        EXPECT_EQ(f.GetBandwidthText(), c.bandwidthText) << c.name;
        EXPECT_EQ(f.GetQText(), c.qText) << c.name;
        EXPECT_EQ(f.GetFamilyText(), c.familyText) << c.name;
        EXPECT_EQ(f.GetShortSlopeText(), c.shortSlope) << c.name;
        EXPECT_EQ(f.GetSlopeText(), c.slopeText) << c.name;
        EXPECT_EQ(f.GetKindText(), c.kindText) << c.name;
    }
}

// A peaking tip is G:gain-F:freq-Q:q, and a bypassed band shows G:0.0. Low and high shelves each
// have their own layout with the slope. Crossovers show only F:frequency.
TEST_F(FilterTest, TipTexts)
{
    struct Case {
        int kind, freq, gainIndex, qIndex, slope;
        BOOL bypass;
        const char* tip;
    };
    const Case cases[] = {
        { kPeaking, 1000, 230, 20, 0, 0, "G:3.0-F:1000-Q:5.764" },
        { kPeaking, 1000, 230, 9, 0, 0, "G:3.0-F:1000-Q:10.30" },
        { kPeaking, 250, 230, 20, 0, 1, "G:0.0-F:250-Q:5.764" },
        { kLowShelf, 100, 155, 15, 0, 0, "Lo 100-6dB/Oct G-4.5" },
        { kHighShelf, 10000, 220, 15, 1, 0, "Hi F:10000-12dB/Oct G:2.0" },
        { kHighPass, 120, 200, 15, 3, 0, "F:120" },
        { kLowPass, 16000, 200, 15, 3, 0, "F:16000" },
    };
    for (const Case& c : cases) {
        CFilter f;
        f.SetKind(c.kind);
        f.SetFreq(c.freq, 0);
        f.SetGainIndex(c.gainIndex);
        f.SetQIndex(c.qIndex);
        f.SetSlope(c.slope, 0);
        f.SetBypass(c.bypass);
        EXPECT_EQ(f.GetTipText(), c.tip);
    }
}

// Changes made while unsynchronised are never stamped. Once g_bLinkSynced is 1, SetGainIndex
// stamps.
TEST_F(FilterTest, StampFollowsTheSynchronisedFlag)
{
    CFilter f;
    f.SetGainIndex(250);
    EXPECT_FALSE(f.IsPending());
    g_bLinkSynced = 1;
    f.SetGainIndex(251);
    EXPECT_TRUE(f.IsPending());
    f.StepDeviceFreq(0); // device frequency 20 -> doubles
    EXPECT_TRUE(f.IsPending());
    // The device frequency moves to 1000 with the set frequency, so the next step has nothing left
    // to move and clears pending.
    f.SetFreq(1000, 0); // loading: no stamp
    f.StepDeviceFreq(0);
    EXPECT_FALSE(f.IsPending());
    f.SetSlope(3, 0);
    f.SetFamily(1, 0);
    f.SetForceOff(1);
    // ResetBand clears pending and sets the device frequency and bandwidth, yet the forced-off
    // flag set just before survives it.
    f.ResetBand(500);
    EXPECT_FALSE(f.IsPending());
    EXPECT_EQ(f.GetDeviceFreq(), 500);
    EXPECT_EQ(f.GetBandwidth(), 0.2);
    EXPECT_TRUE(f.IsForcedOff());
    f.SetSlope(3, 1);
    EXPECT_TRUE(f.IsPending());
}

// Mode 1 (low shelf, slope 0) and mode 3 (high shelf, slope 0) move the band to 2000 Hz. Modes 2
// and 4 (slope 1) keep its frequency. Mode 0 gives peaking with slope 2. The device frequency
// follows the frequency in every case.
TEST_F(FilterTest, ShelfModes)
{
    struct Case {
        int mode, freq, kind, slope, freqAfter, shelfMode;
    };
    for (const Case c :
        { Case { 1, 5000, kLowShelf, 0, 2000, 1 }, { 2, 500, kLowShelf, 1, 500, 2 }, { 3, 500, kHighShelf, 0, 2000, 3 },
            { 4, 8000, kHighShelf, 1, 8000, 4 }, { 0, 8000, kPeaking, 2, 8000, 0 } }) {
        CFilter f;
        f.SetFreq(c.freq, 0);
        f.SetShelfMode(c.mode);
        EXPECT_EQ(f.GetKind(), c.kind) << c.mode;
        EXPECT_EQ(f.GetSlope(), c.slope) << c.mode;
        EXPECT_EQ(f.GetFreq(), c.freqAfter) << c.mode;
        EXPECT_EQ(f.GetDeviceFreq(), c.freqAfter) << c.mode;
        EXPECT_EQ(f.GetShelfMode(), c.shelfMode) << c.mode;
    }
}

// The source's device frequency still lags at 100 while its frequency is 4000. The copy takes 4000
// for both, stays unpending despite synchronisation, keeps its own item and returns to the full
// slope list.
TEST_F(FilterTest, CopyFromTakesTheFrequencyAsDeviceFrequency)
{
    g_bLinkSynced = 1;
    CFilter src;
    src.SetFreq(100, 0);
    src.SetFreq(4000, 1);
    src.SetGainIndex(90);
    src.SetQIndex(40);
    src.SetSlopeListMode(kShortSlopeList);
    src.SetItem(7);
    ASSERT_EQ(src.GetDeviceFreq(), 100);

    CFilter dst;
    dst.SetItem(3);
    dst.CopyFrom(src);
    EXPECT_EQ(dst.GetFreq(), 4000);
    EXPECT_EQ(dst.GetDeviceFreq(), 4000);
    EXPECT_EQ(dst.GetGainIndex(), 90);
    EXPECT_EQ(dst.GetQIndex(), 40);
    EXPECT_EQ(dst.GetItem(), 3);
    EXPECT_EQ(dst.GetSlopeListMode(), kFullSlopeList);
    EXPECT_FALSE(dst.IsPending());
    EXPECT_EQ(dst.GetResponse(), src.GetResponse());

    // With drag mode kDragLocked, the copy keeps its default 1000 Hz but still takes the gain.
    CFilter locked;
    locked.SetDragMode(kDragLocked);
    locked.CopyFrom(src);
    EXPECT_EQ(locked.GetFreq(), 1000);
    EXPECT_EQ(locked.GetGainIndex(), 90);
}

// Each parameter the copy carries, from a source that differs from the taker
// in that parameter alone.
TEST_F(FilterTest, CopyFromCarriesEveryParameter)
{
    // read returns double so that int, bool and double fields all compare the same way.
    struct Row {
        const char* field;
        std::function<void(CFilter&)> set;
        std::function<double(const CFilter&)> read;
    };
    const Row rows[] = {
        { "kind", [](CFilter& f) { f.SetKind(kHighShelf); }, [](const CFilter& f) { return f.GetKind(); } },
        { "frequency", [](CFilter& f) { f.SetFreq(4000, 0); }, [](const CFilter& f) { return f.GetFreq(); } },
        { "device frequency", [](CFilter& f) { f.SetFreq(4000, 0); },
            [](const CFilter& f) { return f.GetDeviceFreq(); } },
        { "gain", [](CFilter& f) { f.SetGain(-6.5); }, [](const CFilter& f) { return f.GetGain(); } },
        { "bandwidth", [](CFilter& f) { f.SetBandwidth(1.25); }, [](const CFilter& f) { return f.GetBandwidth(); } },
        { "bypass", [](CFilter& f) { f.SetGainIndex(260); }, [](const CFilter& f) { return f.IsBypassed(); } },
        { "forced off", [](CFilter& f) { f.SetForceOff(TRUE); }, [](const CFilter& f) { return f.IsForcedOff(); } },
        { "family", [](CFilter& f) { f.SetFamily(kBessel, 0); }, [](const CFilter& f) { return f.GetFamily(); } },
        { "slope", [](CFilter& f) { f.SetSlope(kSlopeMax, 0); }, [](const CFilter& f) { return f.GetSlope(); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        CFilter src;
        row.set(src);
        CFilter dst;
        // Guards that each row actually tests something: the field must differ before the copy.
        ASSERT_NE(row.read(dst), row.read(src)) << "the source differs from the taker";
        dst.CopyFrom(src);
        EXPECT_EQ(row.read(dst), row.read(src));
    }
}

// Round trip of a 48-byte record. Kind, frequency, device frequency and item lie at byte offsets
// 0, 4, 8 and 44, and each check reads the lowest byte of its field.
TEST_F(FilterTest, ArchiveRoundTrip)
{
    CFilter f;
    f.SetEqBand(0);
    f.SetKind(kHighPass);
    f.SetFamily(kBessel, 0);
    f.SetSlope(5, 0);
    f.SetFreq(80, 0);
    f.SetDeviceFreq(40);
    f.SetGainIndex(123);
    f.SetForceOff(1);
    f.SetQIndex(77);
    f.SetItem(31);

    std::vector<BYTE> bytes;
    CArchive out(bytes, CArchive::store);
    f.Serialize(out);
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes[0], kHighPass);
    EXPECT_EQ(bytes[4], 80);
    EXPECT_EQ(bytes[8], 40);
    EXPECT_EQ(bytes[44], 31);

    CFilter g;
    g.SetEqBand(0);
    CArchive in(bytes, CArchive::load);
    g.Serialize(in);
    EXPECT_EQ(g.GetKind(), kHighPass);
    EXPECT_EQ(g.GetFreq(), 80);
    EXPECT_EQ(g.GetDeviceFreq(), 40);
    EXPECT_EQ(g.GetGain(), f.GetGain());
    EXPECT_TRUE(g.IsForcedOff());
    EXPECT_EQ(g.GetBandwidth(), f.GetBandwidth());
    EXPECT_EQ(g.GetFamily(), kBessel);
    EXPECT_EQ(g.GetSlope(), 5);
    EXPECT_EQ(g.GetItem(), 31);
    EXPECT_EQ(g.GetResponse(), f.GetResponse());
    EXPECT_FALSE(g.IsPending());

    // Truncated data throws and leaves the filter as it was.
    for (std::size_t cut : { 0u, 4u, 13u, 47u }) {
        std::vector<BYTE> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        CFilter h;
        CArchive shortIn(part, CArchive::load);
        EXPECT_THROW(h.Serialize(shortIn), CArchiveException) << cut;
        EXPECT_EQ(h.GetFreq(), 1000) << cut;
        EXPECT_EQ(h.GetKind(), kPeaking) << cut;
    }
}

TEST_F(FilterTest, ArchiveValuesOutOfRangeAreClamped)
{
    std::vector<BYTE> bytes;
    CArchive out(bytes, CArchive::store);
    // Fields in record order: three LONGs, a double, two LONGs, a double and three LONGs, giving
    // the same 48 bytes. The values are kind 9, frequency 0, device frequency −5, gain 1e300, a
    // NaN bandwidth, family 3 and slope 12.
    out << LONG { 9 } << LONG { 0 } << LONG { -5 } << 1e300 << LONG { 2 } << LONG { 0 } << std::nan("") << LONG { 3 }
        << LONG { 12 } << LONG { 1 };
    CFilter f;
    CArchive in(bytes, CArchive::load);
    f.Serialize(in);
    EXPECT_EQ(f.GetKind(), kLowPass);
    EXPECT_EQ(f.GetFreq(), 20);
    EXPECT_EQ(f.GetDeviceFreq(), 20);
    EXPECT_EQ(f.GetGain(), 20.0);
    EXPECT_EQ(f.GetBandwidth(), 0.2);
    EXPECT_EQ(f.GetFamily(), 2);
    EXPECT_EQ(f.GetSlope(), kSlopeOff);
    // With a NaN bandwidth read in, the Q index must still stay within 0..295.
    EXPECT_GE(f.GetQIndex(), 0);
    EXPECT_LE(f.GetQIndex(), 295);
}

// Handles are 16 px squares centred on the frequency's x and the gain's y, offset by the plot
// origin. A 0 dB band is centred on 110 = 10 + 200/2.
TEST_F(FilterTest, HandlePlacement)
{
    const CRect plot(35, 10, 35 + 600, 10 + 200);
    CFilter band;
    band.SetItem(12);
    band.SetFreq(1000, 0);
    band.SetPlotRect(plot);
    // Bypassed: the handle sits on the 0 dB row.
    EXPECT_EQ(band.GetHandleRect(), CRect(FreqToX(1000, 600) - 8 + 35, 92 + 10, FreqToX(1000, 600) + 8 + 35, 118));
    band.SetGainIndex(400); // +20 dB: top row
    EXPECT_EQ(band.GetHandleRect().top, 10);
    // At 20000 Hz the band handle is held inside the plot's right edge at 635. The 200-px label is
    // also aligned to that edge.
    band.SetFreq(20000, 0); // right end: the handle stays inside
    EXPECT_EQ(band.GetHandleRect().right, 635);
    EXPECT_EQ(band.GetLabelRect(), CRect(435, 35, 635, 51));
    band.SetQIndex(95); // one octave: edges an octave either side, 10 px outside
    band.SetFreq(1000, 0);
    const CPoint c = band.GetHandleRect().CenterPoint();
    EXPECT_EQ(band.GetRightEdgeRect(), CRect(FreqToX(2000, 600) + 39, c.y + 4, FreqToX(2000, 600) + 52, c.y + 16));
    EXPECT_EQ(band.GetLeftEdgeRect(), CRect(FreqToX(500, 600) + 18, c.y + 4, FreqToX(500, 600) + 31, c.y + 16));

    // Edges of bands at the ends of the plot lie where the mapping puts them,
    // outside the table's range (0.2 octave: 17.4 Hz and 22.97 kHz).
    band.SetQIndex(15);
    band.SetFreq(20, 0);
    EXPECT_EQ(band.GetLeftEdgeRect().left, 6); // -12 + 25 - 7
    band.SetFreq(20000, 0);
    EXPECT_EQ(band.GetRightEdgeRect().left, 651); // 612 + 45 - 6

    // A crossover handle sits on the −12 dB row. At 20000 Hz it spans 627..643, past the right
    // edge at 635, while its label still ends at 635.
    CFilter hp;
    hp.SetEqBand(0);
    hp.SetKind(kHighPass);
    hp.SetFreq(20000, 0);
    hp.SetPlotRect(plot);
    // A crossover handle may stick out by 8 pixels.
    EXPECT_EQ(hp.GetHandleRect(), CRect(627, GainToY(-12.0, 200) + 10, 643, GainToY(-12.0, 200) + 26));
    EXPECT_EQ(hp.GetLabelRect(), CRect(569, hp.GetHandleRect().top + 15, 635, hp.GetHandleRect().bottom + 25));
}

} // namespace
