#pragma once
// The application with its main view linked to the in-process emulator: the
// view's devices come from a fake source (tests/link/FakeHidSource.h), time
// from the manual clock, which a driver thread moves from one deadline to the
// next whenever every participant rests: the link worker, and this (the
// user-interface) thread, which takes part for the fixture's life. So the
// clock stands still while the test's own code runs, and moves while the
// test runs the events (Run) or waits on the clock or on g_csLink.

#include <atomic>
#include <functional>
#include <thread>

#include "AppFixture.h"
#include "link/DevicePath.h"
#include "link/LinkMessages.h"
#include "link/UsbLink.h"
#include "model/KTV_Data.h"
#include "protocol/FrameBuilders.h"
#include "tests/link/FakeHidSource.h"

// The fake source, handed to the view without giving it away.
class SourceRef final : public IHidDeviceSource
{
public:
    explicit SourceRef(IHidDeviceSource& source)
        : m_source(source)
    {
    }
    std::vector<HidDeviceInfo> Enumerate() override { return m_source.Enumerate(); }
    HidOpenResult Open(const std::string& path) override { return m_source.Open(path); }

private:
    IHidDeviceSource& m_source;
};

// The main view over the fake source; records what its message window shows.
class EmulatedView : public CVelmarView
{
public:
    EmulatedView(IHidDeviceSource& source, Trace& shown)
        : m_source(source)
        , m_shown(shown)
    {
    }
    std::unique_ptr<IHidDeviceSource> CreateHidSource() override { return std::make_unique<SourceRef>(m_source); }
    void ShowMessage(const std::string& text) override
    {
        m_shown.push_back(text);
        CVelmarView::ShowMessage(text);
    }

private:
    IHidDeviceSource& m_source;
    Trace& m_shown;
};

class EmulatedApp final : public RecordingApp
{
public:
    EmulatedApp(Trace& trace, IHidDeviceSource& source, Trace& shown)
        : RecordingApp(trace)
        , m_source(source)
        , m_shown(shown)
    {
    }
    std::unique_ptr<CVelmarView> CreateMainView() override
    {
        return makeView ? makeView(m_source, m_shown) : std::make_unique<EmulatedView>(m_source, m_shown);
    }
    // A test's own view over the source; empty: an EmulatedView.
    std::function<std::unique_ptr<CVelmarView>(IHidDeviceSource&, Trace&)> makeView;

private:
    IHidDeviceSource& m_source;
    Trace& m_shown;
};

// Moves the clock while it runs: whenever every participant rests, the clock
// jumps to the earliest deadline (clk::ManualClock::AdvanceWhenIdle). The
// window thread, resting in RunUntil, looks at its condition after each jump,
// so the worker's polls cannot run ahead of a test that watches them.
class ClockDriver
{
public:
    explicit ClockDriver(clk::ManualClock& clock)
        : m_clock(clock)
    {
    }
    ~ClockDriver() { Stop(); }
    void Start()
    {
        if (m_thread.joinable())
            return;
        m_run = true;
        m_thread = std::thread([this] {
            while (m_run)
                m_clock.AdvanceWhenIdle(20);
        });
    }
    void Stop()
    {
        m_run = false;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    clk::ManualClock& m_clock;
    std::atomic<bool> m_run { false };
    std::thread m_thread;
};

class ViewLinkFixture : public AppFixture
{
protected:
    static constexpr const char* kProcessorPath = "/dev/hidraw3";
    // Real time after which Run gives up: only a dead thread reaches it.
    static constexpr int kSafetyNetMs = 60000;

    void SetUp() override
    {
        AppFixture::SetUp();
        Restore();
        source.Add(kProcessorPath, &emulator);
    }
    void TearDown() override
    {
        Finish();
        Restore();
        AppFixture::TearDown();
    }
    // Closes the application's windows (the link stops on the moving clock) and forgets it.
    void Finish()
    {
        if (app) {
            driver.Start();
            if (app->GetMainFrame() != nullptr && app->GetMainFrame()->GetSafeHwnd() != nullptr)
                app->GetMainFrame()->DestroyWindow();
            ::RunUntil([] { return false; }, 20);
        }
        driver.Stop();
        app.reset();
    }
    // A new application over a fresh emulator, for the next row of a table.
    void Restart()
    {
        Finish();
        Restore();
        emulator.Reset();
        emulator.ClearReceived();
        Processor().opens = 0;
        Processor().closes = 0;
        Processor().present = true;
        Processor().refuse = HidOpenError::None;
        shown.clear();
    }
    static void Restore()
    {
        InitDefaultData();
        g_nLinkType = LINK_USB;
        g_bHidOpen = 0;
        g_bFirmwareOutdated = 0;
        g_bLinkSynced = 0;
        g_bBatchBusy = 0;
        g_bUpgrading = 0;
        g_nLastUpgradeItem = 0;
        g_byReportedSource = 0;
        g_abInReport.fill(0);
        g_abOutReport.fill(0);
        g_bChineseUI = 0;
        StoreDevicePath("");
        ClearSystemRequests();
    }

    // Starts the application; its view's link start runs once the events do.
    CVelmarView& Start()
    {
        app = std::make_unique<EmulatedApp>(m_trace, source, shown);
        app->makeView = makeView;
        EXPECT_TRUE(app->InitInstance());
        return *app->View();
    }
    CVelmarView& View() { return *app->View(); }
    CUsbLink& Link() { return *View().UsbLink(); }
    FakeEntry& Processor() { return source.Entry(kProcessorPath); }

    // Runs the events, the clock moving, until done() holds.
    // Moves the clock until done holds once (a later look may find the
    // worker's next status poll already queued).
    bool Run(const std::function<bool()>& done)
    {
        driver.Start();
        bool held = false;
        ::RunUntil([&] { return held = held || done(); }, kSafetyNetMs);
        return held;
    }
    // Runs the events while ms of clock time pass.
    bool RunFor(std::int64_t ms)
    {
        const std::int64_t end = clk::NowMs() + ms;
        return Run([end] { return clk::NowMs() >= end; });
    }
    // The queue's size, read while the clock moves (a transaction may hold the lock).
    int QueueSize()
    {
        driver.Start();
        std::lock_guard lock(g_csLink);
        return View().m_command.GetQueueSize();
    }
    // Runs until the start's read-back has loaded the model.
    bool RunToSynced()
    {
        return Run([] { return g_bLinkSynced.load() != 0 && g_bBatchBusy.load() == 0; });
    }
    std::vector<ParsedFrame> Received() const { return emulator.ReceivedFrames(); }

    clk::ManualClock clock; // first: installed before any worker exists
    clk::Participant windowThread; // this thread takes part in the clock's pacing
    ClockDriver driver { clock };
    std::int64_t t0 = 0;
    ProcessorEmulator emulator;
    FakeHidSource source { t0 };
    Trace shown; // what the view's message window showed
    std::function<std::unique_ptr<CVelmarView>(IHidDeviceSource&, Trace&)> makeView; // empty: EmulatedView
    std::unique_ptr<EmulatedApp> app;
};
