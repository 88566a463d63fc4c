// The response graph's layout and what it draws, read back from its surface.
#include <cmath>
#include <functional>

#include "tests/controls/GraphFixture.h"

namespace
{
constexpr COLORREF kPlotFill = RGB(28, 28, 30);
constexpr COLORREF kDotted = RGB(62, 62, 65);
constexpr COLORREF kHandle = RGB(100, 100, 100);
constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF Rgb(ArgbColor c)
{
    return RGB(c.r, c.g, c.b);
}

// The pixel under the curve point of g_FreqTable[i] of an output.
CPoint CurvePixel(const CKTV_OutData& out, int i)
{
    const PointF& p = out.GetCurvePointsF()[static_cast<std::size_t>(i)];
    return { static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y)) };
}
} // namespace

using GraphDrawTest = GraphFixture;

TEST(GraphLayoutTest, PlotAndGridFollowTheClientSize)
{
    struct Case {
        CRect client;
        CRect plot;
    };
    const Case cases[] = {
        { { 0, 0, 644, 146 }, { 35, 10, 634, 126 } },
        { { 0, 0, 400, 300 }, { 35, 10, 390, 280 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFStatic::PlotRectFor(c.client), c.plot);

    const int expected[][2] = { { 0, 20 }, { 8, 100 }, { 9, 200 }, { 17, 1000 }, { 18, 2000 }, { 26, 10000 } };
    for (const auto& [i, hz] : expected)
        EXPECT_EQ(CFStatic::GridFrequency(i), hz) << i;
}

TEST_F(GraphDrawTest, LayoutOfTheSurfaceGraph)
{
    // Plot 599 x 116: a decade is 199 pixels from x = 35.
    EXPECT_EQ(graph.GetPlotRect(), CRect(35, 10, 634, 126));
    const auto& x = graph.GetGridX();
    EXPECT_EQ(x[0], 35);
    EXPECT_EQ(x[8], 35 + 139); // 100 Hz
    EXPECT_EQ(x[9], 35 + 199); // 200 Hz
    EXPECT_EQ(x[18], 35 + 398); // 2 kHz
    EXPECT_EQ(x[26], 35 + 537); // 10 kHz
    for (std::size_t i = 1; i < x.size(); ++i)
        EXPECT_LT(x[i - 1], x[i]) << i;

    // h = 116 / 8 = 14.
    const std::vector<std::pair<std::string, CPoint>> labels = {
        { "+20", { 6, 5 } },
        { "+15", { 6, 17 } },
        { "+10", { 6, 31 } },
        { "+5", { 6, 45 } },
        { "0dB", { 6, 59 } },
        { "-5", { 6, 73 } },
        { "-10", { 6, 87 } },
        { "-15", { 6, 101 } },
        { "-20", { 6, 116 } },
        { "20", { 30, 126 } },
        { "100", { 164, 126 } },
        { "1K", { 365, 126 } },
        { "10K", { 562, 126 } },
        { "20K", { 617, 126 } },
    };
    const auto got = CFStatic::AxisLabels(CRect(0, 0, kWidth, kHeight), graph.GetPlotRect());
    ASSERT_EQ(got.size(), labels.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, labels[i].first);
        EXPECT_EQ(got[i].at, labels[i].second) << labels[i].first;
    }
    // The model lays out for this plot.
    EXPECT_EQ(Out(0).GetPlotWidth(), 599);
    EXPECT_EQ(Out(0).GetPlotHeight(), 116);
}

TEST_F(GraphDrawTest, PaintDrawsTheFrameWithItsLabelsAndTheIdlePlot)
{
    graph.Invalidate();
    graph.UpdateWindow();
    // Frame around the plot, labels in grey.
    EXPECT_TRUE(Near(Pixel(20, 140), kPlotFill));
    EXPECT_GT(CountColor(CRect(6, 5, 30, 18), RGB(100, 100, 100)), 5); // "+20"
    EXPECT_GT(CountColor(CRect(6, 116, 30, 130), RGB(100, 100, 100)), 5); // "-20"
    EXPECT_GT(CountColor(CRect(365, 126, 385, 146), RGB(100, 100, 100)), 5); // "1K"
    EXPECT_EQ(CountColor(CRect(250, 128, 350, 146), RGB(100, 100, 100)), 0);
    // Idle plot: black, a red outline 5 pixels into the plot, green grid at 1/12 of the height.
    EXPECT_TRUE(Near(Pixel(300, 50), RGB(0, 0, 0)));
    EXPECT_TRUE(Near(Pixel(37, 50), RGB(255, 0, 0)));
    EXPECT_TRUE(Near(Pixel(300, 12), RGB(255, 0, 0)));
    const int grid = graph.GetGridX()[17];
    EXPECT_TRUE(Near(Pixel(grid, 50), RGB(21, 100, 21)));
    EXPECT_TRUE(Near(Pixel(300, 10 + 116 / 12), RGB(21, 100, 21)));
}

TEST_F(GraphDrawTest, NothingIsDrawnBeforeADataSourceOrOutsideTheDrawingViewModes)
{
    CFStatic bare;
    ASSERT_TRUE(bare.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 200, 100), &owner, 1001));
    EXPECT_FALSE(bare.ShowOutputChannel(0));
    bare.Redraw(-1);
    bare.Invalidate();
    bare.UpdateWindow();
    EXPECT_EQ(qAlpha(bare.Surface().pixel(100, 50)), 0);

    for (const int viewMode : { 0, 3 }) {
        g_nViewMode = viewMode;
        graph.Surface().fill(Qt::transparent);
        ShowOutput(0);
        EXPECT_EQ(qAlpha(Pixel(300, 50)), 0) << viewMode;
    }
}

