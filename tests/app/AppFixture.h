#pragma once
// The application under test: settings in a temporary file, the data folder
// in a temporary XDG data directory, an English locale, a 1920 x 1040 work
// area and scripted dialogs. RecordingApp makes views that log the close
// work and the moments of the start-up into one trace.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "app/AppGlobals.h"
#include "app/MainFrm.h"
#include "app/VelmarApp.h"
#include "app/VelmarView.h"
#include "controls/SharedDrawing.h"
#include "controls/SurfaceState.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "link/LinkMessages.h"
#include "platform/core/Clock.h"
#include "platform/core/Settings.h"
#include "platform/ui/ScriptedUiServices.h"
#include "platform/ui/SystemInfo.h"
#include "tests/support/ParticipantEvents.h"

using Trace = std::vector<std::string>;

// Logs the close work, the state at its construction and initial update, and
// whether the main window shows when the link's start arrives.
class RecordingView : public CVelmarView
{
public:
    explicit RecordingView(Trace& trace)
        : m_trace(trace)
    {
        const auto& defaults = DefaultOutputRecord();
        const bool filled = std::equal(defaults.begin(), defaults.end(), g_DeviceImage.Output(0).begin());
        m_trace.push_back(filled ? "view made after the defaults" : "view made before the defaults");
    }
    BOOL StopLink(BOOL full) override
    {
        m_trace.push_back(full ? "stop link (full)" : "stop link");
        return CVelmarView::StopLink(full);
    }
    void ClearUsbNameReg() override
    {
        m_trace.push_back("clear claim");
        CVelmarView::ClearUsbNameReg();
    }
    void OnInitialUpdate() override
    {
        const bool ready = g_nSystemLCID != 0 && g_fontArial12.IsCreated() && g_fontArial14.IsCreated()
            && g_fontArial16.IsCreated() && g_fontArial18.IsCreated() && g_brBackground.IsCreated();
        m_trace.push_back(ready ? "initial update after language, fonts, brush" : "initial update too early");
        CVelmarView::OnInitialUpdate();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LINK_START) {
            const CWnd* main = AfxGetMainWnd();
            m_trace.push_back(
                main != nullptr && main->IsWindowVisible() ? "link start, window shown" : "link start, window hidden");
        }
        return CVelmarView::WindowProc(message, wParam, lParam);
    }

private:
    Trace& m_trace;
};

class RecordingApp : public CVelmarApp
{
public:
    explicit RecordingApp(Trace& trace, const std::string& commandLine = "sabreli_pro")
        : m_trace(trace)
    {
        std::vector<std::string> words;
        std::string word;
        for (char c : commandLine + " ") {
            if (c != ' ') {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
        SetCommandLine(words);
    }
    std::unique_ptr<CVelmarView> CreateMainView() override { return std::make_unique<RecordingView>(m_trace); }
    CVelmarView* View() const
    {
        CMainFrame* frame = GetMainFrame();
        if (frame == nullptr || frame->MDIGetActive() == nullptr)
            return nullptr;
        return dynamic_cast<CVelmarView*>(frame->MDIGetActive()->GetActiveView());
    }

private:
    Trace& m_trace;
};

// Processes events until done() or the time-out (real time, a safety net);
// returns done(). On a clock participant (clk::Participant) it rests between
// rounds of events, as the window harness's RunUntil does: a manual clock
// moves only while this thread is idle, and done() is looked at after every
// move.
inline bool RunUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    if (clk::IsParticipant())
        return harness::RunAsParticipantUntil(done, timeoutMs);
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

inline void SendKey(CWnd* target, int key, Qt::KeyboardModifiers mods, bool down)
{
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target->GetWidget(), &e);
}

// Ctrl held while key goes down and up.
inline void CtrlKey(CWnd* target, int key)
{
    SendKey(target, Qt::Key_Control, Qt::ControlModifier, true);
    SendKey(target, key, Qt::ControlModifier, true);
    SendKey(target, key, Qt::ControlModifier, false);
    SendKey(target, Qt::Key_Control, Qt::NoModifier, false);
}

inline void SendMouse(CWnd* target, QEvent::Type type, QPoint pos)
{
    QWidget* widget = target->GetWidget();
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SettingsStore::OverrideDefaultPath(SettingsPath());
        Keep("XDG_DATA_HOME", DataHome());
        Keep("LC_ALL", "en_US.UTF-8");
        const CRect area(0, 0, 1920, 1040);
        OverrideWorkArea(&area);
    }
    void TearDown() override
    {
        RunUntil([] { return false; }, 20); // deferred deletions
        OverrideWorkArea(nullptr);
        SettingsStore::OverrideDefaultPath({});
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name.c_str(), QByteArray::fromStdString(*value));
            else
                qunsetenv(name.c_str());
        }
        g_nViewMode = 1;
        g_bChineseUI = 0;
    }
    // Sets an environment variable for this test.
    void Keep(const std::string& name, const std::string& value)
    {
        if (m_saved.count(name) == 0)
            m_saved[name] = qEnvironmentVariableIsSet(name.c_str())
                ? std::optional<std::string>(qgetenv(name.c_str()).toStdString())
                : std::nullopt;
        qputenv(name.c_str(), QByteArray::fromStdString(value));
    }
    std::string SettingsPath() const { return m_dir.filePath(QStringLiteral("settings.ini")).toStdString(); }
    std::string DataHome() const { return m_dir.filePath(QStringLiteral("data")).toStdString(); }

    QTemporaryDir m_dir;
    ScriptedUiServices m_services;
    ScopedUiServices m_installed { m_services };
    Trace m_trace;

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};
