// The drop button and the drop list's sections: the list's 100-pixel cap,
// picks, the pressed look under capture, and header items that are drawn
// bold with a line, never highlighted and never picked.

#include <QCursor>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "controls/DropBtn.h"
#include "res/MessageIds.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/platform/ui/TestApp.h"

namespace
{

// Keeps each WM_COMBOBTN_SELCHANGE notice as (wParam, lParam) and returns 0; other messages reach
// the base CWnd procedure.
class DropOwner : public CWnd
{
public:
    std::vector<std::pair<WPARAM, LPARAM>> selections;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMBOBTN_SELCHANGE) {
            selections.emplace_back(wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class DropBtnTest : public WindowTest
{
protected:
    static constexpr UINT kListId = 31;
    static constexpr COLORREF kRed = RGB(255, 0, 0);
    static constexpr COLORREF kGreen = RGB(0, 255, 0);

    // The owner is a 300x100 popup, and the button is 16x16 with id 2500. The list gets id 31 and
    // the width 120 that the geometry test expects; CreateList must return 1.
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
        ASSERT_TRUE(button.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 26, 26), &owner, 2500));
        ASSERT_EQ(button.CreateList(&owner, kListId, 120), 1);
    }
    CDropListBox& List() { return button.GetDropWnd()->List(); }
    CRect ButtonOnScreen() const
    {
        CRect r;
        button.GetWindowRect(&r);
        return r;
    }
    CRect DropRect() const
    {
        CRect r;
        button.GetDropWnd()->GetWindowRect(&r);
        return r;
    }
    void Open()
    {
        Click(button, QPoint(5, 5));
        ASSERT_TRUE(button.GetDropWnd()->IsShown());
    }
    // A press and release on the item with the cursor over it.
    void Pick(int index)
    {
        // Aims 3 pixels in from the item's left edge at its vertical centre, and puts the real
        // cursor there too, since the list reacts to where the pointer is.
        CRect item;
        List().GetItemRect(index, &item);
        const QPoint at(item.left + 3, item.CenterPoint().y);
        QCursor::setPos(List().GetWidget()->mapToGlobal(at));
        Press(List(), at);
        Release(List(), at);
    }
    std::vector<std::pair<WPARAM, LPARAM>> Posted()
    {
        // Notices are posted, so the queue is delivered before the record is taken and cleared.
        DeliverPosted();
        return std::exchange(owner.selections, {});
    }
    // Fruit (header), Apple, Pear; Veg (header), Leek; with Plum added to Fruit last.
    void MakeSections()
    {
        // Adding to section 1 before any section exists fails with -1. The first item added to a
        // new section becomes its header: Fruit opens section 0 at 0, and Veg opens section 1 at
        // 2. Plum goes to the end of section 0, so it lands at 2 and pushes Veg to 3 and Leek to
        // 4.
        EXPECT_EQ(List().AddColoredItem(1, "x", kRed, kRed), -1) << "no section 0 yet";
        EXPECT_EQ(List().AddColoredItem(0, "Fruit", kRed, kRed), 0);
        EXPECT_EQ(List().AddColoredItem(0, "Apple", kRed, kGreen), 1);
        EXPECT_EQ(List().AddColoredItem(1, "Veg", kGreen, kGreen), 2);
        EXPECT_EQ(List().AddColoredItem(1, "Leek", kGreen, kRed), 3);
        EXPECT_EQ(List().AddColoredItem(0, "Plum", kRed, kGreen), 2);
        EXPECT_EQ(List().GetSectionCount(), 2);
    }

    DropOwner owner;
    CDropBtn button;
};

TEST_F(DropBtnTest, ListIsAsHighAsItsItemsAndCappedAt100Pixels)
{
    struct Case {
        int items;
        int height;
    };
    // Worked heights: 3 items give 54 and 5 give 90. 6 items would need 108, so they are capped at
    // 100, and so are 30. The top overlaps the button by one pixel, and the width is the 120 given
    // to CreateList.
    for (const Case c : { Case { 3, 3 * 18 }, Case { 5, 5 * 18 }, Case { 6, 100 }, Case { 30, 100 } }) {
        // Each case starts from an empty list so the counts don't add up.
        button.ResetContent();
        for (int i = 0; i < c.items; ++i)
            button.AddString("Item " + std::to_string(i));
        Open();
        const CRect b = ButtonOnScreen();
        EXPECT_EQ(DropRect(), CRect(b.left, b.bottom - 1, b.left + 120, b.bottom + c.height)) << c.items;
        EXPECT_EQ(button.GetListRect(), DropRect());
        Click(button, QPoint(5, 5)); // a second press hides it
        EXPECT_FALSE(button.GetDropWnd()->IsShown());
    }
}

