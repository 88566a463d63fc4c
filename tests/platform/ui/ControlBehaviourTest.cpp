// Standard controls' own behaviour: radio groups, edit limits, progress
// ranges, tab vetoes and list custom drawing.

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "TestApp.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/TabCtrl.h"

namespace
{

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Each test gets a shown 400 x 300 popup parent; RecordingOwner collects the notifications
// children send it and lets a test answer WM_NOTIFY through onNotify.
class ControlBehaviourTest : public WindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.Create(WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0, "Parent"));
        parent.ShowWindow(SW_SHOW);
    }
    RecordingOwner parent;
};

// WS_GROUP starts a group, so a, b and c form one group and other starts a second. Clicking b
// unchecks a and also the plain radio c, while other keeps its check.
TEST_F(ControlBehaviourTest, AutomaticRadioButtonUnchecksOnlyItsGroup)
{
    CButton a, b, c, other;
    ASSERT_TRUE(a.Create(kChild | WS_GROUP | BS_AUTORADIOBUTTON, CRect(0, 0, 80, 20), &parent, 1, "a"));
    ASSERT_TRUE(b.Create(kChild | BS_AUTORADIOBUTTON, CRect(0, 20, 80, 40), &parent, 2, "b"));
    ASSERT_TRUE(c.Create(kChild | BS_RADIOBUTTON, CRect(0, 40, 80, 60), &parent, 3, "c"));
    ASSERT_TRUE(other.Create(kChild | WS_GROUP | BS_AUTORADIOBUTTON, CRect(0, 60, 80, 80), &parent, 4, "d"));
    a.SetCheck(BST_CHECKED);
    c.SetCheck(BST_CHECKED);
    other.SetCheck(BST_CHECKED);
    Click(b, QPoint(5, 10));
    EXPECT_EQ(a.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(b.GetCheck(), BST_CHECKED);
    EXPECT_EQ(c.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(other.GetCheck(), BST_CHECKED);
    // a plain radio button leaves its check to the owner but still reports the click
    parent.reports.clear();
    Click(c, QPoint(5, 10));
    EXPECT_EQ(c.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(parent.reports, (std::vector<Report> { { WM_COMMAND, 3, BN_CLICKED } }));
}

// By default any character is accepted. With SetCp936Only, the four-byte UTF-8 character is
// dropped and the three-byte one and '?' are kept.
TEST_F(ControlBehaviourTest, Cp936OnlyEditRefusesCharactersWithoutACp936Form)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(kChild, CRect(0, 0, 100, 20), &parent, 5));
    TypeText(edit, QString::fromUtf8("a\xF0\x9F\x8E\xB5"));
    EXPECT_EQ(edit.GetWindowText(), "a\xF0\x9F\x8E\xB5") << "any character by default";
    edit.SetWindowText("");
    edit.SetCp936Only(TRUE);
    TypeText(edit, QString::fromUtf8("a\xF0\x9F\x8E\xB5\xE4\xB8\xAD?"));
    EXPECT_EQ(edit.GetWindowText(), "a\xE4\xB8\xAD?");
}

// The limit of 4 counts Chinese code page bytes: "ab" is 2 plus 2 for the double-byte character,
// so LineLength is 4 although the UTF-8 text is 5 bytes; one more character is refused with
// EN_MAXTEXT from id 5.
TEST_F(ControlBehaviourTest, EditLimitCountsChineseCodePageBytes)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(kChild, CRect(0, 0, 100, 20), &parent, 5));
    edit.SetLimitText(4);
    TypeText(edit, QString::fromUtf8("ab\xE4\xB8\xAD")); // a, b and one double-byte character
    EXPECT_EQ(edit.GetWindowText(), "ab\xE4\xB8\xAD");
    EXPECT_EQ(edit.LineLength(), 4);
    parent.reports.clear();
    TypeText(edit, "c");
    EXPECT_EQ(edit.GetWindowText(), "ab\xE4\xB8\xAD");
    EXPECT_EQ(parent.reports, (std::vector<Report> { { WM_COMMAND, 5, EN_MAXTEXT } }));

    // the program may set a longer text; characters it sends are typed as the user's;
    // a set text is not a modification
    parent.reports.clear();
    edit.SetWindowText("abcdef");
    EXPECT_EQ(edit.GetWindowText(), "abcdef");
    EXPECT_EQ(std::count(parent.reports.begin(), parent.reports.end(), Report { WM_COMMAND, 5, EN_MAXTEXT }), 0);
    edit.SetWindowText("");
    EXPECT_FALSE(edit.GetModify());
    // WM_CHAR goes through the typing path, so it sets the modify flag that SetWindowText left
    // clear.
    edit.SendMessage(WM_CHAR, 'x');
    edit.SendMessage(WM_CHAR, ' ');
    EXPECT_EQ(edit.GetWindowText(), "x ");
    EXPECT_TRUE(edit.GetModify());
    EXPECT_EQ(edit.SendMessage(EM_LINELENGTH, static_cast<WPARAM>(-1)), 2);

    // Selecting 0 to -1 selects everything; GetSel then reports the end as the text length, 2.
    edit.SetSel(0, -1);
    int start = -1;
    int end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);

    QWidget* w = edit.GetWidget();
    // Hiding the caret is seen through the widget's style, which reports a text cursor width of 0.
    edit.HideCaret();
    EXPECT_EQ(w->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, w), 0);
    edit.ShowCaret();
    EXPECT_GT(w->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, w), 0);

    edit.SetReadOnly(TRUE);
    // A read-only edit also refuses characters sent by the program.
    edit.SendMessage(WM_CHAR, 'y');
    EXPECT_EQ(edit.GetWindowText(), "x ");

    CEdit digits;
    ASSERT_TRUE(digits.Create(kChild | ES_NUMBER, CRect(0, 30, 100, 50), &parent, 6));
    // With ES_NUMBER, non-digits are dropped: "1a2" becomes "12".
    TypeText(digits, "1a2");
    EXPECT_EQ(digits.GetWindowText(), "12");
}

