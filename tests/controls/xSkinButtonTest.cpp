// The skin button: regions from masks, the look without a skin, the pushed
// look following the cursor, its own check state and group, and auto-repeat.

#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "controls/xSkinButton.h"
#include "res/MessageIds.h"

namespace
{

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Virtual time lets AdvanceMs drive the auto-repeat timer deterministically.
class xSkinButtonTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {

        ASSERT_TRUE(parent.Create(WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0, "Parent"));
        parent.ShowWindow(SW_SHOW);
    }
    RecordingOwner parent;
};

// A mask from rows of '#' (inside, black) and '.' (outside, white).
CBitmap MaskFrom(const std::vector<std::string>& rows)
{
    // The width comes from the first row, so rows must be non-empty and none shorter than the
    // first. '#' becomes black and every other character white.
    QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' ? 0xFF000000u : 0xFFFFFFFFu);
    CBitmap bitmap;
    bitmap.FromImage(image);
    return bitmap;
}

TEST(SkinButtonRegion, RunsOfNonOutsidePixelsIncludingTheLastColumn)
{
    // Row 0 ends in a '#' at x = 5, the last column, and x = 6 just past the width must stay
    // outside. Row 3 has runs at both edges.
    const std::vector<std::string> rows = { "..##.#", "######", "......", "#....#" };
    CRgn region;
    ASSERT_TRUE(CxSkinButton::RegionFromMask(MaskFrom(rows), RGB(255, 255, 255), &region));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(region.PtInRegion(x, y), rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                << x << "," << y;
    EXPECT_FALSE(region.PtInRegion(6, 0));

    CRgn empty;
    // An all-white mask still succeeds, with an empty region, while a bitmap without an image
    // fails.
    ASSERT_TRUE(CxSkinButton::RegionFromMask(MaskFrom({ "...", "..." }), RGB(255, 255, 255), &empty));
    EXPECT_TRUE(empty.Region().isEmpty());
    CRgn none;
    EXPECT_FALSE(CxSkinButton::RegionFromMask(CBitmap(), RGB(255, 255, 255), &none));
}

// Despite its name, CountNear counts only pixels whose PixelOf value equals color exactly.
int CountNear(const QImage& image, COLORREF color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelOf(image, x, y) == color)
                ++n;
    return n;
}

// Without a skin, the face takes the system button colour and the caption is black; once hot, the
// caption turns red and no black pixel is left. While the button is held, BST_PUSHED follows the
// cursor in and out. A release outside the button posts no click.
TEST_F(xSkinButtonTest, WithoutSkinFaceAndCaptionRedWhileHotAndPushedLookFollowsTheCursor)
{
    CxSkinButton b;
    ASSERT_TRUE(b.Create(kChild | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &parent, 60, "Hot"));
    b.UpdateWindow();
    EXPECT_EQ(PixelOf(b.Surface(), 1, 1), GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(CountNear(b.Surface(), RGB(0, 0, 0)), 10);
    EXPECT_EQ(CountNear(b.Surface(), RGB(255, 0, 0)), 0);

    MoveTo(b, QPoint(5, 5));
    EXPECT_TRUE(b.IsTracking());
    b.UpdateWindow();
    EXPECT_GT(CountNear(b.Surface(), RGB(255, 0, 0)), 10);
    EXPECT_EQ(CountNear(b.Surface(), RGB(0, 0, 0)), 0);

    Press(b, QPoint(5, 5));
    EXPECT_TRUE(b.IsDown());
    EXPECT_TRUE(b.GetState() & BST_PUSHED);
    MoveTo(b, QPoint(150, 80), Qt::LeftButton);
    EXPECT_FALSE(b.GetState() & BST_PUSHED);
    MoveTo(b, QPoint(6, 6), Qt::LeftButton);
    EXPECT_TRUE(b.GetState() & BST_PUSHED);
    MoveTo(b, QPoint(150, 80), Qt::LeftButton);
    EXPECT_FALSE(b.GetState() & BST_PUSHED);
    Release(b, QPoint(150, 80));
    EXPECT_FALSE(b.IsDown());
    EXPECT_TRUE(parent.Clicks().empty());
}

// A plain radio button that records the skin buttons' uncheck message.
class PlainRadio : public CButton
{
public:
    int unchecks = 0;

protected:
    // Every message is passed on to CButton, so counting WM_SKINBUTTON_UNCHECK does not change the
    // radio's behaviour.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SKINBUTTON_UNCHECK)
            ++unchecks;
        return CButton::WindowProc(message, wParam, lParam);
    }
};

