// The multi-line edit: its text with "\r\n" line breaks, its lines, scrolling
// to the end, wrapping by the scroll styles, and its colours.

#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <string>

#include "ControlTestSupport.h"
#include "platform/ui/StdControls.h"

namespace
{

// Every control in this file is a visible child, so each is laid out and painted inside the
// parent.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The style used for log views. Its WS_HSCROLL is what makes a long line scroll across instead of
// wrapping, as the wrapping test checks.
constexpr DWORD kLog = kChild | WS_BORDER | ES_MULTILINE | WS_VSCROLL | WS_HSCROLL;

// Each test gets a fresh top-level RecordingOwner as its parent. The parent records every
// notification that its child controls send to it.
class MultiLineEditTest : public WindowTest
{
protected:
    // The ASSERT ends the test at once if the parent cannot be created, so no control is ever
    // created without a parent.
    void SetUp() override { ASSERT_TRUE(parent.CreateTopLevel(400, 300)); }
    RecordingOwner parent;
};

TEST_F(MultiLineEditTest, TextKeepsItsLineBreaksAndCountsItsLines)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(kLog, CRect(10, 10, 210, 110), &parent, 30, "first"));
    EXPECT_EQ(edit.GetLineCount(), 1);
    // Clearing here drops whatever creating the edit with "first" sent. The EN_CHANGE searched for
    // below can then only come from SetWindowText.
    parent.reports.clear();
    edit.SetWindowText("one\r\ntwo words\r\n\r\n四");
    EXPECT_EQ(edit.GetWindowText(), "one\r\ntwo words\r\n\r\n四");
    // The four lines are "one", "two words", the empty line between the two breaks, and the last
    // character. Text that has no break after it still counts as a line.
    EXPECT_EQ(edit.GetLineCount(), 4);
    // LineLength takes a character index, not a line number. Index 5 is just past "one\r\n" (3 +
    // 2), so it falls in the second line.
    EXPECT_EQ(edit.LineLength(5), 9); // "two words"
    EXPECT_EQ(edit.LineLength(16), 2); // one CP936 character
    // Text set by the program leaves the modify flag clear. The StdControls test shows that typing
    // sets it.
    EXPECT_FALSE(edit.GetModify());
    // std::find is used because other reports may arrive alongside. The test only requires that an
    // EN_CHANGE from id 30 is among them.
    EXPECT_NE(std::find(parent.reports.begin(), parent.reports.end(), Report { WM_COMMAND, 30, EN_CHANGE }),
        parent.reports.end());

    edit.SetWindowText("a\nb\rc"); // lone breaks are line breaks too
    // Each lone break comes back as "\r\n", so the five characters become seven.
    EXPECT_EQ(edit.GetWindowText(), "a\r\nb\r\nc");
    // An empty selection at 1 puts the caret just after "a", so ReplaceSel inserts there rather
    // than replacing anything.
    edit.SetSel(1, 1);
    edit.ReplaceSel("x\r\ny");
    EXPECT_EQ(edit.GetWindowText(), "ax\r\ny\r\nb\r\nc");
    // The raw message gives the same count as GetLineCount. The lines are "ax", "y", "b" and "c".
    EXPECT_EQ(edit.SendMessage(EM_GETLINECOUNT), 4);
}

TEST_F(MultiLineEditTest, LineScrollMovesWithinTheText)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(kLog, CRect(10, 10, 210, 110), &parent, 31));
    // There are 100 lines and each ends in "\r\n", so the text ends with an empty 101st line. That
    // is why the upper bound is 101.
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    edit.SetWindowText(text);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
    edit.LineScroll(10);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 10);
    // Scrolling by the whole line count overshoots, and the first visible line stops near the end
    // of the text. The bounds leave room for however many lines the 100-pixel-high box shows.
    edit.LineScroll(edit.GetLineCount());
    const int end = edit.GetFirstVisibleLine();
    EXPECT_GT(end, 80);
    EXPECT_LT(end, 101);
    // At the end, scrolling further down through the raw message leaves the first visible line
    // where it was.
    edit.SendMessage(EM_LINESCROLL, 0, 5);
    EXPECT_EQ(edit.SendMessage(EM_GETFIRSTVISIBLELINE), end);
    // A large negative scroll stops at the first line.
    edit.LineScroll(-1000);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
}

TEST_F(MultiLineEditTest, LongLinesWrapWithoutAHorizontalScrollStyle)
{
    const std::string longLine(300, 'w');
    struct Case {
        DWORD style;
        bool scrollsAcross;
    };
    // The first style has neither WS_HSCROLL nor ES_AUTOHSCROLL and must wrap. Either one of those
    // styles on its own lets the line run across.
    for (const Case c : { Case { kChild | ES_MULTILINE | WS_VSCROLL, false }, Case { kLog, true },
             Case { kChild | ES_MULTILINE | ES_AUTOHSCROLL, true } }) {
        SCOPED_TRACE(c.style);
        CEdit edit;
        ASSERT_TRUE(edit.Create(c.style, CRect(10, 10, 150, 110), &parent, 32, longLine));
        // qobject_cast gives null if the widget is not a QPlainTextEdit. The ASSERT stops the case
        // before that null is used.
        auto* box = qobject_cast<QPlainTextEdit*>(edit.GetWidget());
        ASSERT_NE(box, nullptr);
        // A maximum above 0 means the content is wider than the view. A box that wraps has no
        // horizontal range.
        EXPECT_EQ(box->horizontalScrollBar()->maximum() > 0, c.scrollsAcross);
        // The line count is still one while wrapped, because lines are counted by breaks in the
        // text, not by rows on screen.
        EXPECT_EQ(edit.GetLineCount(), 1);
    }
}

TEST_F(MultiLineEditTest, ControlColourAnswerRecoloursIt)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(kLog, CRect(10, 10, 210, 110), &parent, 33, "log"));
    CBrush yellow(RGB(255, 255, 0));
    // The parent's answer sets the text colour on the DC and returns a brush. The test reads both
    // back from the widget's palette.
    parent.onCtlColor = [&](CDC* dc, CWnd*, UINT) -> HBRUSH {
        dc->SetTextColor(RGB(200, 0, 0));
        return &yellow;
    };
    // Grabbing renders the widget, and that rendering is what asks the parent for its colours. The
    // checks follow it for that reason.
    edit.GetWidget()->grab();
    EXPECT_EQ(parent.ctlColorTypes.back(), CTLCOLOR_EDIT);
    EXPECT_EQ(edit.GetWidget()->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(edit.GetWidget()->palette().color(QPalette::Text), QColor(200, 0, 0));
    // After SetReadOnly, the next render asks with CTLCOLOR_STATIC instead of CTLCOLOR_EDIT.
    edit.SetReadOnly(TRUE);
    edit.GetWidget()->grab();
    EXPECT_EQ(parent.ctlColorTypes.back(), CTLCOLOR_STATIC);
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(edit.GetWidget())->isReadOnly());
}

} // namespace
