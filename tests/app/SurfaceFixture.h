#pragma once
// The application started with its surface shown and active, a view that
// records the commands it gets, and input helpers for the surface's controls.

#include <QApplication>
#include <QKeyEvent>
#include <memory>
#include <vector>

#include <set>

#include "AppFixture.h"
#include "controls/SurfaceState.h"

// Records every WM_COMMAND (id, notification code) before handling it; the
// held ones are recorded only (their windows have tests of their own).
class CommandRecordingView : public RecordingView
{
public:
    using RecordingView::RecordingView;
    std::vector<std::pair<int, int>> commands;
    std::set<int> held;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (held.count(LOWORD(wParam)) != 0)
            return TRUE;
        return RecordingView::OnCommand(wParam, lParam);
    }
};

class CommandRecordingApp : public RecordingApp
{
public:
    // The trace outlives the application: the view writes to it while the application closes it.
    explicit CommandRecordingApp(Trace& trace)
        : RecordingApp(trace)
        , m_viewTrace(trace)
    {
    }
    std::unique_ptr<CVelmarView> CreateMainView() override
    {
        return std::make_unique<CommandRecordingView>(m_viewTrace);
    }
    CommandRecordingView* Recorder() const { return dynamic_cast<CommandRecordingView*>(View()); }

private:
    Trace& m_viewTrace;
};

class SurfaceFixture : public AppFixture
{
protected:
    // The delay unit in force when the view starts.
    virtual int StartUnit() const { return 0; }

    void SetUp() override
    {
        AppFixture::SetUp();
        g_nDelayUnit = StartUnit();
        m_app = std::make_unique<CommandRecordingApp>(m_trace);
        ASSERT_TRUE(m_app->InitInstance());
        view = m_app->Recorder();
        ASSERT_NE(view, nullptr);
        QWidget* top = m_app->GetMainFrame()->GetWidget();
        top->activateWindow();
        ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == top; }));
    }
    void TearDown() override
    {
        m_app.reset();
        g_nDelayUnit = 0;
        AppFixture::TearDown();
    }

    static void Focus(CWnd& w)
    {
        w.SetFocus();
        ASSERT_TRUE(RunUntil([&] { return CWnd::GetFocus() == &w; }, 1000));
    }
    static void Key(CWnd& w, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text = {})
    {
        QKeyEvent e(type, key, mods, text);
        QApplication::sendEvent(w.GetWidget(), &e);
    }
    // A key going down and up, carrying its text.
    static void Tap(CWnd& w, Qt::Key key, const QString& text = {})
    {
        Key(w, QEvent::KeyPress, key, Qt::NoModifier, text);
        Key(w, QEvent::KeyRelease, key, Qt::NoModifier, text);
    }
    static void Type(CWnd& w, const QString& text)
    {
        for (const QChar c : text)
            Tap(w, Qt::Key_unknown, QString(c));
    }
    // Replaces the focused edit's text by typing.
    static void Retype(CWnd& edit, const QString& text)
    {
        edit.SendMessage(EM_SETSEL, 0, -1);
        Type(edit, text);
    }
    static void Click(CWnd& w, QPoint at)
    {
        SendMouse(&w, QEvent::MouseButtonPress, at);
        SendMouse(&w, QEvent::MouseButtonRelease, at);
    }

    std::unique_ptr<CommandRecordingApp> m_app;
    CommandRecordingView* view = nullptr;
};
