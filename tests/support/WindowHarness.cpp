/*
 * Gives window tests their shared plumbing: one offscreen QApplication for the program, helpers
 * that drive a CWnd's widget with synthetic mouse, wheel and key events, loops that pump events,
 * and a RecordingOwner window that logs what its children send. WindowTest snapshots the
 * control-class, dialog-template, menu and frame-resource registries and the window and timer
 * counts when constructed. On destruction it flushes pending events, checks that both counts came
 * back, and restores the registries, so a test's changes to them do not leak.
 */
#include "tests/support/WindowHarness.h"
#include "tests/support/ParticipantEvents.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <map>
#include <string>

#include "platform/gdi/Diagnostics.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WindowTimers.h"

namespace harness
{
namespace
{

// One Qt application for the program.
class QtEnvironment : public ::testing::Environment
{
public:
    // When an application already exists, no second one is built; m_app then stays null, so
    // TearDown deletes only an application it made.
    void SetUp() override
    {
        if (QCoreApplication::instance() != nullptr)
            return;
        // argc and argv are static because QApplication keeps references to them for its whole
        // life.
        static int argc = 1;
        static char name[] = "window_tests";
        static char* argv[] = { name, nullptr };
        // The offscreen platform must be chosen before the application is built; it lets the tests
        // run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        if (m_app == nullptr)
            return;
        // Objects queued by deleteLater are destroyed first, while the application still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

// Registering at namespace scope installs the environment before RUN_ALL_TESTS calls its SetUp;
// gtest owns it from then on.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

QWidget* WidgetOf(CWnd& w)
{
    QWidget* widget = w.GetWidget();
    // A missing widget fails the current test, and the caller skips the input instead of
    // dereferencing null.
    EXPECT_NE(widget, nullptr) << "input to a window that does not exist";
    return widget;
}

// Sent as an application's own event: Qt gives no focus on a click before
// the window has seen the button go down (QTest's spontaneous clicks would).
void SendMouse(CWnd& w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
    Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (QWidget* widget = WidgetOf(w)) {
        QMouseEvent e(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, held, mods);
        QApplication::sendEvent(widget, &e);
    }
}

} // namespace

bool RunUntil(const std::function<bool()>& done, int deadlineMs)
{
    if (clk::IsParticipant())
        return RunAsParticipantUntil(done, deadlineMs);
    QElapsedTimer timer;
    timer.start();
    // Each round blocks for at most 5 ms, so done is checked often and the deadline is overshot by
    // little.
    while (!done() && timer.elapsed() < deadlineMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    // Done is asked once more, so a condition met during the last round still counts as success.
    return done();
}

void DeliverPosted()
{
    // Three rounds also deliver events posted while earlier posted events were handled; anything
    // posted deeper than that stays queued.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

int RunModal(CDialog& dialog, const std::function<void()>& script, int deadlineMs)
{
    // The script is queued to run once DoModal's loop is running, since DoModal does not return
    // until the dialog ends.
    QTimer::singleShot(0, [&] { script(); });
    QTimer guard;
    guard.setSingleShot(true);
    // If the script never closes the dialog, the guard fails the test and ends the dialog with
    // -99, so the test run does not block.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the modal dialog was still open at the deadline";
        if (dialog.GetSafeHwnd() != nullptr)
            dialog.EndDialog(-99);
    });
    guard.start(deadlineMs);
    return dialog.DoModal();
}

void Press(CWnd& w, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // The pressed button counts as held during its own press; Release passes NoButton, the state
    // after the button goes up.
    SendMouse(w, QEvent::MouseButtonPress, pos, button, button, mods);
}

void Release(CWnd& w, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    SendMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, mods);
}

void Click(CWnd& w, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    Press(w, pos, button, mods);
    Release(w, pos, button, mods);
}

void DoubleClick(CWnd& w, QPoint pos, Qt::MouseButton button)
{
    // As Qt delivers a real double click: the second press comes as a double click.
    SendMouse(w, QEvent::MouseButtonPress, pos, button, button);
    SendMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    SendMouse(w, QEvent::MouseButtonDblClick, pos, button, button);
    SendMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

void MoveTo(CWnd& w, QPoint pos, Qt::MouseButtons held)
{
    // A move names no button of its own; held tells a drag from a hover, e.g. LeftButton while
    // dragging.
    SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}

void Leave(CWnd& w)
{
    if (QWidget* widget = WidgetOf(w)) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

void Wheel(CWnd& w, int delta, QPoint pos)
{
    if (QWidget* widget = WidgetOf(w)) {
        // Only a vertical angle delta is set: 120 is one standard wheel notch.
        QWheelEvent e(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &e);
    }
}

void KeyPress(CWnd& w, Qt::Key key, Qt::KeyboardModifiers mods)
{
    if (QWidget* widget = WidgetOf(w))
        QTest::keyPress(widget, key, mods);
}

void KeyRelease(CWnd& w, Qt::Key key, Qt::KeyboardModifiers mods)
{
    if (QWidget* widget = WidgetOf(w))
        QTest::keyRelease(widget, key, mods);
}

void KeyClick(CWnd& w, Qt::Key key, Qt::KeyboardModifiers mods)
{
    if (QWidget* widget = WidgetOf(w))
        QTest::keyClick(widget, key, mods);
}

void TypeText(CWnd& w, const QString& text)
{
    // Characters only (no key code), so any character can be typed, CP936 text
    // included; a character outside the basic plane (a surrogate pair) is one key.
    if (QWidget* widget = WidgetOf(w))
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A high surrogate followed by another unit is sent together with it, e.g. U+1F600 as
            // its two UTF-16 units; a lone one at the end goes alone.
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
            // Steps past the low surrogate already sent.
            i += n - 1;
        }
}

void ShowActive(CWnd& frame)
{
    frame.ShowWindow(SW_SHOW);
    if (QWidget* widget = WidgetOf(frame)) {
        widget->activateWindow();
        // Activation may not take effect at once, so events are pumped for up to two seconds until
        // the widget is the active window.
        EXPECT_TRUE(RunUntil([&] { return QApplication::activeWindow() == widget; }, 2000));
    }
}

COLORREF PixelOf(const QImage& image, int x, int y)
{
    return FromQColor(image.pixelColor(x, y));
}

// ---------------------------------------------------------------- RecordingOwner

BOOL RecordingOwner::CreateTopLevel(int width, int height)
{
    return CreateEx(0, "owner", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, width, height), nullptr, 0);
}

std::vector<Report> RecordingOwner::Of(UINT message) const
{
    std::vector<Report> out;
    for (const Report& r : reports)
        if (r.message == message)
            out.push_back(r);
    return out;
}

std::vector<PostedMessage> RecordingOwner::Posted() const
{
    std::vector<PostedMessage> out;
    // Only application-defined messages (WM_USER and above) count as posted; commands and
    // notifications are left to Of and Clicks.
    for (const Report& r : reports)
        if (r.message >= WM_USER)
            out.push_back({ r.message, r.wParam, r.lParam });
    return out;
}

std::vector<int> RecordingOwner::Clicks() const
{
    std::vector<int> out;
    for (const Report& r : reports)
        if (r.message == WM_COMMAND && r.code == BN_CLICKED)
            out.push_back(r.id);
    return out;
}

std::vector<PostedMessage> RecordingOwner::Take()
{
    // Queued posts are delivered first, so they are returned rather than lost; commands and
    // notifications are cleared along with them.
    DeliverPosted();
    std::vector<PostedMessage> out = Posted();
    reports.clear();
    return out;
}

LRESULT RecordingOwner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every application-defined message is recorded and swallowed, so none reaches CWnd's default
    // handling; its id and code stay 0.
    if (message >= WM_USER) {
        reports.push_back({ message, 0, 0, wParam, lParam });
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL RecordingOwner::OnCommand(WPARAM wParam, LPARAM)
{
    // The callback runs before the report is added, so during the call the record holds only
    // earlier commands.
    if (onCommand)
        onCommand(LOWORD(wParam), HIWORD(wParam));
    reports.push_back({ WM_COMMAND, LOWORD(wParam), HIWORD(wParam) });
    return TRUE;
}

BOOL RecordingOwner::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Custom-draw notifications are kept out of the record because controls send them on every
    // paint; the callback still answers them.
    if (header->code != NM_CUSTOMDRAW)
        reports.push_back({ WM_NOTIFY, static_cast<int>(header->idFrom), header->code });
    *result = onNotify ? onNotify(header) : 0;
    return TRUE;
}

void RecordingOwner::OnHScroll(UINT code, UINT, CWnd* bar)
{
    reports.push_back({ WM_HSCROLL, bar != nullptr ? bar->GetDlgCtrlID() : 0, code });
}

void RecordingOwner::OnVScroll(UINT code, UINT, CWnd* bar)
{
    reports.push_back({ WM_VSCROLL, bar != nullptr ? bar->GetDlgCtrlID() : 0, code });
}

HBRUSH RecordingOwner::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    ctlColorTypes.push_back(type);
    // Each colour request is recorded by type, even when the callback supplies the brush.
    return onCtlColor ? onCtlColor(dc, wnd, type) : CWnd::OnCtlColor(dc, wnd, type);
}

void RecordingOwner::OnDrawItem(int, LPDRAWITEMSTRUCT)
{
    ++drawItems;
}

void RecordingOwner::OnPaint()
{
    // With paintsGround off, painting is left to CWnd; with it on, the client area is filled with
    // ground, giving pixel checks a known background.
    if (!paintsGround) {
        CWnd::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, ground);
}

// ---------------------------------------------------------------- fixtures

struct WindowTest::Saved {
    std::map<std::string, ControlMaker> classes = SaveControlClasses();
    std::vector<DialogTemplate> templates = SaveDialogTemplates();
    std::map<UINT, MenuTemplate> menus = SaveMenus();
    std::map<UINT, FrameResource> frames = SaveFrameResources();
    std::size_t windows = WindowCount();
    std::size_t timers = window_timers::Count();
};

WindowTest::WindowTest()
{
    EXPECT_NE(QCoreApplication::instance(), nullptr);
    DeliverPosted();
    ResetWindowInputState();
    // The snapshot is taken after posted events are delivered, so the baseline counts reflect a
    // settled state.
    m_saved = std::make_unique<Saved>();
    m_previousServices = SetUiServices(&m_services);
}

WindowTest::~WindowTest()
{
    DeliverPosted();
    // Deferred deletions run before counting, so windows already released with deleteLater are not
    // reported as left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowCount(), m_saved->windows) << "the test left windows behind";
    EXPECT_EQ(window_timers::Count(), m_saved->timers) << "the test left timers running";
    SetUiServices(m_previousServices);
    // Clearing the error handler drops any handler the test installed.
    SetErrorHandler(nullptr);
    ResetWindowInputState();
    RestoreControlClasses(std::move(m_saved->classes));
    RestoreDialogTemplates(m_saved->templates);
    RestoreMenus(std::move(m_saved->menus));
    RestoreFrameResources(std::move(m_saved->frames));
}

} // namespace harness
