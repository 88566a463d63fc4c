#pragma once
// The one harness of every test program that has windows.
//
// - One Qt application per program, offscreen, made before the first test
//   (linking this library is enough) and deleted after the last.
// - WindowTest, the fixture base: before and after each test it puts the
//   window layer's process-wide state back as it found it (capture, cursor,
//   keys held, the registered control classes, templates, menus and frame
//   resources, the UI service, the error handler) and delivers what
//   is still posted, so test order cannot matter. Each test answers dialogs
//   through Services() (a ScriptedUiServices), so nothing modal blocks.
//   VirtualTimeTest adds a ManualClock: window timers fire when the test
//   calls AdvanceMs, never by themselves.
// - Input: keys go through Qt Test; mouse input is sent as the
//   application's own events (Qt Test's spontaneous clicks would let Qt give
//   the focus before the window sees the button go down).
// - RecordingOwner: a parent window that records what its controls report.
// - RunUntil(condition, deadline) and RunModal(dialog, script).

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/ui/ScriptedUiServices.h"
#include "platform/ui/Wnd.h"

class CDialog;

namespace harness
{

// ---- the event loop ----

// Processes events until done() holds or deadlineMs of real time have passed;
// returns done(). The deadline only bounds a fault: a passing test never
// waits for it. On a clock participant (clk::Participant) it rests between
// rounds of events, so a manual clock moves only while the window thread is
// idle; done() is looked at after every move.
bool RunUntil(const std::function<bool()>& done, int deadlineMs = 5000);
// Delivers everything posted so far (messages, updates and what they post in
// turn), without waiting: a test calls it before checking that nothing more
// arrives.
void DeliverPosted();
// Runs the dialog modally; script runs inside the modal loop once the dialog
// is open. A dialog still open after deadlineMs (a fault) ends with -99.
// Returns DoModal's result.
int RunModal(CDialog& dialog, const std::function<void()>& script, int deadlineMs = 5000);

// ---- input ----

void Press(CWnd& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
void Release(CWnd& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
void Click(CWnd& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
void DoubleClick(CWnd& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
// A mouse move with these buttons held.
void MoveTo(CWnd& w, QPoint pos, Qt::MouseButtons held = Qt::NoButton);
// The mouse leaves the window.
void Leave(CWnd& w);
// delta in units of 120 per notch, positive away from the user.
void Wheel(CWnd& w, int delta, QPoint pos = QPoint(2, 2));
void KeyPress(CWnd& w, Qt::Key key, Qt::KeyboardModifiers mods = {});
void KeyRelease(CWnd& w, Qt::Key key, Qt::KeyboardModifiers mods = {});
void KeyClick(CWnd& w, Qt::Key key, Qt::KeyboardModifiers mods = {});
// Types each character: a key press and release that carry the character
// (both halves of a surrogate pair) and no key code.
void TypeText(CWnd& w, const QString& text);
// Shows the top-level window and makes it the active window, so that focus
// changes are immediate.
void ShowActive(CWnd& frame);

// ---- what windows show ----

// The pixel (x, y) of an image as a COLORREF.
COLORREF PixelOf(const QImage& image, int x, int y);

// ---- a recording owner ----

// A program message as it arrived.
struct PostedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const PostedMessage&) const = default;
};

// What reached the owner: the control reports (WM_COMMAND, WM_NOTIFY,
// WM_HSCROLL, WM_VSCROLL) by control id and code, and the program's own
// messages (WM_USER and above) with their parameters.
struct Report {
    UINT message;
    int id; // control id (reports); 0 for the program's own messages
    UINT code; // notification or scroll code (reports); 0 for the program's own messages
    WPARAM wParam = 0; // the program's own messages
    LPARAM lParam = 0;
    bool operator==(const Report&) const = default;
};

// A parent or owner window that records its controls' reports and the
// program's messages, and answers WM_NOTIFY and the control colours through
// functions a test sets. Reflection comes first, as for any parent: what a
// control handles itself is not recorded. With paintsGround it paints its
// client area in one colour (ground).
class RecordingOwner : public CWnd
{
public:
    std::vector<Report> reports;
    std::vector<UINT> ctlColorTypes;
    int drawItems = 0;
    bool paintsGround = false;
    COLORREF ground = RGB(200, 30, 30);
    std::function<LRESULT(NMHDR*)> onNotify;
    std::function<HBRUSH(CDC*, CWnd*, UINT)> onCtlColor;
    // Called on each WM_COMMAND before it is recorded (id, code).
    std::function<void(int, UINT)> onCommand;

    // Creates it as a top-level window of this size at (0, 0), shown.
    BOOL CreateTopLevel(int width, int height);
    // The reports of one message kind.
    std::vector<Report> Of(UINT message) const;
    // The program's own messages (WM_USER and above), in order.
    std::vector<PostedMessage> Posted() const;
    // The ids of the BN_CLICKED reports, in order.
    std::vector<int> Clicks() const;
    // Delivers what was posted and returns the program's messages since the
    // last call (the other reports are dropped).
    std::vector<PostedMessage> Take();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnHScroll(UINT code, UINT pos, CWnd* bar) override;
    void OnVScroll(UINT code, UINT pos, CWnd* bar) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type) override;
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item) override;
    void OnPaint() override;
};

// ---- fixtures ----

class WindowTest : public ::testing::Test
{
protected:
    WindowTest();
    ~WindowTest() override;
    // The answers of message boxes and file, folder, print and menu choices.
    ScriptedUiServices& Services() { return m_services; }

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
    ScriptedUiServices m_services;
    IUiServices* m_previousServices = nullptr;
};

// Window timers on a manual clock: they fire when the test advances it.
class VirtualTimeTest : public WindowTest
{
protected:
    // Advances the clock; due timers fire on this (the user-interface) thread.
    void AdvanceMs(std::int64_t ms) { m_clock.AdvanceMs(ms); }
    clk::ManualClock& Clock() { return m_clock; }

private:
    clk::ManualClock m_clock;
};

} // namespace harness
