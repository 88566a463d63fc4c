// The text edits: double-byte padding for CP936 name fields, the serial
// number field's keys and the password edit's character filter.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "controls/ChEnEdit.h"
#include "controls/PassWordEdit.h"
#include "controls/SN_Edit.h"
#include "platform/core/Text.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/platform/ui/TestApp.h"

namespace
{
// Each case pairs a UTF-8 input with its padded text. A space goes in front of any double-byte
// character whose CP936 byte offset would otherwise be odd. In "abc中文", "abc" takes 3 bytes, so 中
// would start at offset 3; the space moves it to 4, and 文 then starts at 6. In "ab中", 中 already
// starts at 2, so nothing is added.
TEST(PadDoubleByteTextTest, EveryDoubleByteCharacterStartsAtAnEvenOffset)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        { "", "" }, { "abc", "abc" }, { "中", "中" }, { "a中", "a 中" }, { "ab中", "ab中" }, { "abc中文", "abc 中文" },
        { "a中b中", "a 中b 中" }, { "中a中", "中a 中" }, { "中文ab", "中文ab" },
        { "a€中", "a€中" }, // the euro sign is one CP936 byte (0x80)
        { "€中", "€ 中" }, { "丂中", "丂中" }, // a trail byte below 0x80 is still part of its character
        { "a丂", "a 丂" }, { "a😀中", "a😀中" }, // outside CP936: one byte ('?') in the field
    };
    for (const Case& c : cases) {
        const std::string padded = PadDoubleByteText(c.in);
        EXPECT_EQ(padded, c.out) << c.in;
        // the property the field needs: a cut at any even length never splits a character
        const std::string bytes = text::Utf8ToCp936(padded);
        for (std::size_t n = 0; n <= bytes.size(); n += 2)
            EXPECT_EQ(text::Cp936PrefixLength(bytes, n), n) << c.in << " cut at " << n;
    }
}

// Each test puts its edit under id 1 in parent, which records the notices it receives. other (id
// 2) is a plain edit that exists so focus can be moved away, which makes the edit under test lose
// focus.
class TextEditTest : public WindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 120), nullptr, 0, "Owner"));
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 60, 110, 80), &parent, 2));
        parent.GetWidget()->activateWindow();
        // The wait for activation is not asserted; Focus asserts focus later.
        RunUntil([&] { return QApplication::activeWindow() == parent.GetWidget(); }, 500);
    }
    static void Focus(CWnd& w)
    {
        w.SetFocus();
        // Focus can arrive after SetFocus returns, so events are pumped until CWnd::GetFocus
        // reports w, and the test fails after 500 ms.
        ASSERT_TRUE(RunUntil([&] { return CWnd::GetFocus() == &w; }, 500));
    }
    static void Key(CWnd& w, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text = {})
    {
        QKeyEvent e(type, key, mods, text);
        // sendEvent delivers straight to the widget and returns after handling, so a key reaches w
        // even when w does not have focus.
        QApplication::sendEvent(w.GetWidget(), &e);
    }
    // Presses key with Control held.
    static void ControlKey(CWnd& w, Qt::Key key, const QString& text)
    {
        // The order is Control down, key down, key up, Control up; the last event carries no
        // modifier because Control is already released.
        Key(w, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        Key(w, QEvent::KeyPress, key, Qt::ControlModifier, text);
        Key(w, QEvent::KeyRelease, key, Qt::ControlModifier, text);
        Key(w, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    }

    // What the edit of id 1 reported.
    std::vector<Report> EditReports() const
    {
        // Reports keep their arrival order, so expectations can compare whole sequences of
        // notices.
        std::vector<Report> out;
        for (const Report& r : parent.reports)
            if (r.id == 1)
                out.push_back(r);
        return out;
    }

    RecordingOwner parent;
    CEdit other;
};

// "abc" is 3 bytes, so 中 gets a space and lands at offset 4; 文 then starts at 6 and "d" at 8, and
// neither gets a space.
TEST_F(TextEditTest, ChEnEditPadsTypedDoubleByteCharacters)
{
    CChEnEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &parent, 1));
    Focus(edit);
    TypeText(edit, "abc");
    TypeText(edit, QStringLiteral("中"));
    EXPECT_EQ(edit.GetWindowText(), "abc 中");
    TypeText(edit, QStringLiteral("文d"));
    EXPECT_EQ(edit.GetWindowText(), "abc 中文d");
}

// With Chinese refused, typed double-byte characters are dropped and the ASCII space stays.
// SetWindowText bypasses the typing filter, and leaving the edit does not pad "x中", even though 中
// sits at the odd offset 1.
TEST_F(TextEditTest, ChEnEditRefusingChineseDropsDoubleByteCharactersOnly)
{
    CChEnEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &parent, 1));
    edit.SetChineseAllowed(FALSE);
    Focus(edit);
    TypeText(edit, QStringLiteral("a中b文 c"));
    EXPECT_EQ(edit.GetWindowText(), "ab c");
    edit.SetWindowText("x中");
    Focus(other);
    EXPECT_EQ(edit.GetWindowText(), "x中"); // no padding while refused
}

