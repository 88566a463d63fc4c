// The owner-drawn tab controls: draw modes, the look with every flag set,
// the special tab 3, the hand cursor and captions cut with an ellipsis.

#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "controls/EnTabCtrl.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Diagnostics.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/platform/ui/TestApp.h"

namespace
{

// The background colour given to the tabs; the background strips and the special tab 3 are
// expected to paint exactly this value.
constexpr COLORREF kBack = RGB(227, 228, 238);

class EnTabCtrlTest : public WindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 140), nullptr, 0));
        // The parent's background is white.
        parent.SetBackgroundColor(RGB(255, 255, 255));
    }
    // EnableCustomLook is static, so flags set by one test would carry into the next one unless
    // they are cleared here.
    void TearDown() override { CEnTabCtrl::EnableCustomLook(FALSE, 0); }

    // The main view's set-up: its background, draw mode 2 and every look flag.
    void MakeMainViewTabs(int count)
    {
        // The background and draw mode are set before Create, and the look flags are set
        // class-wide. The tabs are 60x26 with tab 1 selected, so tab 0 is unselected next to a
        // selected neighbour.
        tabs.SetBkgndColor(kBack);
        ASSERT_TRUE(tabs.EnableDraw(2));
        CEnTabCtrl::EnableCustomLook(TRUE, 0x1F);
        ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 680, 120), &parent, 3001));
        tabs.SetItemSize(CSize(60, 26));
        for (int i = 0; i < count; ++i)
            tabs.InsertItem(i, "T" + std::to_string(i));
        tabs.SetCurSel(1);
    }
    CRect TabRect(int i) const
    {
        CRect r;
        tabs.GetItemRect(i, &r);
        return r;
    }
    static COLORREF At(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }
    // Counts pixels in r, top and left inclusive, bottom and right exclusive, that exactly equal
    // colour.
    static int CountColour(const QImage& image, const CRect& r, COLORREF colour)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(image, x, y) == colour;
        return n;
    }

    CWnd parent;
    CEnTabCtrl tabs;
};

TEST_F(EnTabCtrlTest, DrawModeOutsideItsRangeIsRefused)
{
    // A CBaseTabCtrl built with 1 starts owner-drawn. Mode 3 is refused: EnableDraw returns false,
    // the mode stays 1 and exactly one report goes through the error handler. Mode 0 clears
    // TCS_OWNERDRAWFIXED and 2 sets it again.
    CBaseTabCtrl base(1);
    ASSERT_TRUE(base.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 60), &parent, 3002));
    EXPECT_TRUE(base.GetStyle() & TCS_OWNERDRAWFIXED);
    std::vector<std::string> reports;
    // SetErrorHandler returns the previous handler, which is put back right after the refused
    // call.
    const ErrorHandler previous = SetErrorHandler([&](const std::string& text) { reports.push_back(text); });
    EXPECT_FALSE(base.EnableDraw(3));
    SetErrorHandler(previous);
    EXPECT_EQ(base.GetDrawMode(), 1);
    EXPECT_EQ(reports.size(), 1u); // asserted
    EXPECT_TRUE(base.EnableDraw(0));
    EXPECT_FALSE(base.GetStyle() & TCS_OWNERDRAWFIXED);
    EXPECT_TRUE(base.EnableDraw(2));
    EXPECT_TRUE(base.GetStyle() & TCS_OWNERDRAWFIXED);
}

TEST_F(EnTabCtrlTest, ShadingTruncatesAndLimits)
{
    // Worked: 127 × 0.9 = 114.3 gives 114, 168 × 0.9 = 151.2 gives 151 and 222 × 0.9 = 199.8 gives
    // 199, so channels are truncated, not rounded. Lighter caps at 255, so 200 × 1.5 = 300 gives
    // 255.
    EXPECT_EQ(CEnTabCtrl::Darker(RGB(127, 168, 222), 0.9), RGB(114, 151, 199));
    EXPECT_EQ(CEnTabCtrl::Darker(RGB(10, 20, 30), 1.5), RGB(10, 20, 30)); // factor clamped to 1
    EXPECT_EQ(CEnTabCtrl::Lighter(RGB(200, 100, 0), 1.5), RGB(255, 150, 0));
    EXPECT_EQ(CEnTabCtrl::Lighter(RGB(200, 100, 0), 0.5), RGB(200, 100, 0)); // factor at least 1
}

