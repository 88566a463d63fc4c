// Qt's input events reach the window's handlers as messages.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "TestApp.h"
#include "platform/ui/Wnd.h"

namespace
{

// Drives a popup frame holding two child windows with synthetic Qt mouse, wheel, key, focus and
// leave events, and checks that each arrives at the matching CWnd handler with the flags, client
// point and extra data a Windows message would carry. InputWnd turns every handler call into a Msg
// appended to its public log, so a test clears the log, sends events with QApplication::sendEvent,
// which returns after delivery, and compares the log entry by entry. Capture, mouse tracking and
// activation tests also read the window layer's global state, such as CWnd::GetCapture and
// GetKeyState. Timed hover uses a manual clock, so it fires only when the test advances it.
struct Msg {
    UINT message;
    UINT flags; // mouse flags, key code or character
    CPoint point;
    int extra; // wheel delta, key flags
    bool operator==(const Msg&) const = default;
};

class InputWnd : public CWnd
{
public:
    // Filled in arrival order; tests clear it before the events under check so that messages from
    // setup or earlier steps do not count.
    std::vector<Msg> log;
    // When set, OnSetCursor shows it over the client area during mouse moves; left null, the base
    // handling chooses the cursor.
    HCURSOR cursor = nullptr;
    // Holds the other window of the last focus change: the one losing focus in OnSetFocus, the one
    // gaining it in OnKillFocus.
    CWnd* focusPeer = nullptr;

protected:
    // Each mouse handler records the flags and the client point as received, with no extra data.
    void OnMouseMove(UINT f, CPoint p) override { log.push_back({ WM_MOUSEMOVE, f, p, 0 }); }
    void OnLButtonDown(UINT f, CPoint p) override { log.push_back({ WM_LBUTTONDOWN, f, p, 0 }); }
    void OnLButtonUp(UINT f, CPoint p) override { log.push_back({ WM_LBUTTONUP, f, p, 0 }); }
    void OnLButtonDblClk(UINT f, CPoint p) override { log.push_back({ WM_LBUTTONDBLCLK, f, p, 0 }); }
    void OnRButtonDown(UINT f, CPoint p) override { log.push_back({ WM_RBUTTONDOWN, f, p, 0 }); }
    void OnRButtonUp(UINT f, CPoint p) override { log.push_back({ WM_RBUTTONUP, f, p, 0 }); }
    // The wheel point is converted from screen to client coordinates before logging, so a wheel
    // entry compares with the point the event was built at, like the button entries; the delta
    // goes in extra.
    BOOL OnMouseWheel(UINT f, short delta, CPoint p) override
    {
        CPoint client = p;
        ScreenToClient(&client);
        log.push_back({ WM_MOUSEWHEEL, f, client, delta });
        return TRUE;
    }
    // Leave carries neither flags nor point; hover keeps the flags but drops the point.
    void OnMouseLeave() override { log.push_back({ WM_MOUSELEAVE, 0, {}, 0 }); }
    void OnMouseHover(UINT f, CPoint) override { log.push_back({ WM_MOUSEHOVER, f, {}, 0 }); }
    // Key handlers log the key code in flags and the keystroke flags in extra, ignoring the repeat
    // count; OnChar keeps only the character.
    void OnKeyDown(UINT key, UINT, UINT flags) override { log.push_back({ WM_KEYDOWN, key, {}, int(flags) }); }
    void OnKeyUp(UINT key, UINT, UINT flags) override { log.push_back({ WM_KEYUP, key, {}, int(flags) }); }
    void OnChar(UINT ch, UINT, UINT) override { log.push_back({ WM_CHAR, ch, {}, 0 }); }
    void OnSetFocus(CWnd* old) override
    {
        focusPeer = old;
        log.push_back({ WM_SETFOCUS, 0, {}, 0 });
    }
    void OnKillFocus(CWnd* next) override
    {
        focusPeer = next;
        log.push_back({ WM_KILLFOCUS, 0, {}, 0 });
    }
    // Returning TRUE after ::SetCursor tells the caller the cursor is already set; the other cases
    // return whatever the base handler decides.
    BOOL OnSetCursor(CWnd*, UINT hit, UINT message) override
    {
        if (cursor == nullptr || hit != HTCLIENT || message != WM_MOUSEMOVE)
            return CWnd::OnSetCursor(this, hit, message);
        ::SetCursor(cursor);
        return TRUE;
    }
};

class InputTest : public WindowTest
{
protected:
    // Builds a 300 by 200 popup frame with child a at (10, 10)-(110, 60) and child b at (150,
    // 10)-(250, 60), then activates the frame and waits for Qt to report it active. The wait's
    // result is not asserted, so a slow activation does not fail setup by itself.
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(a.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &frame, 101));
        ASSERT_TRUE(b.Create(WS_CHILD | WS_VISIBLE, CRect(150, 10, 250, 60), &frame, 102));
        frame.GetWidget()->activateWindow();
        RunUntil([&] { return QApplication::activeWindow() == frame.GetWidget(); }, 500);
    }

    // Sends one mouse event straight to the window's widget: pos is in its client coordinates and
    // the global position is mapped from it, so handlers see a matching pair. button is the button
    // that changed, buttons those held after the event.
    static void Mouse(CWnd& w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* widget = w.GetWidget();
        QMouseEvent e(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, mods);
        QApplication::sendEvent(widget, &e);
    }

    InputWnd frame, a, b;
};

