// The colour list: cell and row colours as painted, deletion keeping colours
// with their rows, and columns the user cannot resize.

#include <QTreeWidget>
#include <gtest/gtest.h>

#include "controls/ColorListCtrl.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/platform/ui/TestApp.h"

namespace
{

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0),
                   kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

class ColorListCtrlTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // The list is a child of this parent with id 4001. ColumnDragsAreRefused checks
        // parent.reports stays empty, so a refused drag must not reach the owner.
        ASSERT_TRUE(parent.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 4001));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        list.InsertColumn(1, "Value", LVCFMT_LEFT, 120);
        // Rows read "Row 0" to "Row 4", which lets the deletion test see which row moved into an
        // index.
        for (int i = 0; i < 5; ++i) {
            list.InsertItem(i, "Row " + std::to_string(i));
            list.SetItemText(i, 1, std::to_string(i));
        }
    }
    // The background of a cell as painted.
    COLORREF Cell(int row, int col)
    {
        // Grabs the whole viewport as an image and samples the cell's visual rect 3 pixels in from
        // its right edge at its vertical centre. With 120-pixel columns and short left-aligned
        // text, that point shows background rather than glyphs.
        QTreeWidget* tree = list.Tree();
        const QImage shot = tree->viewport()->grab().toImage();
        const QRect r = tree->visualRect(tree->model()->index(row, col));
        // FromQColor turns the sample into a COLORREF, so it can be compared with the RGB
        // constants and GetSysColor.
        return FromQColor(shot.pixelColor(r.right() - 3, r.center().y()));
    }

    RecordingOwner parent;
    CColorListCtrl list;
};

TEST_F(ColorListCtrlTest, CellsTakeTheColourSetLastAndRowsEveryColumn)
{
    // The cell is set twice, and only the second colour (green) is expected, so a later colour
    // replaces an earlier one for the same cell. Cells with no colour paint COLOR_WINDOW, and a
    // row colour covers both columns.
    list.SetCellColor(1, 1, kBlack, kRed);
    list.SetCellColor(1, 1, kBlack, kGreen);
    list.SetRowColor(3, kWhite, kBlue);
    EXPECT_EQ(Cell(0, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Cell(1, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Cell(1, 1), kGreen);
    EXPECT_EQ(Cell(3, 0), kBlue);
    EXPECT_EQ(Cell(3, 1), kBlue);

    // ClearColors drops cell colours and row colours alike.
    list.ClearColors();
    EXPECT_EQ(Cell(1, 1), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Cell(3, 0), GetSysColor(COLOR_WINDOW));
}

TEST_F(ColorListCtrlTest, ColoursFollowTheirRowsAfterADeletion)
{
    // Deleting row 2 must shift later entries up by one. "Row 3" moves to index 2 and keeps blue
    // in both columns, and "Row 4" moves to index 3 and keeps yellow in column 0 only.
    list.SetRowColor(2, kBlack, kRed);
    list.SetRowColor(3, kBlack, kBlue);
    list.SetCellColor(4, 0, kBlack, kYellow);
    ASSERT_TRUE(list.DeleteItem(2));
    ASSERT_EQ(list.GetItemText(2, 0), "Row 3");
    EXPECT_EQ(Cell(1, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Cell(2, 0), kBlue); // "Row 3" keeps its colour
    EXPECT_EQ(Cell(2, 1), kBlue);
    EXPECT_EQ(Cell(3, 0), kYellow); // "Row 4"
    EXPECT_EQ(Cell(3, 1), GetSysColor(COLOR_WINDOW));
    // Colors() exposes the stored entries. No red background among them shows the deleted row's
    // entry was removed, not just left unpainted.
    for (const CellColor& c : list.Colors())
        EXPECT_NE(c.back, kRed);

    // A failed deletion leaves the colours alone.
    EXPECT_FALSE(list.DeleteItem(9));
    // Index 9 is past the four remaining rows, so DeleteItem returns false and row 2 is still
    // blue.
    EXPECT_EQ(Cell(2, 0), kBlue);

    // DeleteAllItems must empty the colour store as well as the rows.
    ASSERT_TRUE(list.DeleteAllItems());
    EXPECT_TRUE(list.Colors().empty());
}

TEST_F(ColorListCtrlTest, ColumnDragsAreRefused)
{
    // Both the ANSI and wide begin-track codes go straight to the list as WM_NOTIFY, and a result
    // of 1 refuses the drag on column 0.
    for (const UINT code : { HDN_BEGINTRACKA, HDN_BEGINTRACKW }) {
        NMHEADER notice;
        notice.hdr.code = code;
        notice.iItem = 0;
        EXPECT_EQ(list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice)), 1);
    }
    EXPECT_TRUE(parent.reports.empty());
}

} // namespace