TEST_F(EnTabCtrlTest, AllLookFlagsGiveGradientFacesAndCaptionColours)
{
    MakeMainViewTabs(5);
    const QImage shot = tabs.RenderWithChildren();

    // An unselected tab: gradient from the darkened blue toward the darkened background.
    const CRect t0 = TabRect(0);
    const int cx = t0.CenterPoint().x;
    // The top row of an unselected tab is Darker(RGB(127,168,222), 0.9) from the shading test. The
    // bottom is checked within 6 per channel, not exactly. The caption is (229,229,229).
    EXPECT_EQ(At(shot, cx, t0.top + 1), RGB(114, 151, 199));
    const COLORREF bottom = At(shot, cx, t0.bottom - 1);
    EXPECT_NEAR(GetRValue(bottom), 158, 6);
    EXPECT_NEAR(GetGValue(bottom), 159, 6);
    EXPECT_NEAR(GetBValue(bottom), 166, 6);
    EXPECT_GT(CountColour(shot, t0, RGB(229, 229, 229)), 3);

    // The selected tab: from black toward the face colour, red caption.
    const CRect t1 = TabRect(1);
    // One pixel above the selected tab's rect is already black, so the selected face reaches above
    // its item rect. The red-caption count therefore widens the rect by 2 at the top.
    EXPECT_EQ(At(shot, t1.CenterPoint().x, t1.top - 1), RGB(0, 0, 0));
    const COLORREF selBottom = At(shot, t1.CenterPoint().x, t1.bottom);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    EXPECT_NEAR(GetRValue(selBottom), GetRValue(face), 16);
    EXPECT_NEAR(GetGValue(selBottom), GetGValue(face), 16);
    EXPECT_NEAR(GetBValue(selBottom), GetBValue(face), 16);
    CRect selected = t1;
    selected.top -= 2;
    EXPECT_GT(CountColour(shot, selected, RGB(229, 0, 0)), 3);
    EXPECT_EQ(CountColour(shot, t0, RGB(229, 0, 0)), 0);

    // Background strips above and right of the tab row.
    const CRect t4 = TabRect(4);
    // (650,0) lies right of and above the five 60-pixel tabs, so only the background strip can
    // paint there.
    EXPECT_EQ(At(shot, 650, 0), kBack);
    EXPECT_EQ(At(shot, t4.right + 5, t4.CenterPoint().y), kBack);
}

TEST_F(EnTabCtrlTest, SpecialTabHasTheBackgroundColourAndNoBorder)
{
    MakeMainViewTabs(5);
    const QImage shot = tabs.RenderWithChildren();
    const CRect t2 = TabRect(2), t3 = TabRect(3);
    // Tab 2 has a light left strip; tab 3 none, its face starts in the background colour.
    EXPECT_EQ(At(shot, t2.left + 1, t2.top + 1), CEnTabCtrl::Lighter(RGB(114, 151, 199), 1.5));
    EXPECT_EQ(At(shot, t3.left + 1, t3.top + 1), kBack);
    EXPECT_EQ(At(shot, t3.CenterPoint().x, t3.top + 1), kBack);
}