// Every case uses client point (12, 34) on a; the expected flags join the MK_ bits of the buttons
// still held with those of Shift or Control, so a release with nothing held logs 0 while a move
// with Left held and Control logs MK_LBUTTON | MK_CONTROL. b must stay silent throughout.
TEST_F(InputTest, MouseEventsReachTheirHandlersWithFlagsAndClientPoints)
{
    struct Case {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers mods;
        Msg expected;
    };
    const Case cases[] = {
        { QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, { WM_MOUSEMOVE, 0, { 12, 34 }, 0 } },
        { QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier,
            { WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, { 12, 34 }, 0 } },
        { QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier,
            { WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, { 12, 34 }, 0 } },
        { QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
            { WM_LBUTTONUP, 0, { 12, 34 }, 0 } },
        { QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
            { WM_LBUTTONDBLCLK, MK_LBUTTON, { 12, 34 }, 0 } },
        { QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::NoModifier,
            { WM_RBUTTONDOWN, MK_RBUTTON, { 12, 34 }, 0 } },
        { QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::NoModifier,
            { WM_RBUTTONUP, 0, { 12, 34 }, 0 } },
    };
    for (const Case& c : cases) {
        a.log.clear();
        Mouse(a, c.type, QPoint(12, 34), c.button, c.buttons, c.mods);
        // Exactly one message per event; streaming the expected message number names the failing
        // case.
        ASSERT_EQ(a.log.size(), 1u) << c.expected.message;
        EXPECT_EQ(a.log[0], c.expected) << c.expected.message;
    }
    EXPECT_TRUE(b.log.empty());
}