TEST_F(ControlBehaviourTest, ProgressPositionStaysInItsRangeAndStepItStartsOver)
{
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(kChild, CRect(0, 0, 100, 10), &parent, 7));
    bar.SetRange32(0, 100);
    // SetPos returns the previous position, 0, and clamps 150 to the upper end 100; -5 clamps to
    // 0.
    EXPECT_EQ(bar.SetPos(150), 0);
    EXPECT_EQ(bar.GetPos(), 100);
    bar.SetPos(-5);
    EXPECT_EQ(bar.GetPos(), 0);
    bar.SetStep(40);
    bar.StepIt();
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 80);
    // 80 + 40 = 120 passes 100, and the position starts over at 120 - 100 = 20.
    bar.StepIt(); // 120 passes the upper end
    EXPECT_EQ(bar.GetPos(), 20);
    // 20 lies inside the new range 10 to 20, so it is kept.
    bar.SetRange(10, 20);
    EXPECT_EQ(bar.GetPos(), 20);
}

TEST_F(ControlBehaviourTest, TabSelectionChangeCanBeRefused)
{
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(kChild, CRect(0, 0, 300, 100), &parent, 8));
    EXPECT_EQ(tab.InsertItem(0, "One"), 0);
    // Inserting at 5 with one item appends at index 1; "Two" inserted at 1 then pushes "Three" to
    // index 2. The first insert selects item 0, and index 3 is out of range.
    EXPECT_EQ(tab.InsertItem(5, "Three"), 1);
    EXPECT_EQ(tab.InsertItem(1, "Two"), 1);
    EXPECT_EQ(tab.GetCurSel(), 0);
    TCITEM item;
    item.mask = TCIF_TEXT;
    ASSERT_TRUE(tab.GetItem(2, &item));
    EXPECT_EQ(item.text, "Three");
    EXPECT_FALSE(tab.GetItem(3, &item));

    // Returning 1 to TCN_SELCHANGING refuses the change: the selection stays 0 and no
    // TCN_SELCHANGE follows.
    parent.onNotify = [](NMHDR* h) -> LRESULT { return h->code == TCN_SELCHANGING ? 1 : 0; };
    CRect r;
    ASSERT_TRUE(tab.GetItemRect(2, &r));
    Click(tab, r.CenterPoint().ToQPoint());
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_EQ(parent.reports, (std::vector<Report> { { WM_NOTIFY, 8, TCN_SELCHANGING } }));

    // SetCurSel selects without notifying; the display area lies under the tabs
    parent.reports.clear();
    // SetCurSel returns the previous selection, or -1 for an index out of range, and sends no
    // notification.
    EXPECT_EQ(tab.SetCurSel(2), 0);
    EXPECT_EQ(tab.SetCurSel(9), -1);
    EXPECT_TRUE(parent.reports.empty());
    CRect area(0, 0, 300, 100);
    // FALSE shrinks the window rectangle to the display area below the tab row; TRUE turns it back
    // into the original window rectangle.
    tab.AdjustRect(FALSE, &area);
    EXPECT_GE(area.top, r.bottom);
    tab.AdjustRect(TRUE, &area);
    EXPECT_EQ(area, CRect(0, 0, 300, 100));
}

