// The surface's keyboard and focus rules: Enter and Escape commit and press
// nothing, the Tab order and its jumps, a press commits the focused edit
// first, the edit keys work in an edit, and presses on controls never drag
// the main window.

#include <QClipboard>
#include <QGuiApplication>

#include "SurfaceFixture.h"
#include "platform/ui/Edit.h"

namespace
{

using SurfaceKeysTest = SurfaceFixture;

TEST_F(SurfaceKeysTest, EnterOrEscapeInALevelEditCommitsItLeavesTheFocusOnTheViewAndPressesNothing)
{
    const struct {
        const char* name;
        Qt::Key key;
        const char* text;
    } rows[] = { { "Enter", Qt::Key_Return, "\r" }, { "Escape", Qt::Key_Escape, "\x1b" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CNumEdit& level = view->m_editLevel[1];
        level.SetValue(60);
        Focus(level);
        Retype(level, QStringLiteral("-12"));
        view->commands.clear();
        Tap(level, row.key, QString::fromLatin1(row.text));
        EXPECT_EQ(CWnd::GetFocus(), view);
        EXPECT_EQ(level.GetValue(), 48);
        EXPECT_EQ(level.GetWindowText(), "-12dB");
        // Only the edit reported (its commit among its notices): no default button, no cancel.
        ASSERT_FALSE(view->commands.empty());
        for (const auto& [id, code] : view->commands)
            EXPECT_EQ(id, 8631) << code;
        EXPECT_EQ(view->commands.back(), std::make_pair(8631, 0));
    }
}

TEST_F(SurfaceKeysTest, TabFollowsTheTemplateOrderAndJumpsFromTheLastDelayToThePanelAndFromThePanelToTheStrips)
{
    // The panel's last gain edit, as the equaliser panel holds it inside the frame.
    view->m_editDelay[5].ShowWindow(SW_SHOW); // as while an output plays a role of its place
    CEdit panelGain;
    ASSERT_TRUE(panelGain.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 60, 30), &view->m_tabPanel, 5030));
    const struct {
        const char* name;
        CWnd& from;
        CWnd& to;
    } rows[] = {
        { "delay 2585 to the frame", view->m_editDelay[5], view->m_tabPanel },
        { "panel to the first strip", panelGain, view->m_editLevel[0] },
        { "strip to strip", view->m_editLevel[0], view->m_editLevel[1] },
        { "last visible family wraps to Connect", view->m_editLevel[9], view->m_btnConnect },
        { "master edit to its slider", view->m_editMaster, view->m_sliderMaster },
        { "EQ reset to all-bypass", view->m_btnEqReset, view->m_btnAllBypass },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Focus(row.from);
        Tap(row.from, Qt::Key_Tab, QStringLiteral("\t"));
        EXPECT_TRUE(RunUntil([&] { return CWnd::GetFocus() == &row.to; }, 1000));
    }
}

TEST_F(SurfaceKeysTest, APressOnAButtonAfterTypingCommitsTheEditFirst)
{
    CNumEdit& level = view->m_editLevel[4];
    level.SetValue(60);
    Focus(level);
    Retype(level, QStringLiteral("-30"));
    view->commands.clear();
    Click(view->m_btnUnit[1], QPoint(7, 7)); // cm
    // The edit's commit (code 0), then the button's click; the edit's focus notices aside.
    std::vector<std::pair<int, int>> order;
    for (const auto& command : view->commands)
        if (command.second == 0)
            order.push_back(command);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>> { { 8634, 0 }, { 2286, 0 } }));
    EXPECT_EQ(level.GetValue(), 30);
    EXPECT_EQ(g_nDelayUnit, 1);
}

TEST_F(SurfaceKeysTest, TheEditKeysCopyPasteCutAndUndoInALevelEdit)
{
    CNumEdit& level = view->m_editLevel[0];
    level.SetValue(50); // -10dB
    Focus(level);
    const auto control = [&](Qt::Key key, const char* text) {
        Key(level, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        Key(level, QEvent::KeyPress, key, Qt::ControlModifier, QString::fromLatin1(text));
        Key(level, QEvent::KeyRelease, key, Qt::ControlModifier, QString::fromLatin1(text));
        Key(level, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    };
    QGuiApplication::clipboard()->clear();
    level.SendMessage(EM_SETSEL, 0, -1);
    control(Qt::Key_C, "\x03");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("-10dB"));
    control(Qt::Key_X, "\x18");
    EXPECT_EQ(level.GetWindowText(), "");
    control(Qt::Key_V, "\x16");
    EXPECT_EQ(level.GetWindowText(), "-10dB");
    Type(level, QStringLiteral("x"));
    control(Qt::Key_Z, "\x1a");
    EXPECT_EQ(level.GetWindowText(), "-10dB");
    EXPECT_EQ(CWnd::GetFocus(), &level);
}

TEST_F(SurfaceKeysTest, APressAndMoveOnASliderOrAButtonNeverMovesTheMainWindow)
{
    CMainFrame* frame = m_app->GetMainFrame();
    CRect before, after;
    frame->GetWindowRect(&before);
    for (CWnd* control : { static_cast<CWnd*>(&view->m_sliderLevel[0]), static_cast<CWnd*>(&view->m_btnUnit[2]),
             static_cast<CWnd*>(&view->m_sliderMaster), static_cast<CWnd*>(&view->m_btnSelect[3]) }) {
        SendMouse(control, QEvent::MouseButtonPress, QPoint(5, 5));
        SendMouse(control, QEvent::MouseMove, QPoint(60, 40));
        SendMouse(control, QEvent::MouseButtonRelease, QPoint(60, 40));
        frame->GetWindowRect(&after);
        EXPECT_EQ(after, before) << control->GetDlgCtrlID();
    }
}

} // namespace
