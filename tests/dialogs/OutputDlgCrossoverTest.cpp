// The panel's crossover, output gain and limiter: the copy rule, the clamps,
// the slope lists and the load from the model.

#include <cmath>

#include "image/Tables.h"
#include "tests/dialogs/OutputDlgFixture.h"

namespace paneltest
{
namespace
{

// Adds Reload, which returns the globals and the parameter set to start-up between the scenarios
// of one test, because Select leaves its link-group edits in g_nLinkGroup.
class CrossoverPanelTest : public OutputDlgFixture
{
protected:
    // The start-up parameters with every crossover family Linkwitz-Riley, so a change shows.
    void Reload()
    {
        // ResetGlobals gives each output its own link group again (g_nLinkGroup filled 0, 1, 2,
        // …), sets the current channel to 0 and clears the synchronised flag.
        ResetGlobals();
        // Reloading the image discards every edit made by the previous row.
        data->LoadFromImage(&g_DeviceImage, 0);
        for (int i = 0; i < 10; ++i) {
            data->GetOutput(i)->GetHighPass()->SetFamily(0, FALSE);
            data->GetOutput(i)->GetLowPass()->SetFamily(0, FALSE);
        }
    }
};

// One case of the copy rule: the panel edit to run and a test for whether an output took the edit;
// name labels failures through SCOPED_TRACE.
struct CopyRow {
    const char* name;
    std::function<void()> edit;
    std::function<bool(CKTV_OutData&)> changed;
};

TEST_F(CrossoverPanelTest, CrossoverEditsReachEveryOtherGroupMemberUpToTheLastOutput)
{
    // Slope list entries map to slope values one higher: entry 4 expects slope 5 and entry 6
    // expects slope 7, matching the 12 dB entry 0 = slope 1 in the slope test.
    const std::vector<CopyRow> rows = {
        { "high-pass family", [this] { Choose(panel::kHpfFamily, 2); },
            [](CKTV_OutData& o) { return o.GetHighPass()->GetFamily() == 2; } },
        { "high-pass slope", [this] { Choose(panel::kHpfSlope, 4); },
            [](CKTV_OutData& o) { return o.GetHighPass()->GetSlope() == 5; } },
        { "high-pass frequency", [this] { Type(panel::kHpfFreqEdit, "80"); },
            [](CKTV_OutData& o) { return o.GetHighPass()->GetFreq() == 80; } },
        { "low-pass family", [this] { Choose(panel::kLpfFamily, 1); },
            [](CKTV_OutData& o) { return o.GetLowPass()->GetFamily() == 1; } },
        { "low-pass slope", [this] { Choose(panel::kLpfSlope, 6); },
            [](CKTV_OutData& o) { return o.GetLowPass()->GetSlope() == 7; } },
        { "low-pass frequency", [this] { Type(panel::kLpfFreqEdit, "5000"); },
            [](CKTV_OutData& o) { return o.GetLowPass()->GetFreq() == 5000; } },
    };
    for (const CopyRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Output 8 with 9 and 2: all three change, output 3 does not.
        Reload();
        // Puts outputs 9 and 2 in output 8's group, so 8, 9 and 2 share one group while 3 stays
        // alone.
        Select(8, { 9, 2 });
        row.edit();
        for (int i : { 8, 9, 2 })
            EXPECT_TRUE(row.changed(*data->GetOutput(i))) << "output " << i;
        EXPECT_FALSE(row.changed(*data->GetOutput(3)));
        // Output 5 keeps its crossover to itself.
        Reload();
        // Output 6 is made a member of output 5's group, yet the edit must leave 6 unchanged.
        Select(5, { 6 });
        row.edit();
        EXPECT_FALSE(row.changed(*data->GetOutput(6)));
    }
}

TEST_F(CrossoverPanelTest, EachCrossoverFrequencyStaysOnItsSideOfTheOther)
{
    // Output 0 alone, so nothing is copied to another output.
    Select(0);
    CKTV_OutData& out = *data->GetOutput(0);
    // The low-pass is set first so that it bounds the high-pass typed next; 5000 is pulled down to
    // 3000 and the edit redisplays the clamped value.
    Type(panel::kLpfFreqEdit, "3000");
    Type(panel::kHpfFreqEdit, "5000");
    EXPECT_EQ(out.GetHighPass()->GetFreq(), 3000);
    EXPECT_EQ(Text(panel::kHpfFreqEdit), "3000Hz");
    // The reverse case: the high-pass at 200 raises a low-pass typed as 100 up to 200.
    Type(panel::kHpfFreqEdit, "200");
    Type(panel::kLpfFreqEdit, "100");
    EXPECT_EQ(out.GetLowPass()->GetFreq(), 200);
    EXPECT_EQ(Text(panel::kLpfFreqEdit), "200Hz");
}

TEST_F(CrossoverPanelTest, OnOutputFiveTheHighPassStaysAtOrBelowOneHundredHertz)
{
    // Moving the low-pass to 20000 keeps it from bounding the high-pass, so the 150 → 100 clamp
    // can only come from output 5's own limit.
    data->GetOutput(5)->GetLowPass()->SetFreq(20000, FALSE);
    Select(5);
    Type(panel::kHpfFreqEdit, "150");
    EXPECT_EQ(data->GetOutput(5)->GetHighPass()->GetFreq(), 100);
    EXPECT_EQ(Text(panel::kHpfFreqEdit), "100Hz");
}

TEST_F(CrossoverPanelTest, SlopeEntriesStandForTwelveToFortyEightDecibels)
{
    Select(0);
    CFilter& hp = *data->GetOutput(0)->GetHighPass();
    hp.SetFamily(2, FALSE);
    hp.SetFreq(1000, FALSE);
    // Entry 0 is stored as slope 1 and reads "12dB/Oct".
    Choose(panel::kHpfSlope, 0);
    EXPECT_EQ(hp.GetSlope(), 1);
    EXPECT_EQ(hp.GetSlopeText(), "12dB/Oct");
    // Far below the cut-off the curve falls by 12 dB for each octave.
    auto nearest = [](double hz) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < g_FreqTable.size(); ++i)
            if (std::abs(g_FreqTable[i] - hz) < std::abs(g_FreqTable[at] - hz))
                at = i;
        return at;
    };
    // 62.5 Hz and 125 Hz are one octave apart and both lie well below the 1000 Hz cut-off.
    // Dividing by log2 of the ratio of the actual table points corrects for table points that are
    // not exactly an octave apart.
    const std::size_t upper = nearest(125), lower = nearest(62.5);
    const auto& response = hp.GetResponse();
    const double perOctave = (response[upper] - response[lower]) / std::log2(g_FreqTable[upper] / g_FreqTable[lower]);
    EXPECT_NEAR(perOctave, 12.0, 1.5);