TEST_F(EnTabCtrlTest, HandCursorOnlyOverSelectableTabs)
{
    MakeMainViewTabs(5);
    // Moves twice to the same point before reading the cursor shape. The hand is a bitmap cursor
    // over ordinary unselected tabs 0 and 4, and the arrow shows over the special tab 3, the
    // selected tab 1 and empty space.
    const auto shapeOver = [&](int tab) {
        const CRect r = TabRect(tab);
        const QPoint p(r.CenterPoint().x, r.CenterPoint().y);
        MoveTo(tabs, p);
        MoveTo(tabs, p);
        return tabs.GetWidget()->cursor().shape();
    };
    EXPECT_EQ(shapeOver(0), Qt::BitmapCursor);
    EXPECT_EQ(shapeOver(3), Qt::ArrowCursor);
    EXPECT_EQ(shapeOver(1), Qt::ArrowCursor); // the selected tab
    EXPECT_EQ(shapeOver(4), Qt::BitmapCursor);
    MoveTo(tabs, QPoint(600, 80));
    MoveTo(tabs, QPoint(600, 80));
    EXPECT_EQ(tabs.GetWidget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(EnTabCtrlTest, LongCaptionIsCutWithAnEllipsis)
{
    // FormatText measures with the font selected into a CDC drawn on a 200x40 image. It rewrites
    // the string in place and returns its extent.
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    CDC dc;
    ASSERT_TRUE(dc.AttachImage(&image));
    CFont font;
    font.CreateFont(20, FW_NORMAL, "Microsoft Verdana");
    dc.SelectObject(&font);

    std::string shortText = "CH1";
    const CSize fits = CEnTabCtrl::FormatText(shortText, &dc, 100);
    EXPECT_EQ(shortText, "CH1");
    EXPECT_LE(fits.cx, 100);

    std::string longText = "A caption far wider than its tab";
    // The cut caption must fit in 60 pixels, end with the ellipsis sequence and still begin with
    // the original's start.
    const CSize cut = CEnTabCtrl::FormatText(longText, &dc, 60);
    EXPECT_LE(cut.cx, 60);
    ASSERT_GT(longText.size(), 3u);
    EXPECT_EQ(longText.substr(longText.size() - 3), "\xE2\x80\xA6");
    EXPECT_EQ(longText.rfind("A ca", 0), 0u);
}

TEST_F(EnTabCtrlTest, LongCaptionStaysInsideItsTab)
{
    MakeMainViewTabs(5);
    // Only the text is replaced, through the TCIF_TEXT mask; the other tabs keep their captions.
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.text = "Subwoofer output channel";
    tabs.SetItem(0, &item);
    const QImage shot = tabs.RenderWithChildren();
    const CRect t0 = TabRect(0), t1 = TabRect(1);
    EXPECT_GT(CountColour(shot, t0, RGB(229, 229, 229)), 3);
    // Nothing of tab 0's caption spills into the selected tab beside it.
    CRect right(t1.left + 5, t1.top, t1.right, t1.bottom);
    // The region skips tab 1's leftmost 5 pixels. The selected caption is red, so any grey caption
    // pixel there would be spill from tab 0.
    EXPECT_EQ(CountColour(shot, right, RGB(229, 229, 229)), 0);
}

TEST_F(EnTabCtrlTest, NoTabsInModeTwoDrawsOnlyTheMainBorder)
{
    MakeMainViewTabs(0);
    const QImage shot = tabs.RenderWithChildren();
    CRect page(0, 0, 680, 120);
    // AdjustRect(FALSE) turns the window rect into the page rect; the top border line lies 2
    // pixels above the page.
    tabs.AdjustRect(FALSE, &page);
    const int top = page.top - 2;
    // Unselected tab colour with every flag set and no tab drawn yet: the special tab's.
    const COLORREF colour = kBack;
    // Worked: Lighter(kBack, 1.5) caps every channel at 255 (227 × 1.5 = 340.5), so the top and
    // left borders are white. Darker(kBack, 0.75) gives (170, 171, 178) for the right and bottom.
    EXPECT_EQ(At(shot, 300, top), CEnTabCtrl::Lighter(colour, 1.5));
    EXPECT_EQ(At(shot, 0, 60), CEnTabCtrl::Lighter(colour, 1.5));
    EXPECT_EQ(At(shot, 679, 60), CEnTabCtrl::Darker(colour, 0.75));
    EXPECT_EQ(At(shot, 300, 119), CEnTabCtrl::Darker(colour, 0.75));
    // Inside the border nothing is drawn.
    EXPECT_EQ(shot.pixelColor(300, 60).alpha(), 0);
}

} // namespace
