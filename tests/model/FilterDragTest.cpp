/*
 * Drives CFilter's mouse drags over a plot 600 columns wide and 1000 rows high. Columns map to
 * frequency as 20*10^(x/200) Hz, and rows to dB as (500 - y) * 0.04. Each drag starts with a Begin
 * call that records where the handle was grabbed. Then OnDragHandle moves a band's frequency and
 * gain, DragBandwidthEdge sets the Q index from one edge, and DragCutoffHandle moves a high-pass
 * or low-pass within limits set by its drag mode and the other cutoff. The tests cover clamping at
 * the plot's ends, snapping to the 0.1 dB gain grid, shelf and graphic-band limits, and pending
 * state and slider updates while the link is synchronised. They also check that each drag ignores
 * filters of the other kind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "image/SharedGlobals.h"
#include "model/Filter.h"

namespace
{

// A plot 600 pixels wide (200 per decade: x 200 is 200 Hz, x 400 is 2000 Hz)
// and 1000 high (0.04 dB per row: row 350 is +6 dB, row 500 is 0 dB).
const CRect kPlot(35, 10, 635, 1010);
// Where the cursor grabbed the handle, relative to its centre.
const CPoint kGrab(3, -2);

// Window point of plot column x and row y, shifted by the grab offset.
CPoint At(int x, int y)
{
    // Adding the grab offset puts the handle centre on column x and row y, since the drag keeps
    // the cursor's offset from the centre recorded at BeginHandleDrag.
    return CPoint(x + kPlotLeft, y + kPlotTop) + kGrab;
}

class FilterDragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The link is cleared for each test, so the device frequency follows the frequency at
        // once; TearDown puts the saved value back.
        m_synced = g_bLinkSynced.load();
        g_bLinkSynced = 0;
    }
    void TearDown() override { g_bLinkSynced = m_synced; }

private:
    int m_synced = 0;
};

// Keeps the last frequency and value the filter sent; -1 means never called.
class RecordingSlider : public IFilterSlider
{
public:
    void SetFreqValue(int hz) override { freq = hz; }
    void SetValue(int value) override { this->value = value; }
    int freq = -1;
    int value = -1;
};

enum Shape { kPeak, kGraphic, kLoShelf, kHiShelf };

struct BandDrag {
    const char* name;
    Shape shape;
    int startHz;
    int startGainIndex;
    // Expected gain index is 200 + 10 * dB: row 350 is +6 dB, so index 260.
    int x, y; // plot column and row the handle centre is dragged to
    BOOL changed;
    int hz;
    int gainIndex;
    double gain;
    BOOL bypassed;
};

TEST_F(FilterDragTest, BandHandleDrags)
{
    // A low shelf is held at or below 2 kHz and a high shelf at or above it; column 300 gives
    // 20*10^1.5 = 632 Hz. Gain rounds to 0.1 dB: row 348 is +6.08 dB, giving index 261. Only a
    // drag that lands exactly on row 500 bypasses the band; rows 499 and 501 round to 0 dB and
    // stay active. Points beyond the plot clamp to 20..20000 Hz and index 0..400 (-20..+20 dB).
    const BandDrag drags[] = {
        { "moves frequency and gain", kPeak, 1000, 200, 400, 350, 1, 2000, 260, 6.0, 0 },
        { "graphic band keeps its frequency", kGraphic, 1000, 200, 400, 350, 1, 1000, 260, 6.0, 0 },
        { "low shelf held at 2 kHz", kLoShelf, 100, 200, 540, 350, 1, 2000, 260, 6.0, 0 },
        { "high shelf held at 2 kHz", kHiShelf, 10000, 200, 300, 350, 1, 2000, 260, 6.0, 0 },
        { "low shelf below 2 kHz moves", kLoShelf, 100, 200, 300, 350, 1, 632, 260, 6.0, 0 },
        { "onto 0 dB gives 0 dB, bypassed", kPeak, 2000, 260, 400, 500, 1, 2000, 200, 0.0, 1 },
        { "0.04 dB below 0 lands on 0 dB", kPeak, 2000, 260, 400, 501, 1, 2000, 200, 0.0, 0 },
        { "0.04 dB above 0 lands on 0 dB", kPeak, 2000, 260, 400, 499, 1, 2000, 200, 0.0, 0 },
        { "one grid step", kPeak, 2000, 260, 400, 348, 1, 2000, 261, 6.1, 0 },
        { "top row always reports", kPeak, 2000, 400, 400, 0, 1, 2000, 400, 20.0, 0 },
        { "same place, no change", kPeak, 2000, 260, 400, 350, 0, 2000, 260, 6.0, 0 },
        { "beyond top right", kPeak, 1000, 200, 900, -50, 1, 20000, 400, 20.0, 0 },
        { "beyond bottom left", kPeak, 1000, 200, -100, 2000, 1, 20, 0, -20.0, 0 },
    };
    for (const BandDrag& d : drags) {
        SCOPED_TRACE(d.name);
        CFilter f;
        f.SetItem(17);
        f.SetPlotRect(kPlot);
        f.SetFreq(d.startHz, 0);
        if (d.shape == kGraphic)
            f.SetGraphicEq(1);
        if (d.shape == kLoShelf)
            f.SetLowShelf(0);
        if (d.shape == kHiShelf)
            f.SetHighShelf(0);
        f.SetGainIndex(d.startGainIndex);

        // Grabbing off-centre by kGrab checks that the handle does not jump to the cursor.
        f.BeginHandleDrag(f.GetHandleRect().CenterPoint() + kGrab);
        EXPECT_EQ(f.OnDragHandle(At(d.x, d.y)), d.changed);
        EXPECT_EQ(f.GetFreq(), d.hz);
        EXPECT_EQ(f.GetGainIndex(), d.gainIndex);
        EXPECT_DOUBLE_EQ(f.GetGain(), d.gain);
        EXPECT_EQ(f.IsBypassed(), d.bypassed);
        EXPECT_EQ(f.GetDeviceFreq(), d.hz); // not synchronised: follows at once
    }
}

TEST_F(FilterDragTest, HandleFollowsThePointerWithoutJumping)
{
    CFilter f;
    f.SetItem(17);
    f.SetPlotRect(kPlot);
    f.BeginHandleDrag(f.GetHandleRect().CenterPoint() + kGrab);
    f.OnDragHandle(At(400, 350));
    // 2000 Hz and +6 dB sit exactly at column 400 and row 350.
    EXPECT_EQ(f.GetHandleRect().CenterPoint(), CPoint(400 + kPlotLeft, 350 + kPlotTop));
    // The handle's own response at 2000 Hz is exactly its +6 dB gain.
    EXPECT_NEAR(f.GetResponse()[FreqToIndex(2000)], 6.0, 1e-9);
}

TEST_F(FilterDragTest, DragsStampWhileSynchronisedAndDriveTheLinkedSlider)
{
    g_bLinkSynced = 1;
    RecordingSlider slider;
    CFilter band;
    band.SetPlotRect(kPlot);
    band.SetFreq(2000, 0);
    band.SetLinkedSlider(&slider);

    // A drag that changes nothing stamps nothing but still shows the gain.
    const CPoint c = band.GetHandleRect().CenterPoint();
    band.BeginHandleDrag(c);
    // Row 500 is 0 dB, where the band already was: no change and nothing pending, but the slider
    // still gets index 200.
    EXPECT_FALSE(band.OnDragHandle(CPoint(c.x, 500 + kPlotTop)));
    EXPECT_FALSE(band.IsPending());
    EXPECT_EQ(slider.value, 200);

    // Up more than an octave: the device frequency stays behind, the band is pending.
    EXPECT_TRUE(band.OnDragHandle(CPoint(600 + kPlotLeft, 350 + kPlotTop)));
    EXPECT_TRUE(band.IsPending());
    EXPECT_EQ(band.GetFreq(), 20000);
    EXPECT_EQ(band.GetDeviceFreq(), 2000);
    EXPECT_EQ(slider.value, 260);

    // Each StepDeviceFreq moves the device frequency toward the target; ten steps must clear the
    // pending state from 2000 Hz to 20000 Hz.
    for (int i = 0; i < 10 && band.IsPending(); ++i)
        band.StepDeviceFreq(0);
    ASSERT_FALSE(band.IsPending());
    // With the edge flag set directly, a bandwidth drag made while synchronised also leaves the
    // band pending.
    band.m_bDragRightEdge = 1;
    EXPECT_TRUE(band.DragBandwidthEdge(CPoint(600 + kPlotLeft, 0)));
    EXPECT_TRUE(band.IsPending());

    CFilter hp;
    hp.SetEqBand(0);
    hp.SetKind(kHighPass);
    hp.SetPlotRect(kPlot);
    hp.SetFreq(100, 0);
    hp.StepDeviceFreq(0);
    hp.BeginHandleDrag(hp.GetHandleRect().CenterPoint());
    // Column 200 is 200 Hz; with 20000 Hz as the other limit the high-pass moves, reports 1 and is
    // pending.
    EXPECT_EQ(hp.DragCutoffHandle(CPoint(200 + kPlotLeft, 0), 20000), 1);
    EXPECT_TRUE(hp.IsPending());
}

struct EdgeDrag {
    const char* name;
    BOOL left, right;
    int x; // cursor column in the plot
    int qIndex;
};

// The centre stays at the default 1000 Hz. The Q index is the bandwidth as 0.05 + index/100
// octaves, measured from the centre to the dragged edge's column. Column 200 gives log2(1000/200)
// = 2.32, hence index 227. Wider drags cap at 3.00 (index 295). An edge dragged past the centre
// gives the minimum 0.09 (index 4), and with no edge flag the default index 15 stays.
TEST_F(FilterDragTest, BandwidthEdgeDrags)
{
    const EdgeDrag drags[] = {
        { "lower edge right of the centre", 1, 0, 400, 4 }, // 0.09 octave
        { "lower edge far left", 1, 0, -50, 295 }, // 3.00 octaves
        { "lower edge at 200 Hz", 1, 0, 200, 227 }, // log2(5) = 2.32 octaves
        { "upper edge far right", 0, 1, 900, 295 },
        { "upper edge at 2000 Hz", 0, 1, 400, 95 }, // one octave
        { "upper edge left of the centre", 0, 1, 200, 4 },
        { "no edge dragged", 0, 0, 400, 15 },
    };
    for (const EdgeDrag& d : drags) {
        SCOPED_TRACE(d.name);
        CFilter f;
        f.SetPlotRect(kPlot);
        f.SetGainIndex(260);
        f.m_bDragLeftEdge = d.left;
        f.m_bDragRightEdge = d.right;
        f.BeginEdgeDrag(f.GetRightEdgeRect().CenterPoint());
        // The edge follows the cursor column itself, whatever the grab offset.
        EXPECT_EQ(f.DragBandwidthEdge(CPoint(d.x + kPlotLeft, 123)), 1);
        EXPECT_EQ(f.GetQIndex(), d.qIndex);
        // Indexes below 4 map to 0.09 octave, the rest to index * 0.01 + 0.05.
        EXPECT_DOUBLE_EQ(f.GetBandwidth(), d.qIndex < 4 ? 0.09 : d.qIndex * 0.01 + 0.05);
        EXPECT_EQ(f.GetFreq(), 1000);
    }
}

struct CutoffDrag {
    const char* name;
    int mode;
    int kind;
    int startHz;
    int otherHz;
    int x; // plot column the handle centre is dragged to
    // result is DragCutoffHandle's return; otherHz is the opposite cutoff passed as a limit.
    int result;
    int hz;
};

TEST_F(FilterDragTest, CutoffDragsStopAtTheirModesLimits)
{
    // Modes 0, 7 and the unlisted 3 clamp to 20..20000 Hz and to the other cutoff. In mode 6 a
    // high-pass is held at or below both 1000 Hz and the low-pass, and a low-pass at or above both
    // 5000 Hz and the high-pass; column 500 gives 6324 Hz. Modes 8 and 9 return 0 when a high-pass
    // already at 20 Hz is dragged further left. Dragged to the right end, a mode 9 high-pass
    // reaches 20 kHz despite a 1000 Hz low-pass, while short of the end it stops at the low-pass.
    // Mode 5 leaves the frequency unchanged.
    const CutoffDrag drags[] = {
        { "0: high-pass left of the plot", 0, kHighPass, 100, 20000, -50, 1, 20 },
        { "0: high-pass at 20 Hz still reports", 0, kHighPass, 20, 20000, -50, 1, 20 },
        { "0: high-pass moves", 0, kHighPass, 100, 1000, 200, 1, 200 },
        { "0: high-pass stops at the low-pass", 0, kHighPass, 100, 1000, 400, 1, 1000 },
        { "0: low-pass stops at the high-pass", 0, kLowPass, 10000, 1000, 200, 1, 1000 },
        { "0: low-pass left of the plot", 0, kLowPass, 10000, 1000, -30, 1, 1000 },
        { "0: low-pass beyond the right end", 0, kLowPass, 1000, 20, 900, 1, 20000 },
        { "0: same column, no change", 0, kLowPass, 2000, 20, 400, 0, 2000 },
        { "7: high-pass stops at the low-pass", 7, kHighPass, 100, 1000, 400, 1, 1000 },
        { "7: high-pass left of the plot", 7, kHighPass, 100, 1000, -5, 1, 20 },
        { "3 (unlisted) as 0", 3, kHighPass, 100, 1000, 400, 1, 1000 },
        { "6: high-pass at most 1000 Hz", 6, kHighPass, 100, 20000, 400, 1, 1000 },
        { "6: high-pass past the low-pass, 1000 Hz", 6, kHighPass, 100, 500, 400, 1, 1000 },
        { "6: high-pass past the low-pass, below 1000 Hz", 6, kHighPass, 100, 500, 300, 1, 500 },
        { "6: high-pass left of the plot", 6, kHighPass, 100, 20000, -50, 1, 20 },
        { "6: low-pass at least 5000 Hz", 6, kLowPass, 20000, 20, 400, 1, 5000 },
        { "6: low-pass under the high-pass, 5000 Hz", 6, kLowPass, 20000, 8000, 400, 1, 5000 },
        { "6: low-pass under the high-pass, above 5000 Hz", 6, kLowPass, 20000, 8000, 500, 1, 8000 },
        { "6: low-pass above 5000 Hz", 6, kLowPass, 20000, 20, 500, 1, 6324 },
        { "8: high-pass reaches 20 Hz", 8, kHighPass, 100, 20000, -50, 1, 20 },
        { "8: high-pass at 20 Hz reports nothing", 8, kHighPass, 20, 20000, -50, 0, 20 },
        { "8: high-pass stops at the low-pass", 8, kHighPass, 100, 1000, 600, 1, 1000 },
        { "8: low-pass stops at the high-pass", 8, kLowPass, 10000, 1000, -50, 1, 1000 },
        { "9: high-pass pulled to 20 kHz", 9, kHighPass, 100, 1000, 600, 1, 20000 },
        { "9: high-pass stops at the low-pass", 9, kHighPass, 100, 1000, 500, 1, 1000 },
        { "9: high-pass at 20 Hz reports nothing", 9, kHighPass, 20, 1000, -50, 0, 20 },
        { "9: low-pass stops at the high-pass", 9, kLowPass, 10000, 1000, 200, 1, 1000 },
        { "5: locked", 5, kLowPass, 10000, 1000, 200, 1000, 10000 },
    };
    for (const CutoffDrag& d : drags) {
        SCOPED_TRACE(d.name);
        CFilter f;
        f.SetEqBand(0);
        f.SetKind(d.kind);
        f.SetDragMode(d.mode);
        f.SetPlotRect(kPlot);
        f.SetFreq(d.startHz, 0);
        f.BeginHandleDrag(f.GetHandleRect().CenterPoint() + kGrab);
        EXPECT_EQ(f.DragCutoffHandle(At(d.x, 123), d.otherHz), d.result);
        EXPECT_EQ(f.GetFreq(), d.hz);
        // A cutoff at the end of its range (high-pass 20 Hz, low-pass 20000 Hz) has an all-zero
        // response, and only there.
        const bool flat = d.hz == (d.kind == kHighPass ? 20 : 20000);
        const auto& r = f.GetResponse();
        EXPECT_EQ(std::all_of(r.begin(), r.end(), [](double v) { return v == 0.0; }), flat);
    }
}

TEST_F(FilterDragTest, EachDragLeavesOtherKindsAlone)
{
    CFilter band;
    band.SetPlotRect(kPlot);
    band.SetGainIndex(260);
    band.BeginHandleDrag(band.GetHandleRect().CenterPoint());
    // A band filter is not moved by a cutoff drag: 0 returned, frequency still the default 1000
    // Hz.
    EXPECT_EQ(band.DragCutoffHandle(At(100, 100), 20000), 0);
    EXPECT_EQ(band.GetFreq(), 1000);

    CFilter lp;
    lp.SetEqBand(0);
    lp.SetKind(kLowPass);
    lp.SetPlotRect(kPlot);
    lp.SetFreq(5000, 0);
    lp.BeginHandleDrag(lp.GetHandleRect().CenterPoint());
    // A low-pass is not moved by a band drag: neither frequency nor gain index changes.
    EXPECT_FALSE(lp.OnDragHandle(At(100, 100)));
    EXPECT_EQ(lp.GetFreq(), 5000);
    EXPECT_EQ(lp.GetGainIndex(), 200);
}

} // namespace
