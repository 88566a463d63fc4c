// The numeric edit's spin button: steps, frequency steps, when the owner is
// told, and the out-of-range message.

#include <QKeyEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "NumControlFixture.h"
#include "controls/ControlMessages.h"
#include "controls/NumSpin.h"
#include "model/SharedGlobals.h"

namespace
{

class NumSpinTest : public NumControlFixture
{
protected:
    static constexpr int kSpinId = 5242;
    static constexpr QPoint kUp { 8, 3 };
    static constexpr QPoint kDown { 8, 17 };

    void SetUp() override
    {
        NumControlFixture::SetUp();
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, CRect(110, 10, 126, 30), &parent, kSpinId));
        spin.SetBuddy(&edit);
        m_previousSink = SetControlMessageSink([this](const std::string& text) { messages.push_back(text); });
    }
    void TearDown() override
    {
        SetControlMessageSink(m_previousSink);
        QCoreApplication::processEvents(); // re-arms the range message for the next test
    }
    // The buddy's kind, then the spin's range, then the position, as the owners do.
    void Setup(int kind, int min, int max, int pos)
    {
        edit.SetKind(kind, {});
        spin.SetRange(min, max);
        spin.SetPos(pos);
        parent.reports.clear();
    }
    void Press(QPoint at) { harness::Press(spin, at); }
    void Release(QPoint at) { harness::Release(spin, at); }
    void Key(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(edit.GetWidget(), &press);
    }

    CNumSpin spin;
    std::vector<std::string> messages;

private:
    ControlMessageSink m_previousSink;
};

