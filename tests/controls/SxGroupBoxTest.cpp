// The group box: frame styles, title placement and the disabled look as
// painted, and painting that leaves every other window alone.

#include "controls/SxGroupBox.h"
#include "platform/gdi/Diagnostics.h"
#include "tests/controls/LabelFixture.h"

namespace
{
// Three distinct pure colours, so each probed pixel tells whether the first line, the second line
// or the title painted it.
constexpr COLORREF kFirst = RGB(255, 0, 0);
constexpr COLORREF kSecond = RGB(0, 0, 255);
constexpr COLORREF kTitle = RGB(255, 255, 0);

class SxGroupBoxTest : public LabelFixture
{
protected:
    // A 200 x 120 box with a static edge: frame L 1, T 2, R 198, B 118.
    void Make(CSxGroupBox& box, const std::string& title, DWORD style = BS_GROUPBOX, DWORD exStyle = WS_EX_STATICEDGE)
    {
        // The rect from 10,10 to 210,130 gives the 200 × 120 box that the probe coordinates below
        // assume.
        ASSERT_TRUE(box.CreateEx(exStyle, title, kChild | style, CRect(10, 10, 210, 130), &parent, 300));
        box.SetLineColors(kFirst, kSecond, FALSE);
        box.SetTextColor(kTitle, FALSE);
    }
    // Repaints before reading so each probe sees the current settings; a fully transparent pixel
    // means nothing was painted there and comes back as CLR_INVALID.
    static COLORREF At(CWnd& w, int x, int y)
    {
        w.RedrawWindow();
        return w.Surface().pixelColor(x, y).alpha() == 0 ? CLR_INVALID : Pixel(w.Surface(), x, y);
    }
};

// Flat draws one first-colour line on the frame; double adds a second-colour line one pixel
// outside it (x 0, 199, y 119); etched puts the first colour one pixel inside and the second on
// the frame; style 13 paints as etched.
TEST_F(SxGroupBoxTest, FrameStylesDrawTheirLines)
{
    struct Probe {
        int x, y;
        COLORREF colour; // CLR_INVALID: nothing drawn
    };
    struct Case {
        const char* name;
        int style;
        std::vector<Probe> probes;
    };
    // Frame L 1, T 2, R 198, B 118; the line height y lies near the top.
    const Case cases[] = {
        { "flat", CSxGroupBox::kStyleFlat,
            { { 1, 60, kFirst }, { 0, 60, CLR_INVALID }, { 2, 60, CLR_INVALID }, { 100, 118, kFirst },
                { 198, 60, kFirst }, { 100, 117, CLR_INVALID } } },
        { "double", CSxGroupBox::kStyleDouble,
            { { 1, 60, kFirst }, { 0, 60, kSecond }, { 100, 118, kFirst }, { 100, 119, kSecond }, { 198, 60, kFirst },
                { 199, 60, kSecond } } },
        { "etched", CSxGroupBox::kStyleEtched,
            { { 1, 60, kFirst }, { 2, 60, kSecond }, { 100, 117, kFirst }, { 100, 118, kSecond }, { 197, 60, kFirst },
                { 198, 60, kSecond } } },
        { "any other value: etched", 13,
            { { 1, 60, kFirst }, { 2, 60, kSecond }, { 100, 117, kFirst }, { 100, 118, kSecond } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh box per case, so a style set by an earlier case cannot carry over.
        CSxGroupBox box;
        Make(box, "");
        box.SetBoxStyle(c.style);
        for (const Probe& p : c.probes)
            EXPECT_EQ(At(box, p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

// Left alignment puts the title 8 px in from the frame's left, 1 + 8 = 9, right alignment 8 px in
// from its right, 198 − 8 = 190, each within 2 px.
TEST_F(SxGroupBoxTest, TitleSitsInAGapOfTheTopLine)
{
    struct Case {
        const char* name;
        int alignment;
        int expectedLeft; // -1: check the right edge instead
        int expectedRight;
    };
    const Case cases[] = {
        { "left", CSxGroupBox::kAlignLeft, 1 + 8, -1 },
        { "right", CSxGroupBox::kAlignRight, -1, 198 - 8 },
        { "unknown alignment is left", 100, 1 + 8, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSxGroupBox box;
        Make(box, "Limiter");
        box.SetAlignment(c.alignment);
        box.RedrawWindow();
        const QRect title = OfColour(box.Surface(), kTitle, 80);
        ASSERT_FALSE(title.isEmpty());
        if (c.expectedLeft >= 0) {
            EXPECT_NEAR(title.left(), c.expectedLeft, 2);
        }
        if (c.expectedRight >= 0) {
            EXPECT_NEAR(title.right(), c.expectedRight, 2);
        }
        // the top line stops short of the title
        const QRect line = OfColour(box.Surface().copy(0, 0, 200, 30), kFirst, 0);
        // No first-colour pixel may lie in the top 30 rows strictly between the title's left and
        // right edges.
        bool gap = true;
        for (int x = title.left() + 1; x < title.right(); ++x)
            for (int y = 0; y < 30; ++y)
                gap = gap && Pixel(box.Surface(), x, y) != kFirst;
        EXPECT_TRUE(gap);
        EXPECT_FALSE(line.isEmpty());
    }
}

TEST_F(SxGroupBoxTest, SetUpReadsTheWindowStyle)
{
    CSxGroupBox centred;
    Make(centred, "Delay", BS_GROUPBOX | BS_CENTER);
    centred.RedrawWindow();
    const QRect title = OfColour(centred.Surface(), kTitle, 80);
    ASSERT_FALSE(title.isEmpty());
    // With BS_CENTER the title's centre should sit at the frame's middle, (198 − 1) / 2 = 98 in
    // integer division, within 3 px.
    EXPECT_NEAR(title.center().x(), (198 - 1) / 2, 3);

    CSxGroupBox hidden; // extended style 0x80 hides the title
    Make(hidden, "Delay", BS_GROUPBOX, WS_EX_STATICEDGE | WS_EX_TOOLWINDOW);
    hidden.RedrawWindow();
    EXPECT_TRUE(OfColour(hidden.Surface(), kTitle, 80).isEmpty());

    // a changed window text and style take effect on Refresh
    hidden.ModifyStyleEx(WS_EX_TOOLWINDOW, 0);
    hidden.SetWindowText("Scene");
    hidden.Refresh();
    EXPECT_FALSE(OfColour(hidden.Surface(), kTitle, 80).isEmpty());
}

TEST_F(SxGroupBoxTest, DisabledBoxUsesTheDisabledColoursAndShowsNoTitle)
{
    CSxGroupBox box;
    Make(box, "Limiter");
    box.SetBoxStyle(CSxGroupBox::kStyleEtched);
    box.EnableWindow(FALSE);
    // Disabled, the etched lines switch from the set colours to the button shadow and highlight
    // system colours, and no title pixel is painted.
    EXPECT_EQ(At(box, 1, 60), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(box, 2, 60), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_TRUE(OfColour(box.Surface(), kTitle, 80).isEmpty());

    box.EnableWindow(TRUE);
    box.SetLineColors(0, 0, TRUE); // 0 restores the system colours
    box.UpdateWindow();
    COLORREF first = 0;
    COLORREF second = 0;
    // After the reset GetLineColors reports the system colours, and the re-enabled box shows its
    // title again.
    box.GetLineColors(&first, &second);
    EXPECT_EQ(first, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(second, GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_FALSE(OfColour(box.Surface(), kTitle, 80).isEmpty());
}

// Invalidating and updating the box after the parent and its children were rendered must leave no
// pending update region on either window.
TEST_F(SxGroupBoxTest, PaintingLeavesTheParentValid)
{
    CSxGroupBox box;
    Make(box, "Limiter");
    parent.RenderWithChildren();
    box.Invalidate(TRUE);
    box.UpdateWindow();
    EXPECT_TRUE(parent.UpdateRegion().isEmpty());
    EXPECT_TRUE(box.UpdateRegion().isEmpty());
}

TEST(SxLogFontTest, DescribesAStrokeProofFontAndCutsLongFaces)
{
    const CSxLogFont font(100, FW_BOLD, 1, "Arial");
    EXPECT_EQ(font.lfHeight, 100);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfOutPrecision, 3);
    EXPECT_EQ(font.lfClipPrecision, 2);
    EXPECT_EQ(font.lfQuality, 2);
    EXPECT_EQ(font.lfFaceName, "Arial");
    std::vector<std::string> reports;
    // The handler is swapped in only around the long-face construction and restored straight
    // after, so the count below holds just that construction's report.
    const ErrorHandler previous = SetErrorHandler([&](const std::string& r) { reports.push_back(r); });
    const CSxLogFont longFace(80, FW_NORMAL, 0, std::string(40, 'x'));
    SetErrorHandler(previous);
    // A 40-character face is cut to 31 characters and reported once through the error handler.
    EXPECT_EQ(longFace.lfFaceName.size(), 31u);
    EXPECT_EQ(reports.size(), 1u);
}
} // namespace
