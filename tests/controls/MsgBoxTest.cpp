// The message-box window: one hidden child, its one-second timer while a
// box is open, and the Enter key it can press.

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "controls/MsgBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/platform/ui/TestApp.h"

namespace
{
class CountingMsgBox : public CMsgBox
{
public:
    int timers = 0;

protected:
    void OnTimer(UINT_PTR id) override
    {
        ++timers;
        CMsgBox::OnTimer(id);
    }
};

// A user who reads the box for a while before pressing OK.
class SlowReader : public ScriptedUiServices
{
public:
    int readMs = 0;
    clk::ManualClock* clock = nullptr;
    std::function<void()> whileOpen;
    int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) override
    {
        clock->AdvanceMs(readMs);
        if (whileOpen)
            whileOpen();
        return ScriptedUiServices::MessageBox(owner, text, caption, type);
    }
};

class MsgBoxTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        services.clock = &Clock();
        ASSERT_TRUE(view.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0, "View"));
    }
    RecordingOwner view;
    SlowReader services;
    ScopedUiServices use { services };
};

TEST_F(MsgBoxTest, CreatedOnceAsAHiddenChild)
{
    CMsgBox box;
    EXPECT_FALSE(box.IsCreated());
    ASSERT_TRUE(box.Create(&view));
    const HWND first = box.GetSafeHwnd();
    ASSERT_TRUE(box.Create(&view));
    EXPECT_EQ(box.GetSafeHwnd(), first);
    EXPECT_EQ(view.GetChildren().size(), 1u);
    EXPECT_EQ(box.GetDlgCtrlID(), 1000);
    EXPECT_EQ(box.GetWindowText(), "{62BAB41D-B6BB-402C-89EF-5B86830DF68C}");
    EXPECT_FALSE(box.IsWindowVisible());
    CRect rc;
    box.GetClientRect(&rc);
    EXPECT_TRUE(rc.IsRectEmpty());

    CMsgBox direct(&view); // the constructor that creates at once
    EXPECT_TRUE(direct.IsCreated());
    EXPECT_EQ(view.GetChildren().size(), 2u);
}

TEST_F(MsgBoxTest, TheBoxStaysOpenAfterTheTimerHasFiredUntilTheUserClosesIt)
{
    CountingMsgBox box;
    ASSERT_TRUE(box.Create(&view));
    services.readMs = 2300;
    int timersWhileOpen = -1;
    services.whileOpen = [&] { timersWhileOpen = box.timers; };
    box.ShowMessage("Communication failed!");
    EXPECT_EQ(timersWhileOpen, 1); // one timer message, then the timer was stopped
    ASSERT_EQ(services.Boxes().size(), 1u);
    EXPECT_EQ(services.Boxes()[0].text, "Communication failed!");
    EXPECT_EQ(services.Boxes()[0].type & MB_TYPEMASK, MB_OK);
    AdvanceMs(5000);
    EXPECT_EQ(box.timers, 1);
}

// Messages reported while the box shows (as the events under a modal box
// do) add no second box; CloseMessage closes it as the user would, and the
// next message shows a box again.
TEST_F(MsgBoxTest, AtMostOneBoxShowsAndCloseMessageClosesIt)
{
    CMsgBox box;
    ASSERT_TRUE(box.Create(&view));
    bool showingUnder = false;
    services.RunUnderMessageBoxes({
        [&] { box.ShowMessage("second"); },
        [&] { box.ShowMessage("third"); },
        [&] {
            showingUnder = box.IsShowing();
            box.CloseMessage();
        },
        [&] { box.ShowMessage("after"); },
    });
    box.ShowMessage("first");
    EXPECT_TRUE(showingUnder);
    EXPECT_FALSE(box.IsShowing());
    // The closed box took no further step; with none showing, the next message shows a box.
    ASSERT_EQ(services.PendingSteps(), 1u);
    box.CloseMessage(); // none shows: nothing to close
    EXPECT_TRUE(services.RunNextStep());
    ASSERT_EQ(services.Boxes().size(), 2u);
    EXPECT_EQ(services.Boxes()[0].text, "first");
    EXPECT_TRUE(services.Boxes()[0].closed);
    EXPECT_EQ(services.Boxes()[0].answer, IDOK);
    EXPECT_EQ(services.Boxes()[1].text, "after");
    EXPECT_FALSE(services.Boxes()[1].closed);
    EXPECT_EQ(services.MostMessageBoxesAtOnce(), 1);
    EXPECT_EQ(services.OpenMessageBoxes(), 0);
}

class KeyRecordingEdit : public CEdit
{
public:
    std::vector<std::pair<UINT, UINT>> keys; // message, key

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        keys.emplace_back(WM_KEYDOWN, key);
        CEdit::OnKeyDown(key, repeat, flags);
    }
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override
    {
        keys.emplace_back(WM_KEYUP, key);
        CEdit::OnKeyUp(key, repeat, flags);
    }
};

TEST_F(MsgBoxTest, PressEnterPressesAndReleasesEnterAtTheFocus)
{
    KeyRecordingEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &view, 5));
    view.GetWidget()->activateWindow();
    edit.SetFocus();
    ASSERT_TRUE(RunUntil([&] { return CWnd::GetFocus() == &edit; }, 500));
    CMsgBox::PressEnter();
    const std::vector<std::pair<UINT, UINT>> expected { { WM_KEYDOWN, VK_RETURN }, { WM_KEYUP, VK_RETURN } };
    EXPECT_EQ(edit.keys, expected);
}
} // namespace
