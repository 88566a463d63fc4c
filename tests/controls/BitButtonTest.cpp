// The bitmap button: state pictures and their fallbacks, hover and press,
// sizing to the bitmap, caption placement, and the preset-slot right click.

#include <gtest/gtest.h>
#include <memory>

#include "ButtonTestSupport.h"
#include "controls/BitButton.h"
#include "controls/PresetDialogs.h"
#include "platform/gdi/Diagnostics.h"
#include "res/MessageIds.h"

namespace
{

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr UINT kNormal = 463, kHover = 459, kPressed = 464; // 68 x 24 slot faces

class BitButtonTest : public WindowTest
{
protected:
    void SetUp() override
    {

        ASSERT_TRUE(parent.Create(WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0, "Parent"));
        parent.ShowWindow(SW_SHOW);
    }
    RecordingOwner parent;
};

struct State {
    bool checked, hover, pressed;
};

// Moves the mouse onto the button and holds it as the state asks; a pressed
// state without hover is a press followed by leaving the button.
void Drive(CBitButton& b, const State& s)
{
    b.SetCheck(s.checked);
    if (s.hover || s.pressed)
        MoveTo(b, QPoint(3, 3));
    if (s.pressed)
        Press(b, QPoint(3, 3));
    if (s.pressed && !s.hover) {
        // Moving off with the button held: the leave notice follows.
        MoveTo(b, QPoint(200, 150), Qt::LeftButton);
        RunUntil([&] { return !b.IsHover(); }, 500);
    }
}

TEST_F(BitButtonTest, StateChoosesBitmapColourAndFontWithCheckedFallbacks)
{
    // The ids stand for pictures and are not resources: painting reports them missing.
    int missing = 0;
    const ErrorHandler previous = SetErrorHandler([&](const std::string&) { ++missing; });
    CFont shared;
    shared.CreateFont(16, FW_NORMAL, "Arial");
    struct Case {
        State state;
        UINT bitmap;
        COLORREF color;
    };
    // Checked ids 0 take the unchecked ids; colours are stored as given (0 is black).
    const Case cases[] = {
        { { false, false, false }, 1, RGB(1, 0, 0) },
        { { false, true, false }, 2, RGB(2, 0, 0) },
        { { false, true, true }, 3, RGB(3, 0, 0) },
        { { false, false, true }, 1, RGB(1, 0, 0) }, // held but moved off: normal
        { { true, false, false }, 1, RGB(0, 0, 0) },
        { { true, true, false }, 2, RGB(0, 0, 0) },
        { { true, true, true }, 3, RGB(0, 0, 0) },
        { { true, false, true }, 1, RGB(0, 0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state.checked << c.state.hover << c.state.pressed);
        CBitButton b;
        ASSERT_TRUE(b.Create(kChild | BS_PUSHBUTTON, CRect(10, 10, 60, 40), &parent, 100, "A"));
        b.SetBitmaps(1, 2, 3, 0, 0, 0);
        b.SetTextColors(RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), 0, 0, 0);
        b.SetFonts(&shared, &shared, &shared, nullptr, nullptr, nullptr);
        Drive(b, c.state);
        const CBitButton::Look look = b.CurrentLook(false);
        EXPECT_EQ(look.bitmap, c.bitmap);
        EXPECT_EQ(look.color, c.color);
        EXPECT_EQ(look.font, &shared);
        Release(b, QPoint(3, 3));
    }

    // Own checked ids, the alternative normal pictures and the disabled row.
    CBitButton b;
    ASSERT_TRUE(b.Create(kChild, CRect(10, 10, 60, 40), &parent, 101, "B"));
    b.SetBitmaps(1, 2, 3, 4, 5, 6);
    b.SetAltNormalBitmaps(7, 8);
    b.SetDisabledBitmaps(9, 10);
    b.SetCheck(TRUE);
    EXPECT_EQ(b.CurrentLook(false).bitmap, 4u);
    b.SetAltNormal(TRUE);
    EXPECT_EQ(b.CurrentLook(false).bitmap, 8u);
    EXPECT_EQ(b.CurrentLook(true).bitmap, 10u);
    b.SetCheck(FALSE);
    EXPECT_EQ(b.CurrentLook(false).bitmap, 7u);
    EXPECT_EQ(b.CurrentLook(true).bitmap, 9u);
    b.UpdateWindow();
    // A missing bitmap paints as id 0: the face colour.
    EXPECT_EQ(PixelOf(b.Surface(), 1, 1), GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(missing, 0);
    SetErrorHandler(previous);
}

TEST_F(BitButtonTest, WindowTakesTheBitmapSizeAndPressedShowsOnlyUnderTheCursor)
{
    CBitButton b;
    ASSERT_TRUE(b.Create(kChild | BS_PUSHBUTTON, CRect(10, 10, 90, 60), &parent, 100));
    b.SetBitmaps(kNormal, kHover, kPressed, 0, 0, 0);
    b.UpdateWindow();
    CRect rect;
    b.GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(68, 24));

    const QPoint probe(16, 10);
    auto shows = [&](UINT id) {
        b.UpdateWindow();
        return b.Surface().pixelColor(probe) == LoadBitmapResource(id).pixelColor(probe);
    };
    ASSERT_NE(LoadBitmapResource(kNormal).pixelColor(probe), LoadBitmapResource(kPressed).pixelColor(probe));
    EXPECT_TRUE(shows(kNormal));
    MoveTo(b, QPoint(5, 5));
    EXPECT_TRUE(shows(kHover));
    EXPECT_EQ(b.GetWidget()->cursor().shape(), Qt::BitmapCursor); // the hand, not the arrow
    Press(b, QPoint(5, 5));
    EXPECT_TRUE(shows(kPressed));
    MoveTo(b, QPoint(120, 90), Qt::LeftButton);
    ASSERT_TRUE(RunUntil([&] { return !b.IsHover(); }, 500));
    EXPECT_TRUE(shows(kNormal));
    MoveTo(b, QPoint(5, 5), Qt::LeftButton);
    EXPECT_TRUE(shows(kPressed));
    MoveTo(b, QPoint(120, 90), Qt::LeftButton);
    ASSERT_TRUE(RunUntil([&] { return !b.IsHover(); }, 500));
    Release(b, QPoint(120, 90));
    EXPECT_TRUE(parent.Clicks().empty());
}

// Columns of the caption's ink (dark pixels on the face colour), as a centre x.
double InkCentre(const QImage& image)
{
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < 0 ? -1.0 : (left + right + 1) / 2.0;
}

TEST_F(BitButtonTest, CaptionSitsFivePixelsLeftOfCentreAndDisabledOnTheWholeWidth)
{
    CFont font;
    font.CreateFont(16, FW_BOLD, "Arial");
    CBitButton b;
    ASSERT_TRUE(b.Create(kChild | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &parent, 100, "WW"));
    b.SetFonts(&font, &font, &font, nullptr, nullptr, nullptr);
    b.UpdateWindow();
    // No bitmap: the face colour with the caption over it.
    EXPECT_EQ(PixelOf(b.Surface(), 1, 1), GetSysColor(COLOR_BTNFACE));
    EXPECT_NEAR(InkCentre(b.Surface()), 50.0 - 5.0, 1.0);

    b.EnableWindow(FALSE);
    b.Invalidate();
    b.UpdateWindow();
    EXPECT_NEAR(InkCentre(b.Surface()), 50.0, 1.0);
}

class SlotReceiver : public RecordingOwner
{
};

TEST_F(BitButtonTest, SlotRightClickReachesEachOpenPresetDialogFromItsOwnSlotButtonsOnly)
{
    SlotReceiver load, save, other;
    ASSERT_TRUE(load.Create(WS_POPUP, CRect(0, 0, 250, 60), nullptr, 0, "Load"));
    ASSERT_TRUE(save.Create(WS_POPUP, CRect(0, 100, 250, 160), nullptr, 0, "Save"));
    ASSERT_TRUE(other.Create(WS_POPUP, CRect(300, 0, 550, 60), nullptr, 0, "Link"));
    g_pSourceLoadWnd = &load;
    g_pSourceSaveWnd = &save;

    CBitButton loadSlot3, saveSlot6, saveNotSlot, otherSlot, loadWithSaveId;
    ASSERT_TRUE(loadSlot3.Create(kChild, CRect(95, 25, 127, 46), &load, 2421, "3"));
    ASSERT_TRUE(saveSlot6.Create(kChild, CRect(200, 25, 232, 46), &save, 2406, "6"));
    ASSERT_TRUE(saveNotSlot.Create(kChild, CRect(10, 25, 42, 46), &save, 2407, "x"));
    // The channel-link dialog's buttons share the load dialog's ids.
    ASSERT_TRUE(otherSlot.Create(kChild, CRect(10, 25, 42, 46), &other, 2419, "L"));
    // A save-slot id in the load dialog is not one of its slot buttons.
    ASSERT_TRUE(loadWithSaveId.Create(kChild, CRect(10, 25, 42, 46), &load, 2403, "S"));

    auto rightClick = [](CBitButton& b) {
        Press(b, QPoint(3, 3), Qt::RightButton);
        Release(b, QPoint(3, 3), Qt::RightButton);
        DeliverPosted();
    };
    rightClick(loadSlot3);
    EXPECT_EQ(load.Posted(), (std::vector<PostedMessage> { { WM_PRESET_SLOT_RCLICK, 3, 0 } }));
    EXPECT_EQ(save.Posted(), (std::vector<PostedMessage> { { WM_PRESET_SLOT_RCLICK, 3, 0 } }));

    rightClick(otherSlot);
    rightClick(saveNotSlot);
    rightClick(loadWithSaveId);
    EXPECT_EQ(load.Posted().size(), 1u);
    EXPECT_EQ(save.Posted().size(), 1u);

    // Only the save dialog open.
    g_pSourceLoadWnd = nullptr;
    rightClick(saveSlot6);
    EXPECT_EQ(load.Posted().size(), 1u);
    EXPECT_EQ(save.Posted().back(), (PostedMessage { WM_PRESET_SLOT_RCLICK, 6, 0 }));
    // Its slot button no longer belongs to an open dialog once the pointer is cleared.
    g_pSourceSaveWnd = nullptr;
    rightClick(saveSlot6);
    EXPECT_EQ(save.Posted().size(), 2u);
    EXPECT_EQ(CBitButton::SlotOfId(2401), 1);
    EXPECT_EQ(CBitButton::SlotOfId(2424), 6);
    EXPECT_EQ(CBitButton::SlotOfId(2418), 0);
}

TEST_F(BitButtonTest, LinkedButtonsFollowHoverOnlyWhileUncheckedAndHidingForgetsThem)
{
    CBitButton a, l1, l2;
    ASSERT_TRUE(a.Create(kChild, CRect(0, 0, 30, 20), &parent, 1));
    ASSERT_TRUE(l1.Create(kChild, CRect(40, 0, 70, 20), &parent, 2));
    ASSERT_TRUE(l2.Create(kChild, CRect(80, 0, 110, 20), &parent, 3));
    a.SetLinkedButtons(&l1, &l2);
    MoveTo(a, QPoint(3, 3));
    EXPECT_TRUE(l1.IsHover());
    EXPECT_TRUE(l2.IsHover());
    a.SetCheck(TRUE); // a checked button passes nothing on
    EXPECT_TRUE(l1.IsHover());
    MoveTo(a, QPoint(200, 150));
    ASSERT_TRUE(RunUntil([&] { return !a.IsHover(); }, 500));
    EXPECT_TRUE(l1.IsHover());
    MoveTo(a, QPoint(3, 3));
    a.SetCheck(FALSE); // unchecking takes the hover look from them, even under the mouse
    EXPECT_TRUE(a.IsHover());
    EXPECT_FALSE(l1.IsHover());
    EXPECT_FALSE(l2.IsHover());
    MoveTo(a, QPoint(200, 150));
    ASSERT_TRUE(RunUntil([&] { return !a.IsHover(); }, 500));
    a.ShowWindow(SW_HIDE);
    a.ShowWindow(SW_SHOW);
    MoveTo(a, QPoint(3, 3));
    EXPECT_TRUE(a.IsHover());
    EXPECT_FALSE(l1.IsHover());
}

} // namespace