TEST_F(ControlBehaviourTest, CustomDrawColoursRowsAndCells)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(kChild | LVS_REPORT, CRect(0, 0, 200, 120), &parent, 9));
    list.InsertColumn(0, "A", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "B", LVCFMT_LEFT, 80);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, "");
    // Asking for item notifications at prepaint makes the list call back per row. Row 1 sets a red
    // background and skips sub-item calls, so both cells are red. Row 2 asks for sub-item calls
    // and gets green in column 0 and blue in column 1. Row 0 keeps the window colour.
    parent.onNotify = [](NMHDR* h) -> LRESULT {
        if (h->code != NM_CUSTOMDRAW)
            return 0;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(h);
        switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            if (cd->nmcd.dwItemSpec == 1)
                cd->clrTextBk = RGB(255, 0, 0);
            return cd->nmcd.dwItemSpec == 2 ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            cd->clrTextBk = cd->iSubItem == 1 ? RGB(0, 0, 255) : RGB(0, 255, 0);
            return CDRF_DODEFAULT;
        default:
            return CDRF_DODEFAULT;
        }
    };
    QTreeWidget* tree = list.Tree();
    // Grabbing the viewport paints it, and that paint drives the custom draw callbacks; each cell
    // is then sampled at its centre pixel.
    const QImage shot = tree->viewport()->grab().toImage();
    const auto cell = [&](int row, int col) {
        const QRect r = tree->visualRect(tree->model()->index(row, col));
        return FromQColor(shot.pixelColor(r.center()));
    };
    EXPECT_EQ(cell(0, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(cell(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(cell(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(cell(2, 0), RGB(0, 255, 0));
    EXPECT_EQ(cell(2, 1), RGB(0, 0, 255));
}

class OwnerList : public CListBox
{
public:
    std::vector<std::pair<UINT, UINT>> draws; // item, state

protected:
    // With LBS_OWNERDRAWFIXED this one height serves every item.
    void MeasureItem(LPMEASUREITEMSTRUCT item) override { item->itemHeight = 16; }
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        EXPECT_EQ(item->CtlType, ODT_LISTBOX);
        // SetItemData stores 100 + index, so each drawn item must carry its own data.
        EXPECT_EQ(item->itemData, 100u + item->itemID);
        draws.emplace_back(item->itemID, item->itemState);
    }
};

TEST_F(ControlBehaviourTest, OwnerDrawnListBoxMeasuresOnceAndDrawsEachVisibleItem)
{
    OwnerList list;
    ASSERT_TRUE(list.Create(kChild | LBS_OWNERDRAWFIXED | WS_VSCROLL, CRect(0, 0, 100, 40), &parent, 21));
    // The fixed height is measured at creation, before any item exists.
    EXPECT_EQ(list.GetItemHeight(0), 16);
    for (int i = 0; i < 5; ++i) {
        list.AddString("item");
        list.SetItemData(i, 100u + static_cast<unsigned>(i));
    }
    list.SetCurSel(1);
    list.draws.clear();
    list.Invalidate(FALSE);
    list.UpdateWindow();
    // 40 pixels show items 0 and 1 and part of 2
    EXPECT_EQ(list.draws, (std::vector<std::pair<UINT, UINT>> { { 0, 0 }, { 1, ODS_SELECTED }, { 2, 0 } }));
    // Drawing went to the list's own DrawItem, so the parent received no WM_DRAWITEM.
    EXPECT_EQ(parent.drawItems, 0);

    // selecting a hidden item scrolls it into view
    list.SetCurSel(4);
    // The 40 pixels show 2.5 rows of 16, so top index 3 brings item 4 fully into view (rows 3 and
    // 4 take 32 pixels).
    EXPECT_EQ(list.GetTopIndex(), 3);
    EXPECT_EQ(list.SetCurSel(5), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), 4);
    EXPECT_EQ(list.DeleteString(9), LB_ERR);
    // DeleteString returns the remaining count, 4, and deleting the selected item clears the
    // selection.
    EXPECT_EQ(list.DeleteString(4), 4);
    EXPECT_EQ(list.GetCurSel(), -1);
}

TEST_F(ControlBehaviourTest, HeldSpinRepeatsAndWritesItsBuddy)
{
    CEdit buddy;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(buddy.Create(kChild, CRect(10, 10, 110, 30), &parent, 22));
    ASSERT_TRUE(
        spin.Create(kChild | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, CRect(0, 0, 16, 20), &parent, 23));
    spin.SetRange32(0, 2000);
    // SetBuddy returns the previous buddy, none here. UDS_ALIGNRIGHT moves the spin to the buddy's
    // edge, and UDS_SETBUDDYINT writes the position "0" at once.
    EXPECT_EQ(spin.SetBuddy(&buddy), nullptr);
    CRect b;
    CRect s;
    buddy.GetWindowRect(&b);
    spin.GetWindowRect(&s);
    EXPECT_EQ(b.right, s.left); // the spin sits at the buddy's right edge
    EXPECT_EQ(buddy.GetWindowText(), "0");

    clk::ManualClock clock;
    // The press itself steps once, to 1. After 500 ms the first repeat gives 2, and 200 ms more
    // add two steps at 100 ms each, giving 4.
    Press(spin, QPoint(8, 2));
    EXPECT_EQ(spin.GetPos32(), 1);
    clock.AdvanceMs(499); // held: the first repeat comes after 500 ms, then one every 100 ms
    EXPECT_EQ(spin.GetPos32(), 1);
    clock.AdvanceMs(1);
    EXPECT_EQ(spin.GetPos32(), 2);
    clock.AdvanceMs(200);
    EXPECT_EQ(spin.GetPos32(), 4);
    Release(spin, QPoint(8, 2));
    clock.AdvanceMs(1000);
    EXPECT_EQ(spin.GetPos32(), 4); // no steps after the release
    EXPECT_EQ(parent.reports.back(), (Report { WM_VSCROLL, 23, SB_ENDSCROLL }));

    // the buddy's text is read back, thousands separated, and the arrow keys in the buddy step the spin
    buddy.SetWindowText("1500");
    EXPECT_EQ(spin.GetPos32(), 1500);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(buddy.GetWidget(), &up);
    EXPECT_EQ(buddy.GetWindowText(), "1,501");
    EXPECT_EQ(spin.GetPos32(), 1501);
    BOOL error = FALSE;
    buddy.SetWindowText("abc");
    // "abc" does not parse, so GetPos32 keeps the last position, 1501, and sets the error flag.
    EXPECT_EQ(spin.GetPos32(&error), 1501);
    EXPECT_TRUE(error);
}

TEST_F(ControlBehaviourTest, SpinWritesItsPositionIntoTheBuddyWithSignAndSeparators)
{
    struct Row {
        const char* name;
        DWORD style;
        int base;
        int pos;
        const char* text;
    };
    // Separators group every three digits after the sign; INT_MIN shows that the most negative
    // value formats whole, and base 16 shows "0x" with upper-case digits and no separators.
    const Row rows[] = {
        { "zero", 0, 10, 0, "0" },
        { "three digits", 0, 10, 999, "999" },
        { "four digits", 0, 10, 1000, "1,000" },
        { "negative", 0, 10, -1234567, "-1,234,567" },
        { "negative three digits", 0, 10, -123, "-123" },
        { "largest", 0, 10, INT_MAX, "2,147,483,647" },
        { "smallest", 0, 10, INT_MIN, "-2,147,483,648" },
        { "no separators", UDS_NOTHOUSANDS, 10, -1234567, "-1234567" },
        { "hexadecimal", 0, 16, 0xBEEF, "0xBEEF" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CEdit buddy;
        CSpinButtonCtrl spin;
        ASSERT_TRUE(buddy.Create(kChild, CRect(10, 10, 110, 30), &parent, 22));
        ASSERT_TRUE(spin.Create(kChild | UDS_SETBUDDYINT | row.style, CRect(0, 0, 16, 20), &parent, 23));
        spin.SetRange32(INT_MIN, INT_MAX);
        spin.SetBuddy(&buddy);
        spin.SetBase(row.base);
        spin.SetPos32(row.pos);
        EXPECT_EQ(buddy.GetWindowText(), row.text);
    }
}

TEST_F(ControlBehaviourTest, ClickOnTheSelectedListItemStillReportsASelectionChange)
{
    CListBox list;
    // LBS_NOTIFY makes clicks report LBN_SELCHANGE; clicking the already selected item 1 still
    // reports one.
    ASSERT_TRUE(list.Create(kChild | LBS_NOTIFY, CRect(0, 0, 100, 60), &parent, 24));
    list.AddString("a");
    list.AddString("b");
    list.SetCurSel(1); // as a drop list selects the item under the pointer
    CRect r;
    list.GetItemRect(1, &r);
    Click(list, r.CenterPoint().ToQPoint());
    EXPECT_EQ(parent.reports, (std::vector<Report> { { WM_COMMAND, 24, LBN_SELCHANGE } }));
    parent.reports.clear();
    Click(list, QPoint(5, 55)); // below the items
    EXPECT_TRUE(parent.reports.empty());

    // The item under a point, to the pixel.
    const int h = r.Height();
    // Rows are h pixels high: y = h - 1 is still item 0 and y = h is item 1. Points above, left of
    // or below the items are outside and name the nearest item: 0 for (5, -1) and (-1, 5), and the
    // last item, 1, for (5, 55).
    const struct {
        CPoint point;
        UINT item;
        BOOL outside;
    } points[] = { { { 5, 0 }, 0, FALSE }, { { 5, h - 1 }, 0, FALSE }, { { 5, h }, 1, FALSE }, { { 5, -1 }, 0, TRUE },
        { { -1, 5 }, 0, TRUE }, { { 5, 55 }, 1, TRUE } };
    for (const auto& p : points) {
        // outside starts as the opposite of the expected value, so the check holds only if
        // ItemFromPoint writes it.
        BOOL outside = !p.outside;
        EXPECT_EQ(list.ItemFromPoint(p.point, outside), p.item) << p.point.x << ',' << p.point.y;
        EXPECT_EQ(outside, p.outside) << p.point.x << ',' << p.point.y;
    }
}

TEST_F(ControlBehaviourTest, DoubleClickOnAnOwnerDrawnButtonReportsADoubleClickNotASecondClick)
{
    CButton owner, plain;
    ASSERT_TRUE(owner.Create(kChild | BS_OWNERDRAW, CRect(0, 0, 50, 20), &parent, 25));
    ASSERT_TRUE(plain.Create(kChild | BS_PUSHBUTTON, CRect(0, 30, 50, 50), &parent, 26));
    for (CButton* b : { &owner, &plain }) {
        DoubleClick(*b, QPoint(5, 5));
    }
    // The owner-drawn button turns the second click of a double click into BN_DOUBLECLICKED; the
    // push button reports two BN_CLICKED.
    EXPECT_EQ(parent.reports,
        (std::vector<Report> { { WM_COMMAND, 25, BN_CLICKED }, { WM_COMMAND, 25, BN_DOUBLECLICKED },
            { WM_COMMAND, 26, BN_CLICKED }, { WM_COMMAND, 26, BN_CLICKED } }));
}

// A radio button that shows its text in its own colour over the parent's picture.
class ColourRadio : public CButton
{
protected:
    // Answers the button's own colour request: green text, a transparent background mode and a
    // null brush, so nothing fills the face.
    HBRUSH CtlColor(CDC* dc, UINT) override
    {
        dc->SetTextColor(RGB(0, 128, 0));
        dc->SetBkMode(TRANSPARENT);
        return static_cast<CBrush*>(GetStockObject(NULL_BRUSH));
    }
};

TEST_F(ControlBehaviourTest, ReflectedColourOfARadioButtonKeepsTheParentBehindIt)
{
    ColourRadio radio;
    ASSERT_TRUE(radio.Create(kChild | BS_AUTORADIOBUTTON, CRect(0, 0, 120, 20), &parent, 27, "Radio"));
    radio.GetWidget()->grab(); // the first paint asks for the colours
    const QImage shot = radio.GetWidget()->grab().toImage();
    // The button's own CtlColor answered, so the parent was never asked for a colour.
    EXPECT_TRUE(parent.ctlColorTypes.empty());
    EXPECT_EQ(radio.GetWidget()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(radio.GetWidget()->palette().color(QPalette::Window).alpha(), 0);
    // A pixel near the right edge, past the text, has alpha 0, so the parent shows through.
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, 1).alpha(), 0); // no face colour behind the text
}

TEST_F(ControlBehaviourTest, ControlsTakeTheWindowFont)
{
    CFont big;
    ASSERT_TRUE(big.CreateFont(30, FW_NORMAL, "Arial"));
    CEdit edit;
    CButton button;
    CListBox list;
    ASSERT_TRUE(edit.Create(kChild, CRect(0, 0, 100, 40), &parent, 28));
    ASSERT_TRUE(button.Create(kChild, CRect(0, 50, 100, 90), &parent, 29));
    ASSERT_TRUE(list.Create(kChild, CRect(0, 100, 100, 200), &parent, 31));
    // The item height under the default font, to compare with the height after the larger font.
    const int small = list.GetItemHeight(0);
    for (CWnd* w : std::initializer_list<CWnd*> { &edit, &button, &list })
        w->SetFont(&big);
    EXPECT_EQ(edit.GetWidget()->font(), big.Font());
    EXPECT_EQ(button.GetWidget()->font(), big.Font());
    EXPECT_GT(list.GetItemHeight(0), small);
    // A null font takes the window font away again, so the edit no longer uses the large one.
    edit.SetFont(nullptr);
    EXPECT_NE(edit.GetWidget()->font(), big.Font());
}

// Refuses column drags, as a list with fixed columns does.
class FixedColumnsList : public CListCtrl
{
public:
    BOOL refuse = TRUE;
    int asked = -1;

protected:
    // Header notices reach the list first: HDN_BEGINTRACKW records the column and answers refuse,
    // and TRUE keeps the notice from the parent. Every other notice goes to the base handling.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        auto* header = reinterpret_cast<NMHEADER*>(lParam);
        if (header->hdr.code == HDN_BEGINTRACKW) {
            asked = header->iItem;
            *result = refuse;
            return TRUE;
        }
        return CListCtrl::OnNotify(wParam, lParam, result);
    }
};

TEST_F(ControlBehaviourTest, ColumnDragAsksTheListFirst)
{
    FixedColumnsList list;
    ASSERT_TRUE(list.Create(kChild | LVS_REPORT, CRect(0, 0, 300, 150), &parent, 32));
    list.InsertColumn(0, "A", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "B", LVCFMT_LEFT, 80);
    QWidget* header = list.Tree()->header()->viewport();
    // Presses at x = 79, just inside column 0's 80-pixel right edge, and drags 30 pixels, so an
    // allowed drag makes the width 80 + 30 = 110.
    const auto drag = [&] {
        const QPoint from(79, 5);
        const QPoint to(109, 5);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(header->mapToGlobal(from)), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(header->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), QPointF(header->mapToGlobal(to)), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header, &press);
        QApplication::sendEvent(header, &move);
        QApplication::sendEvent(header, &release);
    };
    drag();
    EXPECT_EQ(list.asked, 0);
    EXPECT_EQ(list.GetColumnWidth(0), 80);
    list.refuse = FALSE;
    drag();
    EXPECT_EQ(list.GetColumnWidth(0), 110);
    EXPECT_TRUE(parent.reports.empty()); // the list handled the header's notice

    // a plain list passes the notice on to its parent
    CListCtrl plain;
    ASSERT_TRUE(plain.Create(kChild | LVS_REPORT, CRect(0, 0, 300, 150), &parent, 33));
    plain.InsertColumn(0, "A", LVCFMT_LEFT, 80);
    // A plain list passes the notice to its parent, whose answer of 1 refuses the drag: the width
    // stays 80 and one WM_NOTIFY from id 33 is recorded.
    parent.onNotify = [](NMHDR* h) -> LRESULT { return h->code == HDN_BEGINTRACKW ? 1 : 0; };
    header = plain.Tree()->header()->viewport();
    drag();
    EXPECT_EQ(plain.GetColumnWidth(0), 80);
    EXPECT_EQ(parent.reports, (std::vector<Report> { { WM_NOTIFY, 33, HDN_BEGINTRACKW } }));
}

} // namespace