TEST_F(NumSpinTest, AClickStepsTheBuddyAndTellsTheOwnerOnceAtTheRelease)
{
    struct Case {
        const char* name;
        int kind;
        int min;
        int max;
        int start;
        QPoint arrow;
        const char* shown;
        int commands; // at the release
    };
    const Case cases[] = {
        { "frequency up", NEK_FREQ_UNIT, 20, 20000, 1000, kUp, "1030", 1 },
        { "frequency down", NEK_FREQ_UNIT, 20, 20000, 1000, kDown, "972", 1 },
        { "frequency up at the top", NEK_FREQ_UNIT, 20, 20000, 20000, kUp, "20000", 0 },
        { "frequency down to the bottom", NEK_FREQ_UNIT, 20, 20000, 21, kDown, "20", 1 },
        { "count up", NEK_COUNT, 0, 10, 5, kUp, "6", 1 },
        { "count down", NEK_COUNT, 0, 10, 5, kDown, "4", 1 },
        { "count at the maximum", NEK_COUNT, 0, 10, 10, kUp, "10", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setup(c.kind, c.min, c.max, c.start);
        Press(c.arrow);
        EXPECT_EQ(edit.GetWindowText(), c.shown);
        EXPECT_EQ(Commands(kSpinId), 0);
        Release(c.arrow);
        EXPECT_EQ(Commands(kSpinId), c.commands);
        EXPECT_EQ(edit.GetWindowText(), c.shown);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(NumSpinTest, AStepStartsFromATypedText)
{
    Setup(NEK_FREQ_UNIT, 20, 20000, 1000);
    Focus(edit);
    TypeText(edit, "1500");
    Press(kUp);
    Release(kUp);
    EXPECT_EQ(edit.GetWindowText(), "1542"); // the point after 1498 Hz, where 1501 lies
    EXPECT_EQ(Commands(kSpinId), 1);
    EXPECT_EQ(Commands(kEditId), 0); // the spin's step is the only change told
    EXPECT_EQ(edit.GetValue(), 1542);
    EXPECT_EQ(spin.GetPos(), 1542);

    Setup(NEK_COUNT, 0, 100, 5);
    Focus(other);
    Focus(edit);
    TypeText(edit, "50");
    Press(kDown);
    Release(kDown);
    EXPECT_EQ(edit.GetWindowText(), "49");
}

TEST_F(NumSpinTest, ARangeSetBeforeTheKindStepsFrequenciesByOne)
{
    spin.SetRange(20, 20000);
    edit.SetKind(NEK_FREQ_UNIT, {});
    spin.SetPos(1000);
    Press(kUp);
    Release(kUp);
    EXPECT_EQ(edit.GetWindowText(), "1001");
}

TEST_F(NumSpinTest, HeldTheOwnerIsToldOnTheTimerAndOnceAtTheRelease)
{
    Setup(NEK_COUNT, 0, 100, 0);
    Press(kUp);
    EXPECT_EQ(edit.GetWindowText(), "1");
    // The control's own repeats: the text follows each step, the owner hears nothing yet.
    spin.SendMessage(WM_TIMER, CSpinButtonCtrl::kRepeatTimer);
    spin.SendMessage(WM_TIMER, CSpinButtonCtrl::kRepeatTimer);
    EXPECT_EQ(edit.GetWindowText(), "3");
    EXPECT_EQ(Commands(kSpinId), 0);

    spin.SendMessage(WM_TIMER, CNumSpin::kNoticeTimer);
    EXPECT_EQ(Commands(kSpinId), 1);
    spin.SendMessage(WM_TIMER, CNumSpin::kNoticeTimer); // nothing new
    EXPECT_EQ(Commands(kSpinId), 1);

    spin.SendMessage(WM_TIMER, CSpinButtonCtrl::kRepeatTimer);
    Release(kUp);
    EXPECT_EQ(Commands(kSpinId), 2);
    EXPECT_EQ(edit.GetValue(), 4);
    spin.SendMessage(WM_TIMER, CNumSpin::kNoticeTimer); // released: nothing pending
    EXPECT_EQ(Commands(kSpinId), 2);
}

TEST_F(NumSpinTest, HeldTheTimersStepAndNotifyAsTheClockRuns)
{
    clk::ManualClock clock;
    Setup(NEK_COUNT, 0, 1000, 0);
    Press(kUp);
    EXPECT_EQ(edit.GetValue(), 1);
    EXPECT_EQ(Commands(kSpinId), 0);
    // The click's own step is told on the first notice (400 ms), the repeats
    // (500, 600, 700, 800 ms) on the next.
    clock.AdvanceMs(400);
    EXPECT_EQ(Commands(kSpinId), 1);
    clock.AdvanceMs(400);
    EXPECT_EQ(edit.GetValue(), 5);
    EXPECT_EQ(Commands(kSpinId), 2);
    Release(kUp);
    const int after = Commands(kSpinId);
    EXPECT_LE(after, 3);
    clock.AdvanceMs(2000); // no steps and no notices after the release
    EXPECT_EQ(Commands(kSpinId), after);
    EXPECT_EQ(edit.GetValue(), 5);
}

TEST_F(NumSpinTest, AKeyboardStepTellsAtOnceAndLeavesNothingForTheNextRelease)
{
    Setup(NEK_COUNT, 0, 10, 9);
    Key(Qt::Key_Up);
    EXPECT_EQ(edit.GetWindowText(), "10");
    EXPECT_EQ(Commands(kSpinId), 1);

    Press(kUp); // at the maximum: nothing changes
    Release(kUp);
    EXPECT_EQ(Commands(kSpinId), 1);

    Key(Qt::Key_Down);
    EXPECT_EQ(edit.GetWindowText(), "9");
    EXPECT_EQ(Commands(kSpinId), 2);
}

TEST_F(NumSpinTest, AnOutOfRangePositionChangesNothingAndIsReportedOncePerBurst)
{
    CNumEdit edits[3];
    CNumSpin spins[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(
            edits[i].Create(WS_CHILD | WS_VISIBLE, CRect(150, 10 + 25 * i, 200, 30 + 25 * i), &parent, 6000 + i));
        ASSERT_TRUE(
            spins[i].Create(WS_CHILD | WS_VISIBLE, CRect(200, 10 + 25 * i, 216, 30 + 25 * i), &parent, 6100 + i));
        spins[i].SetBuddy(&edits[i]);
        edits[i].SetKind(NEK_COUNT, {});
        spins[i].SetRange(0, 10);
        spins[i].SetPos(5 + i);
    }
    ASSERT_TRUE(messages.empty());

    // A panel loaded with bad values: one message, every field as it was.
    spins[0].SetPos(11);
    spins[1].SetPos(-1);
    spins[2].SetPos(99);
    EXPECT_EQ(messages, std::vector<std::string>({ "6000:Data err" }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(edits[i].GetWindowText(), std::to_string(5 + i)) << i;
        EXPECT_EQ(spins[i].GetPos(), 5 + i) << i;
    }
    EXPECT_EQ(Commands(6100), 0);

    // Once the event loop ran, the next bad value is reported again, in the message language.
    QCoreApplication::processEvents();
    g_bChineseMsg = 1;
    spins[1].SetPos(12);
    g_bChineseMsg = 0;
    EXPECT_EQ(messages, std::vector<std::string>({ "6000:Data err", "6001:数据错误" }));
    EXPECT_EQ(edits[1].GetWindowText(), "6");
    spins[1].SetPos(10); // the range's ends are inside it
    EXPECT_EQ(edits[1].GetWindowText(), "10");
    EXPECT_EQ(messages.size(), 2u);
}

} // namespace
