// The link monitor: the exact text an entry adds by its time and line flags,
// the log scrolled to its end, and emptying both logs.

#include <string>

#include "StandbyDialogFixture.h"
#include "dialogs/LockDataDlg.h"
#include "platform/ui/Edit.h"
#include "res/StandbyDialogTemplates.h"

namespace
{

class LockDataDlgTest : public StandbyDialogTest
{
protected:
    // With g_liPerfFreq at 1000 and the counter at 1500, a stamp reads 1500 / 1000 = 1.500000
    // seconds.
    void SetUp() override
    {
        StandbyDialogTest::SetUp();
        g_liPerfFreq = 1000;
        // The dialog reads the time through this lambda, so a test moves the clock by changing
        // counter.
        dlg.SetCounter([this] { return counter; });
        ASSERT_TRUE(dlg.Create());
        dlg.ShowWindow(SW_SHOW);
    }
    // Looks up a log edit by its control id.
    CEdit& Log(UINT id)
    {
        auto* log = dynamic_cast<CEdit*>(dlg.GetDlgItem(static_cast<int>(id)));
        EXPECT_NE(log, nullptr);
        return *log;
    }

    LONGLONG counter = 1500;
    CLockDataDlg dlg;
};

TEST_F(LockDataDlgTest, AnEntryAddsItsTextTimeStampAndLineBreakByTheFlags)
{
    struct Case {
        int time;
        int line;
        const char* added;
    };
    // Time flag 1 adds the stamp and line flag 1 adds CR LF; any other value adds neither.
    const Case cases[] = {
        { 0, 0, "AB" }, { 1, 0, "AB (延时(秒)=1.500000 )" }, { 0, 1, "AB\r\n" },
        { 1, 1, "AB (延时(秒)=1.500000 )\r\n" }, { 2, 2, "AB" }, // only 1 sets a flag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        // Each case starts from empty logs; two written entries and one read entry check that both
        // logs append the same way.
        dlg.ShowCleared();
        dlg.AddWrittenText("AB", c.time, c.line);
        dlg.AddWrittenText("AB", c.time, c.line);
        dlg.AddReadText("AB", c.time, c.line);
        EXPECT_EQ(Log(res::IDC_LOG_WRITTEN).GetWindowText(), std::string(c.added) + c.added);
        EXPECT_EQ(Log(res::IDC_LOG_READ).GetWindowText(), c.added);
    }
}

TEST_F(LockDataDlgTest, TheTimeStampKeepsItsReadingAndLeavesTheLinkClockAlone)
{
    dlg.AddReadText("x", 0, 1);
    // Without the time flag no reading is taken, and the latest reading stays 0.
    EXPECT_EQ(dlg.GetLatestReading(), 0);
    counter = 2250;
    dlg.AppendRead("y", 1, 1);
    // 2250 / 1000 shows as 2.250000; each stamped entry records the counter value it read.
    EXPECT_EQ(dlg.GetLatestReading(), 2250);
    counter = 4000;
    dlg.AppendWritten("z", 1, 0);
    EXPECT_EQ(dlg.GetLatestReading(), 4000);
    EXPECT_EQ(Log(res::IDC_LOG_READ).GetWindowText(), "x\r\ny (延时(秒)=2.250000 )\r\n");
    EXPECT_EQ(Log(res::IDC_LOG_WRITTEN).GetWindowText(), "z (延时(秒)=4.000000 )");
}

TEST_F(LockDataDlgTest, TheLogShowsItsLastLineAfterManyEntries)
{
    for (int i = 0; i < 200; ++i)
        dlg.AddWrittenText("entry " + std::to_string(i), 1, 1);
    CEdit& log = Log(res::IDC_LOG_WRITTEN);
    // 200 entries, each ending in CR LF, give 201 lines.
    EXPECT_EQ(log.GetLineCount(), 201); // the last line break opens an empty line
    const int top = log.GetFirstVisibleLine();
    // A first visible line past 150 shows that the log was scrolled to its end.
    EXPECT_GT(top, 150);
    log.LineScroll(5);
    EXPECT_EQ(log.GetFirstVisibleLine(), top) << "already at the end";
    // The read log was never written, so it stays at its top.
    EXPECT_EQ(Log(res::IDC_LOG_READ).GetFirstVisibleLine(), 0);
}

TEST_F(LockDataDlgTest, ClearAndShowClearedEmptyBothLogs)
{
    auto fill = [&] {
        dlg.AddWrittenText("out", 1, 1);
        dlg.AddReadText("in", 1, 1);
        ASSERT_FALSE(Log(res::IDC_LOG_WRITTEN).GetWindowText().empty());
        ASSERT_FALSE(Log(res::IDC_LOG_READ).GetWindowText().empty());
    };
    fill();
    // The clear button empties both logs.
    Click(dlg, res::IDC_LOG_CLEAR);
    EXPECT_EQ(Log(res::IDC_LOG_WRITTEN).GetWindowText(), "");
    EXPECT_EQ(Log(res::IDC_LOG_READ).GetWindowText(), "");

    fill();
    // ShowCleared shows a hidden monitor as well as emptying its logs.
    dlg.ShowWindow(SW_HIDE);
    dlg.ShowCleared();
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(Log(res::IDC_LOG_WRITTEN).GetWindowText(), "");
    EXPECT_EQ(Log(res::IDC_LOG_READ).GetWindowText(), "");
}

// Before Create there is no window: entries are dropped, ShowCleared creates none, and no reading
// is recorded even with the time flag set.
TEST(LockDataDlgWithoutWindow, EntriesAreDroppedNotAppendedToNothing)
{
    CLockDataDlg dlg;
    dlg.SetCounter([] { return LONGLONG { 7 }; });
    dlg.AddWrittenText("lost", 1, 1);
    dlg.ShowCleared();
    EXPECT_EQ(dlg.GetLatestReading(), 0);
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

} // namespace
