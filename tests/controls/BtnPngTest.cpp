// The PNG button: pictures composed once over the parent's pixels, the
// picture of each state, the second set, and ownership of every image.

#include <gtest/gtest.h>
#include <memory>

#include "ButtonTestSupport.h"
#include "controls/BtnPng.h"
#include "model/SharedGlobals.h"
#include "platform/gdi/Diagnostics.h"

namespace
{

// Child push-button style shared by the tests. Create gets a 60 x 40 rectangle, but loading the
// images resizes the button to its first image, as the 24 x 24 size check shows.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
constexpr UINT kNormal = 432, kActive = 431; // 24 x 24 speaker dots
// The parent's fill colour. A transparent image pixel composed over the parent reads back as
// exactly this value, which is how the tests tell parent pixels from image pixels.
constexpr COLORREF kGreen = RGB(0, 160, 0);

// Fixture: each test gets a 300 x 200 popup parent, filled with kGreen, shown and painted before
// any button exists.
class BtnPngTest : public WindowTest
{
protected:
    void SetUp() override
    {

        // The parent must be visible and painted before LoadImages, because the pictures are
        // composed once from whatever pixels the parent holds at that moment. ASSERT here ends the
        // test if the parent cannot be created.
        ASSERT_TRUE(parent.Create(WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0, "Parent"));
        parent.SetBackgroundColor(kGreen);
        parent.ShowWindow(SW_SHOW);
        parent.Invalidate(TRUE);
        parent.UpdateWindow();
    }
    RecordingOwner parent;
};

// Counts as the same only when both pictures exist and their images compare equal, so a missing
// picture can never satisfy an equality check.
bool SamePicture(const CBitmap* a, const CBitmap* b)
{
    return a != nullptr && b != nullptr && a->Image() == b->Image();
}

TEST_F(BtnPngTest, PicturesAreComposedOverTheParentAndEachStateShowsItsOwn)
{
    CBtnPng b;
    ASSERT_TRUE(b.Create(kChild, CRect(20, 20, 80, 60), &parent, 50));
    // The hover and pressed pictures share one resource. Only which cached slot is chosen tells
    // the states apart.
    b.LoadImages(kNormal, kActive, kActive);
    b.LoadCheckedImages(kActive, kActive, kActive);
    CRect rect;
    b.GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(24, 24));
    // Paints once, so Surface holds the chosen picture for the pixel checks below.
    b.UpdateWindow();

    // The image's transparent corner shows the parent's pixels; its centre the image.
    const CBitmap* normal = b.CachedPicture(CBtnPng::kFirstSet);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(PixelOf(normal->Image(), 0, 0), kGreen);
    EXPECT_EQ(PixelOf(b.Surface(), 0, 0), kGreen);
    const QImage png = LoadPngResource(kNormal);
    // The centre pixel must match the PNG decoded on its own, so composing changed nothing where
    // the image is opaque.
    EXPECT_EQ(PixelOf(b.Surface(), 12, 12), FromQColor(png.pixelColor(12, 12)));
    // No disabled images: the disabled pictures hold the picture built just before them.
    EXPECT_TRUE(SamePicture(b.CachedPicture(CBtnPng::kDisabledUnchecked), b.CachedPicture(CBtnPng::kFirstSet + 5)));
    // Only the unchecked and checked sets were loaded, so both disabled slots repeat kFirstSet +
    // 5, the checked-pressed picture.
    EXPECT_TRUE(SamePicture(b.CachedPicture(CBtnPng::kDisabledChecked), b.CachedPicture(CBtnPng::kFirstSet + 5)));
    EXPECT_EQ(b.CachedPicture(CBtnPng::kSecondSet), nullptr);

    // One state combination and the picture slot CurrentPictureIndex must pick for it.
    struct Case {
        bool checked, hover, pressed, disabled;
        int picture;
    };
    // Pressed counts only while hovered: pressed without hover falls back to kFirstSet + 0.
    // Disabled wins over every other flag.
    const Case cases[] = {
        { false, false, false, false, CBtnPng::kFirstSet + 0 },
        { false, true, false, false, CBtnPng::kFirstSet + 1 },
        { false, true, true, false, CBtnPng::kFirstSet + 2 },
        { false, false, true, false, CBtnPng::kFirstSet + 0 },
        { true, false, false, false, CBtnPng::kFirstSet + 3 },
        { true, true, false, false, CBtnPng::kFirstSet + 4 },
        { true, true, true, false, CBtnPng::kFirstSet + 5 },
        { false, false, false, true, CBtnPng::kDisabledUnchecked },
        { true, true, true, true, CBtnPng::kDisabledChecked },
    };
    EXPECT_FALSE(b.GetCheck()); // a new PNG button starts unchecked
    for (const Case& c : cases) {
        // Prints the four flags as digits, e.g. 0110 for unchecked, hovered and pressed, to name
        // the failing row.
        SCOPED_TRACE(testing::Message() << c.checked << c.hover << c.pressed << c.disabled);
        b.SetCheck(c.checked);
        if (c.hover || c.pressed) {
            MoveTo(b, QPoint(3, 3));
            // The hover notice arrives asynchronously, so the loop waits up to 500 for it before
            // judging the state.
            ASSERT_TRUE(RunUntil([&] { return b.IsHover(); }, 500)); // the hover notice
        }
        if (c.pressed)
            Press(b, QPoint(3, 3));
        // To get pressed without hover, the pointer leaves the button with the left button still
        // held. The button stays pressed but drops hover.
        if (c.pressed && !c.hover) {
            MoveTo(b, QPoint(200, 150), Qt::LeftButton);
            ASSERT_TRUE(RunUntil([&] { return !b.IsHover(); }, 500));
        }
        EXPECT_EQ(b.CurrentPictureIndex(c.disabled), c.picture);
        if (c.pressed)
            Release(b, QPoint(3, 3));
        // Resets to no hover before the next row. The wait's result is not asserted.
        MoveTo(b, QPoint(200, 150));
        RunUntil([&] { return !b.IsHover(); }, 500);
    }

