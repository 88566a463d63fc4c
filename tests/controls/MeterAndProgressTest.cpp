// The level meter and the two progress bars, observed through what they paint.

#include <QPainter>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "WindowTestSupport.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/MyProgressCtrl.h"
#include "controls/SLamp.h"
#include "model/SharedGlobals.h"

namespace
{

constexpr COLORREF kMeterGround = RGB(41, 41, 49);
constexpr COLORREF kBarColour = RGB(113, 210, 49);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class PaintTest : public WindowTest
{
protected:
    void SetUp() override
    {
        frame.paintsGround = true;
        ASSERT_TRUE(frame.Create(WS_POPUP, CRect(0, 0, 400, 100), nullptr, 0));
        frame.ShowWindow(SW_SHOW);
        frame.UpdateWindow();
    }
    static COLORREF At(CWnd& w, int x, int y) { return FromQColor(w.Surface().pixelColor(x, y)); }
    // Repaints the window as the screen would.
    static void Repaint(CWnd& w)
    {
        w.Invalidate();
        w.UpdateWindow();
    }

    RecordingOwner frame;
};

// --- level meter

class MeterTest : public PaintTest
{
protected:
    void Make(int width)
    {
        ASSERT_TRUE(meter.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 8), &frame, 2399));
        meter.Initialize();
    }
    // The column x of the meter's picture.
    COLORREF Column(int x) { return At(meter, x, 4); }

    CSLamp meter;
};

TEST_F(MeterTest, StartsDarkWithoutAPeak)
{
    Make(360); // level and peak 0 until the first SetLevel
    meter.UpdateWindow();
    for (const int x : { 0, 1, 180, 359 })
        EXPECT_EQ(Column(x), kMeterGround) << x;
}

TEST_F(MeterTest, RampRunsFromGreenOverYellowToRed)
{
    struct Case {
        int width;
        int x;
        COLORREF colour;
    };
    const Case cases[] = {
        // W = 360: colour step 510 / 360 = 1.417.
        { 360, 0, RGB(0, 255, 0) },
        { 360, 100, RGB(141, 255, 0) },
        { 360, 180, RGB(255, 255, 0) },
        { 360, 181, RGB(255, 253, 0) },
        { 360, 358, RGB(255, 2, 0) }, // 359 holds the peak marker
        // W = 300: colour step 1.7.
        { 300, 100, RGB(170, 255, 0) },
        { 300, 150, RGB(255, 255, 0) },
        { 300, 200, RGB(255, 170, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.x);
        meter.DestroyWindow();
        Make(c.width);
        meter.SetLevel(40);
        EXPECT_EQ(Column(c.x), c.colour);
    }
}

TEST_F(MeterTest, LevelLightsItsShareAndZeroClearsThePeak)
{
    Make(360); // 10 pixels per level step above 4
    meter.SetLevel(22); // lit: (22 - 4) * 10 = 180 -> columns 0..180, the peak marker on the last
    EXPECT_EQ(Column(179), RGB(253, 255, 0));
    EXPECT_EQ(Column(180), RGB(255, 253, 0)); // the colour where the ramp ended: column 181's
    EXPECT_EQ(Column(181), kMeterGround);
    meter.SetLevel(0); // one column, no peak
    EXPECT_EQ(Column(0), RGB(0, 255, 0));
    for (const int x : { 1, 180, 181 })
        EXPECT_EQ(Column(x), kMeterGround) << x;
    meter.SetLevel(2); // below 4: one column; its peak lies left of the meter
    EXPECT_EQ(Column(1), kMeterGround);
}

TEST_F(MeterTest, PeakHoldsAtTheRightEdgeThenFallsOneLevelPerRedraw)
{
    Make(360);
    meter.SetLevel(50); // the full width; the marker at the right edge in the colour where the ramp ended
    EXPECT_EQ(Column(359), RGB(255, 0, 0));
    EXPECT_EQ(Column(358), RGB(255, 2, 0));
    // Level 4 lights one column; the marker takes the colour of column 1.
    const COLORREF marker = RGB(1, 255, 0);
    for (int peak = 49; peak >= 40; --peak) {
        SCOPED_TRACE(peak);
        meter.SetLevel(4);
        EXPECT_EQ(Column(359), marker);
        EXPECT_EQ(Column(300), kMeterGround);
    }
    Repaint(meter); // a redraw by painting lowers it too: peak 39
    EXPECT_EQ(Column(359), kMeterGround);
    EXPECT_EQ(Column(350), marker);
    meter.SetLevel(4); // 38
    EXPECT_EQ(Column(350), kMeterGround);
    EXPECT_EQ(Column(340), marker);
}

// --- gradient progress bar

class GradientTest : public PaintTest
{
protected:
    void SetUp() override
    {
        PaintTest::SetUp();
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, CRect(10, 10, 190, 30), &frame, 1414));
    }
    void TearDown() override { g_bChineseUI = 0; }
    // Columns of bar colour from the left, up to the first that is not.
    int BarColumns()
    {
        Repaint(bar);
        int x = 0;
        while (x < 180 && At(bar, x, 2) == kBarColour)
            ++x;
        return x;
    }
    bool AllOf(COLORREF colour)
    {
        Repaint(bar);
        for (int x = 0; x < 180; ++x)
            for (int y = 0; y < 20; ++y)
                if (At(bar, x, y) != colour)
                    return false;
        return true;
    }

    CGradientProgressCtrl bar;
};

