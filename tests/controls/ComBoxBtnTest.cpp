// The combo button and its drop list: list geometry, picks, keys with the
// pointer elsewhere, wheel steps, and the caption.

#include <QCursor>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "controls/ComBoxBtn.h"
#include "platform/ui/SystemInfo.h"
#include "res/MessageIds.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/platform/ui/TestApp.h"

namespace
{

// Records the combo notices posted to it.
class ComboOwner : public CWnd
{
public:
    // Each entry is one WM_COMBOBTN_SELCHANGE notice as (wParam, lParam); the tests expect the
    // list id in wParam and the picked index in lParam.
    std::vector<std::pair<WPARAM, LPARAM>> selections;

protected:
    // The notice is swallowed with 0; every other message goes on to the base CWnd procedure.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMBOBTN_SELCHANGE) {
            selections.emplace_back(wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ComBoxBtnTest : public WindowTest
{
protected:
    static constexpr int kButtonId = 2400;
    static constexpr UINT kListId = 77;

    // The owner is a 300x100 popup at the given screen top, and the button gets 30x20 at (10,10).
    // After SetBitmap the first test expects 71x20, and the drop list below is also 71 wide.
    // CreateList must return 1 before the items are added.
    void Make(int screenTop, int items)
    {
        ASSERT_TRUE(owner.Create(WS_POPUP | WS_VISIBLE, CRect(0, screenTop, 300, screenTop + 100), nullptr, 0));
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 40, 30), &owner, kButtonId));
        combo.SetBitmap(240, 241);
        ASSERT_EQ(combo.CreateList(&owner, kListId), 1);
        for (int i = 0; i < items; ++i)
            combo.AddString("Item " + std::to_string(i));
    }
    CRect ButtonOnScreen() const
    {
        CRect r;
        combo.GetWindowRect(&r);
        return r;
    }
    CRect DropRect() const
    {
        CRect r;
        combo.GetDropWnd()->GetWindowRect(&r);
        return r;
    }
    CDropListBox& List() { return combo.GetDropWnd()->List(); }
    // A click at (5,5) on the button shows the drop window; later tests rely on this assertion
    // before sampling the list.
    void Open()
    {
        Click(combo, QPoint(5, 5));
        ASSERT_TRUE(combo.GetDropWnd()->IsShown());
    }
    // Builds a vertical wheel event with angle delta (0, delta) at local (5,5) plus its global
    // position, and sends it directly to the button's widget. 120 is one notch.
    void Wheel(int delta)
    {
        const QPoint pos(5, 5);
        QWheelEvent e(QPointF(pos), QPointF(combo.GetWidget()->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo.GetWidget(), &e);
    }
    // The notices are posted, so queued messages are delivered first. std::exchange then returns
    // and clears the record, so each call sees only notices since the previous call.
    std::vector<std::pair<WPARAM, LPARAM>> Posted()
    {
        DeliverPosted();
        return std::exchange(owner.selections, {});
    }

    ComboOwner owner;
    CComBoxBtn combo;
};

TEST_F(ComBoxBtnTest, ButtonTakesTheFaceSizeAndTheListItsWidthAndFontHeight)
{
    Make(0, 3);
    EXPECT_EQ(ButtonOnScreen().Size(), CSize(71, 20));
    EXPECT_EQ(List().GetItemHeight(0), 18); // Arial of height 14 and a margin of 2 above and below
    EXPECT_EQ(combo.GetCurSel(), 0); // the remembered index, selected when the second item came
}

TEST_F(ComBoxBtnTest, ListOfFewItemsIsAsHighAsItsItems)
{
    Make(0, 3);
    Open();
    const CRect button = ButtonOnScreen();
    // Worked: 3 items of 18 pixels give 54. The list's top overlaps the button's bottom by one
    // pixel, so the rect runs from bottom - 1 to bottom + 54 and is 71 wide. GetListRect reports
    // the same screen rect.
    EXPECT_EQ(DropRect(), CRect(button.left, button.bottom - 1, button.left + 71, button.bottom + 3 * 18));
    EXPECT_EQ(combo.GetListRect(), DropRect());
    const auto* bar = List().GetWidget()->findChild<QScrollBar*>();
    // Passes whether no scroll bar exists or one exists but is hidden.
    EXPECT_TRUE(bar == nullptr || !bar->isVisible());
}

TEST_F(ComBoxBtnTest, LongListIsCappedAt130PixelsWithAScrollBar)
{
    Make(0, 20);
    Open();
    const CRect button = ButtonOnScreen();
    // 20 items of 18 pixels would need 360, but the list stops 130 below the button, with the same
    // one-pixel overlap at the top.
    EXPECT_EQ(DropRect(), CRect(button.left, button.bottom - 1, button.left + 71, button.bottom + 130));
    const auto* bar = List().GetWidget()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(ComBoxBtnTest, ListOpensUpwardNearTheBottomOfTheWorkArea)
{
    const CRect work = GetWorkArea();
    // The owner's top sits 40 pixels above the work area's bottom. That leaves too little room
    // below for 5 × 18 = 90 pixels, so the list ends at the button's top with no overlap and
    // starts 90 pixels higher.
    Make(work.bottom - 40, 5);
    Open();
    const CRect button = ButtonOnScreen();
    EXPECT_EQ(DropRect(), CRect(button.left, button.top - 5 * 18, button.left + 71, button.top));
}

TEST_F(ComBoxBtnTest, PressOnTheButtonAgainHidesTheList)
{
    Make(0, 3);
    Open();
    DeliverPosted(); // showing the list takes no focus from the button's window
    // A second press on the button toggles the list off, and no pick is posted for it.
    Click(combo, QPoint(5, 5));
    DeliverPosted();
    EXPECT_FALSE(combo.GetDropWnd()->IsShown());
    EXPECT_FALSE(combo.GetDropWnd()->IsWindowVisible());
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ComBoxBtnTest, PickWithTheMousePostsListIdAndIndexAndShowsTheCaption)
{
    Make(0, 3);
    Open();
    CRect item;
    List().GetItemRect(2, &item);
    // The real cursor is also moved over item 2 in screen coordinates. The key test below shows
    // the pointer's position changes what the list does.
    QCursor::setPos(List().GetWidget()->mapToGlobal(QPoint(item.CenterPoint().x, item.CenterPoint().y)));
    Press(List(), QPoint(item.CenterPoint().x, item.CenterPoint().y));
    DeliverPosted(); // the focus moves to the list
    Release(List(), QPoint(item.CenterPoint().x, item.CenterPoint().y));
    // A single notice is expected: list id 77 with index 2.
    EXPECT_EQ(Posted(), (std::vector<std::pair<WPARAM, LPARAM>> { { kListId, 2 } }));
    EXPECT_FALSE(combo.GetDropWnd()->IsShown());
    EXPECT_EQ(combo.GetWindowText(), "Item 2");
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(List().GetRemembered(), 2);
    EXPECT_TRUE(combo.IsActive());
}

TEST_F(ComBoxBtnTest, KeyWithThePointerOutsideRestoresThePreviousIndexAndSendsNothing)
{
    Make(0, 3);
    // Selection and remembered index are both 1, so the restored value differs from 2, where the
    // down key would move.
    combo.SetCurSel(1);
    List().SetRemembered(1);
    Open();
    // The pointer is put far from the list before the key arrives.
    QCursor::setPos(QPoint(700, 500));
    List().SetFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(List().GetWidget(), &down);
    EXPECT_FALSE(combo.GetDropWnd()->IsShown());
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ComBoxBtnTest, ListLosingTheFocusHides)
{
    Make(0, 3);
    Open();
    List().SetFocus();
    ASSERT_TRUE(RunUntil([&] { return CWnd::GetFocus() == &List(); }, 500));
    // With the list holding focus, focus moves back to the button in the reactivated owner. The
    // list must hide within the wait, without posting anything.
    owner.GetWidget()->activateWindow(); // the user clicks elsewhere in the owner window
    combo.SetFocus();
    ASSERT_TRUE(RunUntil([&] { return !combo.GetDropWnd()->IsShown(); }, 500));
    EXPECT_FALSE(combo.GetDropWnd()->IsWindowVisible());
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ComBoxBtnTest, WheelStepsThroughTheItemsAndPostsEvenAtTheEnds)
{
    Make(0, 3);
    combo.SetCurSel(1);
    struct Step {
        int delta;
        int index;
    };
    // Toward the user (negative) moves down the list; away moves up.
    const Step steps[] = { { -120, 2 }, { -120, 2 }, { 120, 1 }, { 120, 0 }, { 120, 0 } };
    // One notch moves one item and clamps at 2 and 0. A notice is posted even when clamped, for
    // example the second -120 posts index 2 again.
    for (const Step& s : steps) {
        Wheel(s.delta);
        EXPECT_EQ(combo.GetCurSel(), s.index);
        EXPECT_EQ(combo.GetWindowText(), "Item " + std::to_string(s.index));
        EXPECT_EQ(Posted(), (std::vector<std::pair<WPARAM, LPARAM>> { { kListId, s.index } }));
    }
    // Half steps add up to one.
    Wheel(-60);
    // The first -60 alone posts nothing. The second completes a full notch and moves from 0 to 1.
    EXPECT_TRUE(Posted().empty());
    Wheel(-60);
    EXPECT_EQ(Posted(), (std::vector<std::pair<WPARAM, LPARAM>> { { kListId, 1 } }));
}

TEST_F(ComBoxBtnTest, SetCurSelChangesTheCaptionSilentlyAndAnEmptyListStaysAsItIs)
{
    Make(0, 3);
    combo.SetCurSel(2);
    EXPECT_EQ(combo.GetWindowText(), "Item 2");
    // Index 7 is past the three items, so it is ignored and the selection stays 2. SetCurSel posts
    // no notice either time.
    combo.SetCurSel(7);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_TRUE(Posted().empty());

    // ResetContent empties the list and resets the remembered index to 0. On the empty list,
    // neither SetCurSel(0) nor a wheel notch selects anything. GetCurSel gives -1, the caption
    // keeps "Item 2", and nothing is posted.
    combo.ResetContent();
    EXPECT_EQ(List().GetRemembered(), 0);
    combo.SetCurSel(0);
    Wheel(-120);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetWindowText(), "Item 2");
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ComBoxBtnTest, FaceAndCaptionArePainted)
{
    Make(0, 3);
    combo.SetCurSel(0);
    const QImage shot = combo.RenderWithChildren();
    ASSERT_EQ(shot.size(), QSize(71, 20));
    // The skin's face (its dark body), with white caption pixels over it.
    int white = 0;
    // Counts pure white pixels, skipping the rightmost 15 columns; more than 5 shows the caption
    // was drawn over the face.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width() - 15; ++x)
            white += shot.pixelColor(x, y) == QColor(255, 255, 255);
    EXPECT_GT(white, 5);
}

TEST_F(ComBoxBtnTest, DropListIsDarkWithABlueHighlightThatFollowsTheMouse)
{
    Make(0, 3);
    Open();
    CRect item1, item2;
    List().GetItemRect(1, &item1);
    List().GetItemRect(2, &item2);
    // Merely hovering item 2 makes it the list's selection, with no click.
    MoveTo(List(), QPoint(item2.left + 3, item2.CenterPoint().y));
    EXPECT_EQ(List().GetCurSel(), 2);
    const QImage shot = combo.GetDropWnd()->RenderWithChildren();
    // Sampled at x = 2, two pixels below each item's top: the plain item shows the dark background
    // (50,50,50), and the hovered one shows the blue (0,120,215).
    EXPECT_EQ(shot.pixelColor(2, item1.top + 2), QColor(50, 50, 50));
    EXPECT_EQ(shot.pixelColor(2, item2.top + 2), QColor(0, 120, 215));
}
} // namespace