TEST_F(xSkinButtonTest, CheckingARadioUnchecksOnlyTheSkinButtonsOfItsGroup)
{
    CxSkinButton a, c, d;
    PlainRadio plain;
    // WS_GROUP starts a group: a, plain and c share one group, and d starts another.
    ASSERT_TRUE(a.Create(kChild | WS_GROUP | BS_AUTORADIOBUTTON, CRect(0, 0, 60, 20), &parent, 1, "a"));
    ASSERT_TRUE(plain.Create(kChild | BS_AUTORADIOBUTTON, CRect(0, 30, 60, 50), &parent, 2, "p"));
    ASSERT_TRUE(c.Create(kChild | BS_AUTORADIOBUTTON, CRect(0, 60, 60, 80), &parent, 3, "c"));
    ASSERT_TRUE(d.Create(kChild | WS_GROUP | BS_AUTORADIOBUTTON, CRect(0, 90, 60, 110), &parent, 4, "d"));
    a.SendMessage(BM_SETCHECK, 1);
    d.SendMessage(BM_SETCHECK, 1);
    DeliverPosted();
    EXPECT_EQ(a.SendMessage(BM_GETCHECK), BST_CHECKED);

    // A click checks a radio-type skin button.
    Press(c, QPoint(5, 5));
    Release(c, QPoint(5, 5));
    EXPECT_EQ(c.SendMessage(BM_GETCHECK), BST_CHECKED);
    // The test delivers posted messages before reading a's check, because a is checked and
    // unchecked only after posted delivery.
    DeliverPosted();
    EXPECT_EQ(a.SendMessage(BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(d.SendMessage(BM_GETCHECK), BST_CHECKED); // another group
    // plain is in c's group but is not a skin button, so it must get no uncheck message.
    EXPECT_EQ(plain.unchecks, 0);

    // A push-type skin button never becomes checked; the space key toggles a check box.
    CxSkinButton push, box;
    ASSERT_TRUE(push.Create(kChild | WS_GROUP | BS_PUSHBUTTON, CRect(100, 0, 160, 20), &parent, 5, "p"));
    ASSERT_TRUE(box.Create(kChild | WS_GROUP | BS_AUTOCHECKBOX, CRect(100, 30, 160, 50), &parent, 6, "b"));
    Press(push, QPoint(5, 5));
    Release(push, QPoint(5, 5));
    EXPECT_EQ(push.SendMessage(BM_GETCHECK), BST_UNCHECKED);
    // Sending WM_KEYDOWN directly bypasses focus; two presses of the space key toggle the check
    // box on and then off.
    box.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(box.IsChecked());
    box.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(box.IsChecked());
}

TEST_F(xSkinButtonTest, MaskCutsTheWindowAndAutoRepeatPostsItsValue)
{
    CxSkinButton b;
    ASSERT_TRUE(b.Create(kChild | BS_PUSHBUTTON, CRect(10, 10, 110, 60), &parent, 61, "R"));
    // The slider thumb has no white pixel: the region is its whole rectangle.
    b.LoadSkin(240, 241, 241, 0, 0, 218, 0, 0, 0);
    EXPECT_TRUE(b.HasWindowRegion());
    CRect rect;
    b.GetWindowRect(&rect);
    // Draw mode 0 sizes the window from the mask, replacing the 100 x 50 given to Create.
    EXPECT_EQ(rect.Size(), CSize(16, 29)); // draw mode 0 takes the mask's size

    // Each repeat posts WM_SKINBUTTON_REPEAT to the parent with the button's id 61 and the value
    // 77, so two repeat periods give two identical posts.
    b.EnableAutoRepeat(77);
    Press(b, QPoint(3, 3));
    AdvanceMs(2 * CxSkinButton::kRepeatMs);
    DeliverPosted();
    EXPECT_EQ(parent.Posted(), (std::vector<PostedMessage>(2, { WM_SKINBUTTON_REPEAT, 61, 77 })));
    Release(b, QPoint(3, 3));
    // After release, two more periods must post nothing, so the count stays at 2.
    AdvanceMs(2 * CxSkinButton::kRepeatMs);
    DeliverPosted();
    EXPECT_EQ(parent.Posted().size(), 2u);
}

} // namespace
