// The numeric edit: what it tells its owner, how typed texts become steps,
// its highlight and its buddy slider.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "NumControlFixture.h"

namespace
{

class RecordingSlider : public IBuddySlider
{
public:
    std::vector<BOOL> calls;
    void SetActive(BOOL on) override { calls.push_back(on); }
};

// A gain field: steps 0..80 of 0.5 dB from -20 dB, showing 0.0 dB at step 40.
class NumEditTest : public NumControlFixture
{
protected:
    void SetUp() override
    {
        NumControlFixture::SetUp();
        edit.SetStep(0.5);
        edit.SetOffset(20.0);
        edit.SetKind(NEK_GAIN, {});
        edit.SetRange(0, 80);
        edit.SetValue(40);
        parent.reports.clear();
    }
};

TEST_F(NumEditTest, ProgramWritesShowTheValueWithoutCountingAsEdits)
{
    EXPECT_EQ(edit.GetWindowText(), "0.0");
    edit.SetValue(81); // out of range: nothing
    EXPECT_EQ(edit.GetWindowText(), "0.0");
    EXPECT_EQ(edit.GetValue(), 40);

    edit.SetRange(10, 20); // value to the minimum, text left
    EXPECT_EQ(edit.GetWindowText(), "0.0");
    EXPECT_EQ(edit.GetValue(), 10);
    edit.Refresh();
    EXPECT_EQ(edit.GetWindowText(), "-15.0");

    EXPECT_FALSE(edit.IsModified());
    EXPECT_EQ(Commands(kEditId), 0);
}

TEST_F(NumEditTest, LeavingTheFieldTellsTheOwnerOncePerChange)
{
    struct Case {
        const char* typed; // null: focus in and out only
        int commands;
        int value;
        const char* shown;
    };
    const Case cases[] = {
        { nullptr, 0, 40, "0.0" }, // left unchanged
        { "3.5", 1, 47, "3.5" }, // in range
        { "999", 1, 80, "20.0" }, // clamped to the maximum
        { "-999", 1, 0, "-20.0" }, // clamped to the minimum
        { "abc", 1, 40, "0.0" }, // not a number: the step stays and is shown again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed != nullptr ? c.typed : "(unchanged)");
        edit.SetValue(40);
        parent.reports.clear();
        Focus(edit);
        if (c.typed != nullptr)
            TypeText(edit, c.typed); // replaces the whole text, selected on focus
        Focus(other);
        EXPECT_EQ(Commands(kEditId), c.commands);
        EXPECT_EQ(edit.GetWindowText(), c.shown);
        EXPECT_EQ(edit.GetValue(), c.value);
        EXPECT_FALSE(edit.IsModified());

        // Read back, the field is unchanged: entering and leaving it again tells nobody.
        parent.reports.clear();
        Focus(edit);
        Focus(other);
        EXPECT_EQ(Commands(kEditId), 0);
        EXPECT_EQ(edit.GetWindowText(), c.shown);
    }
}

TEST_F(NumEditTest, GetValueBeforeLeavingReadsTheTypedTextAndRefusesOutOfRange)
{
    Focus(edit);
    TypeText(edit, "-2");
    EXPECT_TRUE(edit.IsModified());
    EXPECT_EQ(edit.GetValue(), 36);
    EXPECT_FALSE(edit.IsModified());

    edit.SetSel(0, -1);
    TypeText(edit, "25"); // above 20 dB: refused, the step stays
    EXPECT_EQ(edit.GetValue(), 36);
    EXPECT_EQ(edit.GetWindowText(), "25");
}

TEST_F(NumEditTest, AClickTellsTheOwnerAndTakesTheFocusWithTheWholeTextSelected)
{
    Focus(other);
    parent.reports.clear();
    Click(edit, QPoint(50, 10));
    ASSERT_TRUE(RunUntil([&] { return CWnd::GetFocus() == &edit; }, 500));
    EXPECT_EQ(Commands(kEditId), 1);
    int start = -1;
    int end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);

    Click(edit, QPoint(5, 10)); // already focused: told again, caret placed normally
    EXPECT_EQ(Commands(kEditId), 2);
    edit.GetSel(start, end);
    EXPECT_EQ(start, end);

    DoubleClick(edit, QPoint(5, 10)); // selects the whole text again
    QCoreApplication::processEvents();
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    EXPECT_FALSE(edit.IsModified());
}

TEST_F(NumEditTest, TheBuddySliderAndTheLookFollowTheFocus)
{
    RecordingSlider slider;
    edit.SetBuddySlider(&slider);
    struct Look {
        QColor text;
        QColor base;
        COLORREF pixel;
    };
    const auto look = [&] {
        const QImage shot = edit.GetWidget()->grab().toImage(); // paints, asking the colours
        const QPalette palette = edit.GetWidget()->palette();
        return Look { palette.color(QPalette::Text), palette.color(QPalette::Base),
            FromQColor(shot.pixelColor(2, shot.height() - 3)) };
    };

    Focus(edit);
    EXPECT_EQ(slider.calls, std::vector<BOOL>({ TRUE }));
    Look l = look();
    EXPECT_EQ(l.text, QColor(0, 0, 0));
    EXPECT_EQ(l.pixel, RGB(137, 172, 209));

    Focus(other);
    EXPECT_EQ(slider.calls, std::vector<BOOL>({ TRUE, FALSE }));
    l = look();
    EXPECT_EQ(l.text, QColor(255, 255, 255));
    EXPECT_EQ(l.base.alpha(), 0); // the parent's picture shows through

    // The panel's highlight of the band edit last changed, and its end.
    edit.SetHighlight(TRUE);
    l = look();
    EXPECT_EQ(l.text, QColor(0, 0, 0));
    EXPECT_EQ(l.pixel, RGB(137, 172, 209));
    edit.SetHighlight(FALSE);
    EXPECT_EQ(look().text, QColor(255, 255, 255));

    edit.EnableColours(FALSE);
    l = look();
    EXPECT_EQ(l.base, QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(l.text, QApplication::palette().color(QPalette::Text));
    edit.SetBuddySlider(nullptr); // the slider goes before the windows
}

} // namespace