// Committed input method text follows the same rules as typed text. "a" plus "中文" becomes "a 中文",
// which is 6 bytes. After Chinese is refused, only x and y of "x中y" are kept.
TEST_F(TextEditTest, ChEnEditAppliesItsRulesToInputMethodText)
{
    CChEnEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &parent, 1));
    Focus(edit);
    const auto commit = [&](const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(edit.GetWidget(), &e);
    };
    TypeText(edit, "a");
    commit(QStringLiteral("中文"));
    EXPECT_EQ(edit.GetWindowText(), "a 中文");
    edit.SetChineseAllowed(FALSE);
    commit(QStringLiteral("x中y"));
    EXPECT_EQ(edit.GetWindowText(), "a 中文xy");
}

TEST_F(TextEditTest, ChEnEditPadsTheWholeTextOnLeaving)
{
    CChEnEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &parent, 1));
    edit.SetWindowText("a中b文");
    Focus(edit);
    // Clearing here drops the notices sent while the edit gained focus, so only the notices from
    // leaving are compared.
    parent.reports.clear();
    Focus(other);
    EXPECT_EQ(edit.GetWindowText(), "a 中b 文");
    // Padding on leaving changes the text after the kill-focus notice, so EN_UPDATE and EN_CHANGE
    // follow EN_KILLFOCUS.
    const std::vector<Report> expected { { WM_COMMAND, 1, EN_KILLFOCUS }, { WM_COMMAND, 1, EN_UPDATE },
        { WM_COMMAND, 1, EN_CHANGE } };
    EXPECT_EQ(EditReports(), expected);

    // an aligned text is left as it is: no change notices
    Focus(edit);
    parent.reports.clear();
    Focus(other);
    EXPECT_EQ(edit.GetWindowText(), "a 中b 文");
    EXPECT_EQ(EditReports(), (std::vector<Report> { { WM_COMMAND, 1, EN_KILLFOCUS } }));
}

// keys lists each virtual key that reaches OnKeyDown. A key the edit handles before OnKeyDown does
// not appear.
class KeyRecordingSnEdit : public CSN_Edit
{
public:
    std::vector<UINT> keys;

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        keys.push_back(key);
        CSN_Edit::OnKeyDown(key, repeat, flags);
    }
};

TEST_F(TextEditTest, SnEditSelectsCopiesAndPastesWithControlKeys)
{
    KeyRecordingSnEdit edit;
    // The 10-character text is read-only, so paste and cut must not change it.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(10, 10, 200, 30), &parent, 1, "SN-0042-17"));
    Focus(edit);
    // SetSel(-1, 0) clears the selection, so Ctrl+A must select everything itself.
    edit.SetSel(-1, 0);

    ControlKey(edit, Qt::Key_A, QStringLiteral("\x01"));
    int start = -1;
    int end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 10);
    EXPECT_EQ(edit.keys, (std::vector<UINT> { VK_CONTROL })); // A was consumed

    edit.SetSel(-1, 0);
    QApplication::clipboard()->setText("old");
    // The selection is cleared again and the clipboard is preset, so a whole-text copy and a
    // 10-character selection show that Ctrl+C selects all before copying.
    ControlKey(edit, Qt::Key_C, QStringLiteral("\x03"));
    EXPECT_EQ(QApplication::clipboard()->text(), "SN-0042-17");
    edit.GetSel(start, end);
    EXPECT_EQ(end - start, 10);

    edit.keys.clear();
    ControlKey(edit, Qt::Key_X, QStringLiteral("\x18"));
    EXPECT_EQ(edit.keys, (std::vector<UINT> { VK_CONTROL, 'X' })); // passed on
    EXPECT_EQ(edit.GetWindowText(), "SN-0042-17"); // read-only: nothing cut

    // without Control, A is an ordinary key
    edit.keys.clear();
    Key(edit, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(edit.keys, (std::vector<UINT> { 'A' }));
}

TEST_F(TextEditTest, SnEditPastesIntoAnEditableField)
{
    CSN_Edit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &parent, 1));
    Focus(edit);
    QApplication::clipboard()->setText("ABC-123");
    ControlKey(edit, Qt::Key_V, QStringLiteral("\x16"));
    EXPECT_EQ(edit.GetWindowText(), "ABC-123");
}

TEST_F(TextEditTest, PassWordEditTakesOnlyDigitsLettersAndBackspace)
{
    CPassWordEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &parent, 1));
    Focus(edit);
    // Only ASCII digits and letters pass, so é, 中, the space and the punctuation are dropped,
    // leaving "a1Bc9".
    TypeText(edit, QStringLiteral("a-1_B c9é中!"));
    EXPECT_EQ(edit.GetWindowText(), "a1Bc9");
    // A backspace sent as WM_CHAR removes the last character.
    edit.SendMessage(WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(edit.GetWindowText(), "a1Bc");
}
} // namespace