TEST_F(GraphDrawTest, OutputPlotShowsTheCurveGridAndThirtyThreeHandlesWhereTheModelPutsThem)
{
    CFilter& band = Entry(2, 17); // 1 kHz
    band.SetGainIndex(300); // +10 dB
    band.SetQIndex(95); // one octave
    ShowOutput(2);

    // Dotted grid: the first pixel of each line is on, in the grid colour.
    EXPECT_TRUE(Near(Pixel(graph.GetGridX()[9], 11), kDotted));
    EXPECT_TRUE(Near(Pixel(36, 10 + 116 / 8), kDotted));
    EXPECT_TRUE(Near(Pixel(300, 20), kPlotFill));

    // The curve, in the output's colour, through the model's points where no
    // handle covers it.
    const COLORREF colour = Rgb(Out(2).GetGpColor());
    const CPoint c = band.GetHandleRect().CenterPoint();
    int checked = 0, matched = 0;
    for (int i = 0; i < kFreqPoints; ++i) {
        const CPoint p = CurvePixel(Out(2), i);
        if (p.y < 55 && std::abs(p.x - c.x) > 14) {
            ++checked;
            matched += NearAround(p, colour, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(checked, 10);
    EXPECT_GE(matched, checked * 9 / 10);

    // Each handle: a grey disc over its rectangle with a white label in it.
    for (int n = 0; n < Out(2).GetEqCount(); ++n) {
        CRect h = Entry(2, n).GetHandleRect();
        h.IntersectRect(h, graph.GetPlotRect());
        EXPECT_GT(CountColor(h, kHandle), 10) << n;
        EXPECT_GT(CountColor(h, kWhite, 60), 3) << n;
    }
    EXPECT_LT(c.y, 10 + 116 / 2 - 20); // raised by its gain
    EXPECT_TRUE(Near(Pixel(c.x, band.GetHandleRect().top - 1), kHandle));
}

TEST_F(GraphDrawTest, OverlaysLieUnderTheShownOutputInChannelOrder)
{
    // Outputs 2 and 5 share a +12 dB, one-octave peak at 125 Hz; output 0 is
    // flat. The point looked at lies on the peak's flank, clear of handles.
    for (const int n : { 2, 5 }) {
        Entry(n, 8).SetGainIndex(320);
        Entry(n, 8).SetQIndex(95);
        Out(n).UpdateCurve();
    }
    CPoint flank;
    for (int i = FreqToIndex(125); i > 0 && flank == CPoint(); --i)
        if (const CPoint p = CurvePixel(Out(2), i); p.y >= 47)
            flank = p;
    ASSERT_NE(flank, CPoint());
    ASSERT_EQ(Out(5).GetCurvePointsF(), Out(2).GetCurvePointsF());

    ShowOutput(0);
    EXPECT_EQ(CountColor(CRect(flank.x - 2, flank.y - 2, flank.x + 3, flank.y + 3), kPlotFill), 25) << "no overlay";

    g_bShowOutputCurve[2] = 1;
    graph.Redraw(-1);
    EXPECT_TRUE(NearAround(flank, Rgb(Out(2).GetGpColor()), 40));

    // An overlaid output that changes is drawn anew.
    Entry(2, 8).SetGainIndex(200);
    graph.Redraw(-1);
    EXPECT_FALSE(NearAround(flank, Rgb(Out(2).GetGpColor()), 40));
    Entry(2, 8).SetGainIndex(320);

    g_bShowOutputCurve[5] = 1; // drawn after output 2
    graph.Redraw(-1);
    EXPECT_TRUE(NearAround(flank, Rgb(Out(5).GetGpColor()), 40));
    EXPECT_FALSE(NearAround(flank, Rgb(Out(2).GetGpColor()), 40));

    ShowOutput(2); // the shown output last, even when its own toggle is set
    EXPECT_TRUE(NearAround(flank, Rgb(Out(2).GetGpColor()), 40));
    EXPECT_FALSE(NearAround(flank, Rgb(Out(5).GetGpColor()), 40));
}

TEST_F(GraphDrawTest, HandleLabelsAlignByTheirEdgeAndFrequency)
{
    ShowOutput(0);
    const CRect& plot = graph.GetPlotRect();
    struct Case {
        int entry;
        UINT format;
    };
    const Case cases[] = {
        { 0, DT_RIGHT }, // 20 Hz
        { 17, DT_CENTER }, // 1 kHz
        { 30, DT_LEFT }, // touches the right edge
        { 31, DT_RIGHT }, // high-pass at 20 Hz
        { 32, DT_LEFT }, // low-pass at 20 kHz, sticking out
    };
    for (const Case& c : cases) {
        const CFilter& f = Entry(0, c.entry);
        EXPECT_EQ(CFStatic::HandleLabelFormat(f.GetHandleRect(), f.GetFreq(), plot), c.format) << c.entry;
    }
    EXPECT_EQ(Entry(0, 30).GetHandleRect().right, plot.right);
    EXPECT_GT(Entry(0, 32).GetHandleRect().right, plot.right);
}

TEST_F(GraphDrawTest, HighlightShowsThatEntrysTipTextAndInvalidIndicesHighlightNothing)
{
    ShowOutput(1);
    const CRect label = Entry(1, 5).GetLabelRect();
    EXPECT_EQ(CountColor(label, kWhite, 60), 0);

    graph.Redraw(5);
    EXPECT_EQ(graph.GetHighlight(), 5);
    EXPECT_GT(CountColor(label, kWhite, 60), 20);

    graph.Invalidate();
    graph.UpdateWindow(); // a paint shows the same highlight
    EXPECT_GT(CountColor(label, kWhite, 60), 20);

    for (const int bad : { -7, 33, 1000 }) {
        graph.Redraw(bad);
        EXPECT_EQ(graph.GetHighlight(), -1) << bad;
        EXPECT_EQ(CountColor(label, kWhite, 60), 0) << bad;
    }
    graph.Redraw(32);
    EXPECT_EQ(graph.GetHighlight(), 32);
}

TEST_F(GraphDrawTest, ShowOperationsRefuseChannelsTheSetDoesNotHave)
{
    ShowOutput(4);
    EXPECT_FALSE(graph.ShowOutputChannel(10));
    EXPECT_FALSE(graph.ShowOutputChannel(-1));
    EXPECT_FALSE(graph.ShowMicChannel(1));
    EXPECT_FALSE(graph.ShowMusicChannel(-1));
    EXPECT_EQ(graph.GetMode(), CFStatic::kModeOutput);

    // Drags still report on output 4.
    const CPoint c = Entry(4, 10).GetHandleRect().CenterPoint();
    Drag(c, { { c.x, c.y - 20 } });
    Tick();
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0], (GraphNote { 10, 768 + 4 }));
}

TEST_F(GraphDrawTest, ChannelPlotsDrawTheirCurveAreaAndLabels)
{
    struct Case {
        const char* name;
        std::function<bool()> show;
        std::function<CKTVEQ&()> eq;
        ArgbColor curve;
    };
    const Case cases[] = {
        { "effect", [&] { return graph.ShowEffect(); }, [&]() -> CKTVEQ& { return data->GetEffect()->GetEq(); },
            data->GetEffect()->GetGpColor() },
        { "mic", [&] { return graph.ShowMicChannel(0); }, [&]() -> CKTVEQ& { return data->GetMicInput(0)->GetEq(); },
            data->GetMicInput(0)->GetGpColor() },
        { "music", [&] { return graph.ShowMusicChannel(0); },
            [&]() -> CKTVEQ& { return data->GetMusicInput(0)->GetEq(); }, data->GetMusicInput(0)->GetGpColor() },
    };
    for (const Case& c : cases) {
        CFilter& band = *c.eq().GetAt(1);
        band.SetGainIndex(320);
        ASSERT_TRUE(c.show()) << c.name;
        graph.Redraw(1);
        // Green outline, black plot, the highlighted band's area in blue-grey.
        EXPECT_TRUE(Near(Pixel(35, 60), RGB(0, 180, 0))) << c.name;
        const CPoint top = band.GetHandleRect().CenterPoint();
        EXPECT_GT(CountColor(CRect(top.x - 30, top.y + 12, top.x + 30, 68), RGB(68, 86, 98)), 100) << c.name;
        // The effect's curve colour is black, the plot's own colour.
        if (c.curve != ArgbColor {}) {
            EXPECT_GT(CountColor(CRect(0, 0, kWidth, kHeight), Rgb(c.curve), 60), 50) << c.name;
        }
        // Labels in white.
        EXPECT_GT(CountColor(band.GetHandleRect(), kWhite, 60), 3) << c.name;
    }
}