    // Painting copies the chosen picture.
    MoveTo(b, QPoint(3, 3));
    ASSERT_TRUE(RunUntil([&] { return b.IsHover(); }, 500));
    b.SetCheck(FALSE);
    b.UpdateWindow();
    // The painted surface must be the cached unchecked-hover picture itself, not a fresh
    // composition.
    EXPECT_EQ(b.Surface(), b.CachedPicture(CBtnPng::kFirstSet + 1)->Image());
}

// Setting the check it already has must leave the update region empty. A real change must
// invalidate.
TEST_F(BtnPngTest, SettingTheSameCheckDoesNotRepaint)
{
    CBtnPng b;
    ASSERT_TRUE(b.Create(kChild, CRect(20, 20, 80, 60), &parent, 50));
    b.LoadImages(kNormal, kActive, kActive);
    b.UpdateWindow();
    b.SetCheck(FALSE);
    EXPECT_TRUE(b.UpdateRegion().isEmpty());
    b.SetCheck(TRUE);
    EXPECT_FALSE(b.UpdateRegion().isEmpty());
}

TEST_F(BtnPngTest, SecondSetShowsInChineseAndEveryImageIsOwned)
{
    // Saves the global language flag, which the test flips, and restores it after the button is
    // gone.
    const int language = g_bChineseUI.load();
    {
        // Heap-allocated inside a block so the button is destroyed at the block's end, releasing
        // every image holder before the test returns.
        auto b = std::make_unique<CBtnPng>();
        ASSERT_TRUE(b->Create(kChild, CRect(20, 20, 80, 60), &parent, 50));
        b->LoadImages(kNormal, kNormal, kNormal);
        b->LoadCheckedImages(kNormal, kNormal, kNormal);
        b->LoadDisabledImages(kNormal, kNormal);
        b->LoadChineseImages(kActive, kActive, kActive, kActive, kActive, kActive);
        b->UpdateWindow();
        // Switching the flag changes the chosen slot at once, with no reload or repaint.
        g_bChineseUI = 1;
        EXPECT_EQ(b->CurrentPictureIndex(false), CBtnPng::kSecondSet);
        ASSERT_NE(b->CachedPicture(CBtnPng::kSecondSet), nullptr);
        EXPECT_FALSE(SamePicture(b->CachedPicture(CBtnPng::kSecondSet), b->CachedPicture(CBtnPng::kFirstSet)));
        g_bChineseUI = 0;
        EXPECT_EQ(b->CurrentPictureIndex(false), CBtnPng::kFirstSet);
        // Destroying the button releases all fourteen holders (the leak check sees any left).
    }
    g_bChineseUI = language;
}

// An error handler counts reports while image 9999 fails to load. The button shrinks to 0 x 0, and
// painting it and the parent must still complete. The previous handler is put back afterwards.
TEST_F(BtnPngTest, AFirstImageThatFailsSizesTheButtonToNothing)
{
    int reports = 0;
    const ErrorHandler previous = SetErrorHandler([&](const std::string&) { ++reports; });
    CBtnPng b;
    ASSERT_TRUE(b.Create(kChild, CRect(20, 20, 80, 60), &parent, 50));
    b.LoadImages(9999, kActive, kActive);
    CRect rect;
    b.GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(0, 0));
    b.Invalidate();
    b.UpdateWindow();
    parent.RenderWithChildren();
    SetErrorHandler(previous);
}

// Load succeeds only for a PNG-type resource. A wrong type or a missing id returns false and
// leaves GetBitmap null, even after an earlier success.
TEST(GpResourceBitmap, LoadsPngResourcesOnlyAndEmptiesOnFailure)
{

    CGpResourceBitmap holder;
    EXPECT_TRUE(holder.Load(kNormal, "PNG"));
    ASSERT_NE(holder.GetBitmap(), nullptr);
    EXPECT_EQ(holder.GetBitmap()->size(), QSize(24, 24));
    EXPECT_FALSE(holder.Load(kNormal, "WAVE"));
    EXPECT_EQ(holder.GetBitmap(), nullptr);
    EXPECT_FALSE(holder.Load(9999, "PNG"));
    EXPECT_EQ(holder.GetBitmap(), nullptr);
}

} // namespace