    // Slope 3 is set in the model and read back through the list; selecting output 1 must show
    // entry 2, "24dB/Oct".
    data->GetOutput(1)->GetLowPass()->SetSlope(3, FALSE);
    Select(1);
    std::string shown;
    auto& slopes = Control<CComboBox>(panel::kLpfSlope);
    slopes.GetLBText(slopes.GetCurSel(), shown);
    EXPECT_EQ(shown, "24dB/Oct");
    // The same control is reused for output 2; a slope with no list entry leaves the list
    // unselected (-1).
    data->GetOutput(2)->GetLowPass()->SetSlope(0, FALSE); // 6 dB/oct: no entry
    Select(2);
    EXPECT_EQ(slopes.GetCurSel(), -1);
}

TEST_F(CrossoverPanelTest, SelectingAnOutputLoadsItsCrossoverGainAndLimiterWithoutStampingThem)
{
    CKTV_OutData& out = *data->GetOutput(3);
    out.GetHighPass()->SetFamily(1, FALSE);
    out.GetHighPass()->SetFreq(150, FALSE);
    out.GetLowPass()->SetFreq(4000, FALSE);
    out.GetLowPass()->SetSlope(4, FALSE);
    out.SetGain(50);
    out.SetLimitThreshold(250);
    out.SetLimitAttack(10);
    out.SetLimitRelease(3);
    // With modified flags cleared and the link synchronised, any pending flag or stamp must come
    // from the load itself.
    data->ClearAllModified();
    g_bLinkSynced = 1;
    Select(3);
    EXPECT_EQ(Control<CComboBox>(panel::kHpfFamily).GetCurSel(), 1);
    EXPECT_EQ(Text(panel::kHpfFreqEdit), "150Hz");
    EXPECT_EQ(Text(panel::kLpfFreqEdit), "4000Hz");
    // Slope 4 shows as entry 3, the same one-lower mapping.
    EXPECT_EQ(Control<CComboBox>(panel::kLpfSlope).GetCurSel(), 3);
    // Stored gain 50 shows "-10dB" and typed "-6" stores 54; both pairs fit dB = value − 60.
    // Threshold 250 → "-5.0dBu" and "-10.0" → 200 fit tenths of a dB from 300.
    EXPECT_EQ(Text(panel::kGainEdit), "-10dB");
    EXPECT_EQ(Text(panel::kThresholdEdit), "-5.0dBu");
    EXPECT_EQ(Text(panel::kAttackEdit), "4ms");
    EXPECT_EQ(Control<CComboBox>(panel::kReleaseList).GetCurSel(), 3);
    EXPECT_FALSE(out.GetHighPass()->IsPending());
    EXPECT_FALSE(out.GetLowPass()->IsPending());
    EXPECT_EQ(out.GetGainGroupStamp(), 0);
    EXPECT_EQ(out.GetLimiterStamp(), 0);
    // The loaded low-pass bounds a typed high-pass.
    Type(panel::kHpfFreqEdit, "6000");
    // The low-pass of 4000 loaded from the model, not one typed, clamps the 6000.
    EXPECT_EQ(out.GetHighPass()->GetFreq(), 4000);
}

TEST_F(CrossoverPanelTest, GainAndLimiterEditsGoToTheOutputAndItsGroup)
{
    // Output 1 joins output 0's group, so the values checked on output 1 show the copy to the
    // group.
    Select(0, { 1 });
    Type(panel::kGainEdit, "-6");
    EXPECT_EQ(data->GetOutput(0)->GetDeviceGain(), 54);
    EXPECT_EQ(data->GetOutput(1)->GetDeviceGain(), 54);
    Type(panel::kThresholdEdit, "-10.0");
    EXPECT_EQ(data->GetOutput(1)->GetLimitThreshold(), 200);
    Type(panel::kAttackEdit, "5ms");
    EXPECT_EQ(data->GetOutput(1)->GetLimitAttack(), 11);
    Choose(panel::kReleaseList, 5);
    EXPECT_EQ(data->GetOutput(1)->GetLimitRelease(), 5);
}

} // namespace
} // namespace paneltest