// Qt's vertical angle delta passes through unchanged: 120 and -120 are one notch each way, and 240
// arrives as a single message with delta 240 rather than two of 120.
TEST_F(InputTest, WheelArrivesInUnitsOf120)
{
    for (const int delta : { 120, -120, 240 }) {
        a.log.clear();
        const QPoint pos(20, 5);
        QWheelEvent e(QPointF(pos), QPointF(a.GetWidget()->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(a.GetWidget(), &e);
        ASSERT_EQ(a.log.size(), 1u);
        EXPECT_EQ(a.log[0], (Msg { WM_MOUSEWHEEL, 0, { 20, 5 }, delta }));
    }
}

// Key A with text "a" gives WM_KEYDOWN 'A' then WM_CHAR 'a'; Up carries no text, so it gives key
// messages only. GetKeyState reports the high bit while Up is down and 0 once released. On the
// release the keystroke flags are 0xC000, the previous-state and transition-state bits Windows
// sets on a key release; presses log 0.
TEST_F(InputTest, KeysArriveAsKeyDownCharAndKeyUp)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(a.GetWidget(), &press);
    QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(a.GetWidget(), &arrow);
    EXPECT_EQ(GetKeyState(VK_UP) & 0x8000, 0x8000);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(a.GetWidget(), &release);
    EXPECT_EQ(GetKeyState(VK_UP), 0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(a.GetWidget(), &enter);

    const std::vector<Msg> expected = {
        { WM_KEYDOWN, 'A', {}, 0 },
        { WM_CHAR, 'a', {}, 0 },
        { WM_KEYDOWN, VK_UP, {}, 0 },
        { WM_KEYUP, VK_UP, {}, 0xC000 },
        { WM_KEYDOWN, VK_RETURN, {}, 0 },
        { WM_CHAR, '\r', {}, 0 },
    };
    EXPECT_EQ(a.log, expected);
}

// a takes focus first, then b.SetFocus returns the window that held it before. After the change is
// awaited, a must have logged one WM_KILLFOCUS naming b, and b's last message must be WM_SETFOCUS
// naming a.
TEST_F(InputTest, FocusMovesWithSetAndKillFocus)
{
    a.SetFocus();
    ASSERT_TRUE(RunUntil([&] { return CWnd::GetFocus() == &a; }, 500));
    a.log.clear();
    EXPECT_EQ(b.SetFocus(), &a);
    ASSERT_TRUE(RunUntil([&] { return CWnd::GetFocus() == &b; }, 500));
    ASSERT_EQ(a.log.size(), 1u);
    EXPECT_EQ(a.log[0].message, WM_KILLFOCUS);
    EXPECT_EQ(a.focusPeer, &b);
    ASSERT_FALSE(b.log.empty());
    EXPECT_EQ(b.log.back().message, WM_SETFOCUS);
    EXPECT_EQ(b.focusPeer, &a);
}

// A press on a followed by SetCapture makes a the capture window; while it holds, moves are logged
// by a whether sent to a at a point outside it or sent to b.
TEST_F(InputTest, CaptureKeepsMouseMovesFlowingOutsideTheWindow)
{
    Mouse(a, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    a.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &a);
    a.log.clear();

    // A move far outside the window, delivered to the captured window by Qt's grab.
    Mouse(a, QEvent::MouseMove, QPoint(-40, 170), Qt::NoButton, Qt::LeftButton);
    // A move that Qt delivers to another window goes to the capture window.
    Mouse(b, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(a.log.size(), 2u);
    EXPECT_EQ(a.log[0], (Msg { WM_MOUSEMOVE, MK_LBUTTON, { -40, 170 }, 0 }));
    // b sits at x 150 and a at x 10 in the frame, both at y 10, so b's (10, 10) becomes (150 + 10
    // - 10, 10 + 10 - 10) for a.
    EXPECT_EQ(a.log[1], (Msg { WM_MOUSEMOVE, MK_LBUTTON, { 150, 10 }, 0 })); // b's (10, 10) in a's coordinates
    EXPECT_TRUE(b.log.empty());

    // The release sent to b still reaches a; capture stays until ReleaseCapture, after which a
    // move sent to b is logged by b at its own point.
    Mouse(b, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(a.log.back().message, WM_LBUTTONUP);
    EXPECT_TRUE(CWnd::ReleaseCapture());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    Mouse(b, QEvent::MouseMove, QPoint(11, 11), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(b.log.size(), 1u);
    EXPECT_EQ(b.log[0], (Msg { WM_MOUSEMOVE, 0, { 11, 11 }, 0 }));
}

// With a.cursor set, a move over a gives the widget Qt's size-all shape. A TME_LEAVE request is
// reported once: the first Leave logs WM_MOUSELEAVE, the move after it logs, and a second Leave
// logs nothing because the request was used up.
TEST_F(InputTest, LeaveIsReportedOncePerRequestAndCursorFollowsSetCursor)
{
    a.cursor = LoadStandardCursor(IDC_SIZEALL);
    Mouse(a, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(a.GetWidget()->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_TRUE(a.TrackMouseEvent(TME_LEAVE));
    a.log.clear();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(a.GetWidget(), &leave);
    Mouse(a, QEvent::MouseMove, QPoint(6, 6), Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(a.GetWidget(), &leave);
    ASSERT_EQ(a.log.size(), 2u);
    EXPECT_EQ(a.log[0].message, WM_MOUSELEAVE);
    EXPECT_EQ(a.log[1].message, WM_MOUSEMOVE);

    // Requested while the pointer is already outside: reported at once.
    a.log.clear();
    a.TrackMouseEvent(TME_LEAVE);
    // RunUntil lets the report arrive either during the call or later from the event loop.
    ASSERT_TRUE(RunUntil([&] { return !a.log.empty(); }, 500));
    EXPECT_EQ(a.log[0].message, WM_MOUSELEAVE);
}

// With the pointer placed over a and a manual clock, a 40 ms hover request logs nothing after 39
// ms, one WM_MOUSEHOVER at 40 ms and no more after a further 200 ms. Cancelling the leave part
// then makes a later Leave log nothing.
TEST_F(InputTest, HoverIsReportedOnceAfterTheHoverTime)
{
    Mouse(a, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    a.log.clear();
    clk::ManualClock clock;
    EXPECT_TRUE(a.TrackMouseEvent(TME_HOVER | TME_LEAVE, 40));
    clock.AdvanceMs(39);
    EXPECT_TRUE(a.log.empty());
    clock.AdvanceMs(1);
    ASSERT_EQ(a.log.size(), 1u);
    EXPECT_EQ(a.log[0].message, WM_MOUSEHOVER);
    clock.AdvanceMs(200);
    EXPECT_EQ(a.log.size(), 1u);
    // Cancelled requests report nothing.
    a.TrackMouseEvent(TME_CANCEL | TME_LEAVE);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(a.GetWidget(), &leave);
    EXPECT_EQ(a.log.size(), 1u);
}

} // namespace

namespace
{

// Records the activation changes of a top-level window.
class ActivationWnd : public CWnd
{
public:
    // One pair per WM_ACTIVATE in arrival order: the activation state from wParam and the window
    // handle carried in lParam.
    std::vector<std::pair<WPARAM, HWND>> changes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ACTIVATE)
            changes.emplace_back(wParam, reinterpret_cast<HWND>(lParam));
        // Passing every message on, WM_ACTIVATE included, keeps the base window behaviour while
        // recording.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Two extra top-level popups are activated in turn, waiting each time for WA_ACTIVE; the first
// must then hold at least two changes, the last being WA_INACTIVE with lParam naming the second
// window.
TEST_F(InputTest, TopLevelWindowsHearWhenTheyGainAndLoseTheActivation)
{
    ActivationWnd first, second;
    ASSERT_TRUE(first.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(second.Create(WS_POPUP | WS_VISIBLE, CRect(200, 0, 300, 100), nullptr, 0));
    first.GetWidget()->activateWindow();
    ASSERT_TRUE(RunUntil([&] { return !first.changes.empty() && first.changes.back().first == WA_ACTIVE; }, 2000));

    second.GetWidget()->activateWindow();
    ASSERT_TRUE(RunUntil([&] { return !second.changes.empty() && second.changes.back().first == WA_ACTIVE; }, 2000));
    ASSERT_GE(first.changes.size(), 2u);
    EXPECT_EQ(first.changes.back().first, WA_INACTIVE);
    EXPECT_EQ(first.changes.back().second, second.GetSafeHwnd());
    // Children hear nothing: the change is the top-level window's.
    EXPECT_TRUE(std::none_of(a.log.begin(), a.log.end(), [](const Msg& m) { return m.message == WM_ACTIVATE; }));
}

} // namespace
