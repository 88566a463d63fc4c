// The hover bitmap button: checked trio first with no fallback, starting
// unchecked, painting at once and sizing to the bitmap, and auto-repeat.

#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "controls/XPButton.h"
#include "platform/gdi/Diagnostics.h"
#include "res/MessageIds.h"

namespace
{

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
constexpr UINT kChecked = 379, kUnchecked = 381, kHover = 380; // 20 x 20 faces

class XPButtonTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {

        ASSERT_TRUE(parent.Create(WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0, "Parent"));
        parent.ShowWindow(SW_SHOW);
    }
    RecordingOwner parent;
};

TEST_F(XPButtonTest, StateChoosesFromItsOwnTrioWithoutFallback)
{
    // The ids stand for pictures and are not resources: painting reports them missing.
    const ErrorHandler previous = SetErrorHandler([](const std::string&) {});
    struct Case {
        bool checked, hover, pressed;
        UINT all, checkedOnly;
    };
    const Case cases[] = {
        { true, false, false, 1, 1 }, { true, true, false, 2, 2 }, { true, true, true, 3, 3 },
        { false, false, false, 4, 0 }, { false, true, false, 5, 0 }, { false, true, true, 6, 0 },
        { false, false, true, 4, 0 }, // held but moved off: normal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.checked << c.hover << c.pressed);
        CXPButton b;
        ASSERT_TRUE(b.Create(kChild, CRect(10, 10, 40, 40), &parent, 100));
        b.SetCheck(c.checked);
        if (c.hover || c.pressed)
            MoveTo(b, QPoint(3, 3));
        if (c.pressed)
            Press(b, QPoint(3, 3));
        if (!c.hover && c.pressed) {
            MoveTo(b, QPoint(200, 150), Qt::LeftButton);
            RunUntil([&] { return !b.IsHover(); }, 500);
        }
        b.SetBitmaps(1, 2, 3, 4, 5, 6);
        EXPECT_EQ(b.CurrentBitmapId(), c.all);
        b.SetBitmaps(1, 2, 3, 0, 0, 0);
        EXPECT_EQ(b.CurrentBitmapId(), c.checkedOnly);
        Release(b, QPoint(3, 3));
    }
    CXPButton b;
    b.SetBitmaps(1, 2, 3, 4, 5, 6);
    b.SetDisabledBitmaps(7, 8);
    b.SetFixedBitmaps(9, 10);
    b.SetFixed(TRUE);
    EXPECT_EQ(b.CurrentBitmapId(), 10u); // a new button is unchecked
    b.SetCheck(TRUE);
    EXPECT_EQ(b.CurrentBitmapId(), 9u);
    b.SetCheck(FALSE);
    EXPECT_EQ(b.CurrentBitmapId(), 10u);
    b.SetDisabledLook(TRUE);
    EXPECT_EQ(b.CurrentBitmapId(), 8u);
    SetErrorHandler(previous);
}

TEST_F(XPButtonTest, PaintsAtOnceSizesToTheBitmapAndKeepsItsPictureForAnIdOfZero)
{
    CXPButton b;
    ASSERT_TRUE(b.Create(kChild, CRect(10, 10, 70, 50), &parent, 100));
    b.SetCheck(TRUE);
    b.SetBitmaps(kChecked, kHover, kHover, 0, 0, 0);
    CRect rect;
    b.GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(20, 20));
    // The first picture was stretched to the template size; the resize repaints.
    DeliverPosted();
    b.UpdateWindow();
    const QImage checked = LoadBitmapResource(kChecked);
    EXPECT_EQ(b.Surface().pixelColor(10, 10), checked.pixelColor(10, 10));
    // Unchecked with no unchecked trio: nothing is painted, the picture stays.
    b.SetCheck(FALSE);
    b.Invalidate();
    b.UpdateWindow();
    EXPECT_EQ(b.Surface().pixelColor(10, 10), checked.pixelColor(10, 10));

    b.SetBitmaps(kChecked, kHover, kHover, kUnchecked, kHover, kHover);
    EXPECT_EQ(b.Surface().pixelColor(10, 10), LoadBitmapResource(kUnchecked).pixelColor(10, 10));
    MoveTo(b, QPoint(5, 5));
    b.UpdateWindow();
    EXPECT_EQ(b.Surface().pixelColor(10, 10), LoadBitmapResource(kHover).pixelColor(10, 10));
}

// A new button shows the state it reports, through its base as well, from
// its first picture on: unchecked until its owner checks it.
TEST_F(XPButtonTest, ANewButtonShowsItsUncheckedStateFromItsFirstPicture)
{
    CXPButton b;
    ASSERT_TRUE(b.Create(kChild, CRect(10, 10, 30, 30), &parent, 100));
    b.SetBitmaps(kChecked, kHover, kHover, kUnchecked, kHover, kHover);
    DeliverPosted();
    const QImage shown = parent.RenderWithChildren();
    EXPECT_EQ(shown.pixelColor(20, 20), LoadBitmapResource(kUnchecked).pixelColor(10, 10));
    EXPECT_EQ(b.GetCheck(), FALSE);
    EXPECT_EQ(b.CButton::GetCheck(), BST_UNCHECKED);
    b.SetCheck(TRUE);
    EXPECT_EQ(parent.RenderWithChildren().pixelColor(20, 20), LoadBitmapResource(kChecked).pixelColor(10, 10));
    EXPECT_EQ(b.CButton::GetCheck(), BST_CHECKED);
}

TEST_F(XPButtonTest, AutoRepeatCountsOverAHeldPressAndResetsBeforeTheClick)
{
    CXPButton b;
    ASSERT_TRUE(b.Create(kChild, CRect(10, 10, 40, 40), &parent, 321));
    b.SetAutoRepeat(TRUE);
    int countAtClick = -1;
    parent.onCommand = [&](int, UINT) { countAtClick = b.GetRepeatCount(); };

    MoveTo(b, QPoint(3, 3));
    Press(b, QPoint(3, 3));
    AdvanceMs(2 * CXPButton::kRepeatMs);
    DeliverPosted();
    EXPECT_EQ(parent.Posted().size(), 2u);
    // Leaving the button does not stop the repeats.
    MoveTo(b, QPoint(200, 150), Qt::LeftButton);
    AdvanceMs(2 * CXPButton::kRepeatMs);
    DeliverPosted();
    ASSERT_EQ(parent.Posted().size(), 4u);
    EXPECT_EQ(b.GetRepeatCount(), static_cast<int>(parent.Posted().size()));
    for (std::size_t i = 0; i < parent.Posted().size(); ++i)
        EXPECT_EQ(parent.Posted()[i], (PostedMessage { WM_XPBUTTON_REPEAT, 321, static_cast<LPARAM>(i + 1) }));

    MoveTo(b, QPoint(3, 3), Qt::LeftButton);
    Release(b, QPoint(3, 3));
    EXPECT_EQ(countAtClick, 0);
    EXPECT_EQ(parent.Clicks(), std::vector<int> { 321 });
    const std::size_t after = parent.Posted().size();
    AdvanceMs(2 * CXPButton::kRepeatMs);
    DeliverPosted();
    EXPECT_EQ(parent.Posted().size(), after);

    // Switched off: a held press posts nothing.
    b.SetAutoRepeat(FALSE);
    Press(b, QPoint(3, 3));
    AdvanceMs(2 * CXPButton::kRepeatMs);
    DeliverPosted();
    Release(b, QPoint(3, 3));
    EXPECT_EQ(parent.Posted().size(), after);
}

} // namespace