TEST_F(DropBtnTest, APickPostsListIdAndIndexAndIsRemembered)
{
    for (int i = 0; i < 4; ++i)
        button.AddString("Item " + std::to_string(i));
    Open();
    Pick(2);
    EXPECT_EQ(Posted(), (std::vector<std::pair<WPARAM, LPARAM>> { { kListId, 2 } }));
    EXPECT_FALSE(button.GetDropWnd()->IsShown());
    EXPECT_EQ(button.GetCurSel(), 2);
    EXPECT_EQ(List().GetRemembered(), 2);
}

TEST_F(DropBtnTest, PressedLookFollowsThePointerWhileCaptured)
{
    // A press captures the mouse and sets the pressed look. With the button still held, (60,40) is
    // outside the 16x16 button, so the look is raised and renders differently. Back at (8,8) it is
    // pressed again. The release frees the capture and clears the pressed state.
    Press(button, QPoint(5, 5));
    EXPECT_EQ(CWnd::GetCapture(), &button);
    EXPECT_TRUE(button.IsPressed());
    const QImage pressed = button.RenderWithChildren();
    MoveTo(button, QPoint(60, 40), Qt::LeftButton);
    EXPECT_FALSE(button.IsPressed()) << "pointer outside";
    const QImage raised = button.RenderWithChildren();
    EXPECT_NE(pressed, raised);
    MoveTo(button, QPoint(8, 8), Qt::LeftButton);
    EXPECT_TRUE(button.IsPressed());
    Release(button, QPoint(8, 8));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(DropBtnTest, ColouredItemsGoToTheEndOfTheirSectionAndHeadersOpenOne)
{
    MakeSections();
    const std::vector<std::pair<std::string, BOOL>> expected
        = { { "Fruit", TRUE }, { "Apple", FALSE }, { "Plum", FALSE }, { "Veg", TRUE }, { "Leek", FALSE } };
    ASSERT_EQ(List().GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        std::string text;
        List().GetText(i, text);
        EXPECT_EQ(text, expected[static_cast<std::size_t>(i)].first) << i;
        EXPECT_EQ(List().IsHeader(i), expected[static_cast<std::size_t>(i)].second) << i;
    }
    // A plain item joins the last section; a reset forgets the sections.
    EXPECT_EQ(button.AddString("Kale"), 5);
    EXPECT_EQ(List().AddColoredItem(1, "Bean", kGreen, kRed), 6);
    button.ResetContent();
    // After a reset there are no sections, and IsHeader(0) on the empty list is false.
    EXPECT_EQ(List().GetSectionCount(), 0);
    EXPECT_FALSE(List().IsHeader(0));
}

TEST_F(DropBtnTest, AHeaderIsNeverPickedAndNeverHighlighted)
{
    MakeSections();
    Open();
    // Index 3 is Veg because Plum's insertion moved it down. Picking it keeps the list open, posts
    // nothing and leaves the remembered index at 0.
    Pick(3); // the Veg header
    EXPECT_TRUE(button.GetDropWnd()->IsShown()) << "the list stays open";
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(List().GetRemembered(), 0);

    // Selected, the header keeps the background; a plain item takes the highlight.
    CRect header, item;
    List().GetItemRect(3, &header);
    List().GetItemRect(4, &item);
    QImage shot = button.GetDropWnd()->RenderWithChildren();
    EXPECT_EQ(shot.pixelColor(header.right - 8, header.top + 2), QColor(50, 50, 50));
    // Bold text at the left, then a line in the header's colour to 2 pixels before the edge.
    CRect client;
    List().GetClientRect(&client);
    const int mid = header.CenterPoint().y;
    // Four pixels in from the client's right edge lies the header's green line. At the last
    // column, the background shows through because the line stops before the edge.
    EXPECT_EQ(shot.pixelColor(client.right - 4, mid), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(client.right - 1, mid), QColor(50, 50, 50));
    // Counts non-background pixels in columns 4 to 19 across the header's rows; more than 5 means
    // its text was drawn.
    int textPixels = 0;
    for (int y = header.top; y < header.bottom; ++y)
        for (int x = 4; x < 20; ++x)
            textPixels += shot.pixelColor(x, y) != QColor(50, 50, 50);
    EXPECT_GT(textPixels, 5);

    // Picking Leek posts index 4 and closes the list, so the list is opened again before checking
    // the highlight.
    Pick(4);
    EXPECT_EQ(Posted(), (std::vector<std::pair<WPARAM, LPARAM>> { { kListId, 4 } }));
    Open();
    List().SetCurSel(4);
    shot = button.GetDropWnd()->RenderWithChildren();
    // A selected plain item is painted in the blue highlight (0,120,215), unlike the header above.
    EXPECT_EQ(shot.pixelColor(item.right - 8, item.top + 2), QColor(0, 120, 215));
}

} // namespace