TEST_F(GradientTest, BarFollowsThePositionsShareOfTheRange)
{
    struct Case {
        int lower, upper, pos;
        int columns; // 180 wide; 210 bands of 6/7 pixel: the bar ends with the band that reaches the target
    };
    const Case cases[] = {
        { 0, 100, 50, 91 }, // target 90
        { 0, 100, 100, 180 }, { 0, 100, 1, 2 }, // target 1
        { 50, 150, 100, 91 }, // the lower end counts
        { -100, 100, 0, 91 }, { 0, 100, 500, 180 }, // held at the upper end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper << " at " << c.pos);
        bar.SetRange(c.lower, c.upper);
        EXPECT_EQ(bar.GetPos(), c.lower);
        bar.SetPos(c.pos);
        EXPECT_EQ(BarColumns(), c.columns);
        if (c.columns < 180) {
            EXPECT_EQ(At(bar, c.columns, 2), kWhite); // the background colour after the bar
            EXPECT_EQ(At(bar, 179, 19), kWhite);
        }
    }
}

TEST_F(GradientTest, OutsideTheRangeTheClientAreaIsWhite)
{
    bar.SetRange(0, 100);
    EXPECT_TRUE(AllOf(kWhite)); // at the lower end
    bar.SetRange(20, 20); // empty: nothing divides by zero
    bar.SetPos(20);
    EXPECT_TRUE(AllOf(kWhite));
    bar.SetRange(0, 100);
    bar.SetStep(30);
    bar.SetPos(90);
    bar.StepIt(); // 120: past the upper end
    EXPECT_EQ(bar.GetPos(), 120);
    EXPECT_TRUE(AllOf(kWhite));
    EXPECT_EQ(bar.GetRangeUpper(), 100);
}

TEST_F(GradientTest, TextShowsTheCompletedShareInTheUsersLanguage)
{
    bar.SetRange(0, 100);
    bar.SetPos(50);
    Repaint(bar);
    const QImage plain = bar.Surface().copy();
    bar.SetShowText(TRUE);
    for (const int chinese : { 0, 1 }) {
        SCOPED_TRACE(chinese);
        g_bChineseUI = chinese;
        Repaint(bar);
        // The same bar with the text drawn over it in black, centred on one line.
        QImage expected = plain.copy();
        CDC dc;
        dc.AttachImage(&expected);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        CRect box(0, 0, 180, 20);
        dc.DrawText(chinese ? "已完成 50 %" : "Complete 50 %", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.DeleteDC();
        EXPECT_EQ(bar.Surface(), expected);
        EXPECT_NE(bar.Surface(), plain);
    }
}

// --- bitmap progress bar

class BitmapBarTest : public PaintTest
{
protected:
    void SetUp() override
    {
        PaintTest::SetUp();
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 303, 30), &frame, 2397));
        ASSERT_TRUE(bar.SetBkBitmap(411));
        ASSERT_TRUE(bar.SetBarBitmap(410));
        back.LoadBitmap(411);
        full.LoadBitmap(410);
    }
    // The background bitmap with the first columns of the bar bitmap over it.
    QImage Expected(int columns)
    {
        QImage out = back.Image().convertToFormat(bar.Surface().format());
        if (columns > 0) {
            QPainter p(&out);
            p.drawImage(0, 0, full.Image(), 0, 0, columns, 30);
        }
        return out;
    }
    QImage Shown()
    {
        Repaint(bar);
        return bar.Surface();
    }

    CMyProgressCtrl bar;
    CBitmap back, full;
};

TEST_F(BitmapBarTest, BarIsCutToThePositionsShareOfTheRange)
{
    struct Case {
        int lower, upper, pos;
        int columns;
    };
    const Case cases[] = {
        { 0, 100, 0, 0 }, // the background only
        { 0, 100, 50, 151 }, // 303 * 0.5
        { 0, 100, 100, 303 },
        { 0, 100, 250, 303 }, // never past the end
        { 0, 100, -20, 0 },
        { 50, 150, 100, 151 }, // the lower end counts
        { 0, 0, 0, 0 }, // empty range
        { 7, 7, 9, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper << " at " << c.pos);
        bar.SetRange(static_cast<short>(c.lower), static_cast<short>(c.upper));
        bar.SetPos(c.pos);
        EXPECT_EQ(Shown(), Expected(c.columns));
    }
    EXPECT_NE(Expected(0), Expected(303));
    EXPECT_TRUE(bar.Reset());
    EXPECT_EQ(bar.GetPos(), 0);
}

TEST_F(BitmapBarTest, PositionFromAnotherThreadIsShownAfterThePostedRedraw)
{
    bar.SetRange(0, 100);
    bar.SetPos(0);
    EXPECT_EQ(Shown(), Expected(0));
    std::thread worker([this] { bar.SetPos(100); });
    worker.join();
    EXPECT_TRUE(bar.UpdateRegion().isEmpty());
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(bar.UpdateRegion().isEmpty());
    bar.UpdateWindow();
    EXPECT_EQ(bar.Surface(), Expected(303));
}

} // namespace
