// Posting, sending and timers of the window layer.

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "TestApp.h"
#include "platform/gdi/Diagnostics.h"
#include "platform/ui/Wnd.h"

namespace
{
// Tests the window layer's message queue and timers on RecordingWnd, which logs WM_TEST with its
// arguments and handling thread, answers WM_QUERY with wParam * 2 + 1, and logs timer ids.
// PostMessage is accepted from any thread and delivered on the UI thread through the event loop,
// which the tests pump with RunUntil or DeliverPosted; SendMessage runs the handler at once and
// only on the UI thread. Timer tests run on the steady clock or on a manual clock whose AdvanceMs
// fires due timers before it returns.
constexpr UINT WM_TEST = WM_USER + 1;
constexpr UINT WM_QUERY = WM_USER + 2;

class RecordingWnd : public CWnd
{
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        QThread* thread;
    };
    std::vector<Received> received;
    std::vector<UINT_PTR> ticks;

    // WM_TEST and WM_QUERY are answered here and never reach the base procedure; all other
    // messages do.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TEST) {
            received.push_back({ message, wParam, lParam, QThread::currentThread() });
            return 0;
        }
        if (message == WM_QUERY)
            return static_cast<LRESULT>(wParam * 2 + 1);
        return CWnd::WindowProc(message, wParam, lParam);
    }

protected:
    void OnTimer(UINT_PTR id) override { ticks.push_back(id); }
};

class MessagesTest : public WindowTest
{
protected:
    void SetUp() override { ASSERT_TRUE(wnd.Create(WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0)); }
    RecordingWnd wnd;
};

TEST_F(MessagesTest, PostsFromAnotherThreadArriveOnTheUiThreadInOrder)
{
    // 2000 posts from one worker, all accepted, must be handled in posting order, with wParam i
    // and lParam -i, on the application's thread.
    constexpr int kCount = 2000;
    const HWND hwnd = wnd.GetSafeHwnd();
    std::atomic<int> accepted { 0 };
    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i)
            accepted += PostMessage(hwnd, WM_TEST, static_cast<WPARAM>(i), -i) ? 1 : 0;
    });
    worker.join();
    EXPECT_EQ(accepted.load(), kCount);
    ASSERT_TRUE(RunUntil([&] { return wnd.received.size() == kCount; }));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(wnd.received[i].wParam, static_cast<WPARAM>(i));
        EXPECT_EQ(wnd.received[i].lParam, -i);
        EXPECT_EQ(wnd.received[i].thread, QCoreApplication::instance()->thread());
    }
}

TEST_F(MessagesTest, PostToADestroyedWindowIsDropped)
{
    const HWND hwnd = wnd.GetSafeHwnd();
    EXPECT_TRUE(wnd.PostMessage(WM_TEST, 1, 0));
    // The post queued before the destroy is never delivered; the handle stops being valid and
    // refuses new posts.
    wnd.DestroyWindow();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(PostMessage(hwnd, WM_TEST, 2, 0));
    DeliverPosted();
    EXPECT_TRUE(wnd.received.empty());

    // A new window never takes the old handle.
    RecordingWnd other;
    ASSERT_TRUE(other.Create(WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_NE(other.GetSafeHwnd(), hwnd);
    EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
}

// The worker keeps posting across the destroy; once a post is refused, the count of handled
// messages must still equal the count at destroy, so nothing queued earlier arrives afterwards.
TEST_F(MessagesTest, AWorkerMayKeepPostingWhileTheWindowIsDestroyed)
{
    const HWND hwnd = wnd.GetSafeHwnd();
    std::atomic<bool> stop { false };
    std::atomic<int> refused { 0 };
    std::thread worker([&] {
        for (WPARAM i = 0; !stop; ++i)
            if (!PostMessage(hwnd, WM_TEST, i, 0))
                ++refused;
    });
    ASSERT_TRUE(RunUntil([&] { return wnd.received.size() > 100; }));
    wnd.DestroyWindow();
    const std::size_t atDestroy = wnd.received.size();
    ASSERT_TRUE(RunUntil([&] { return refused > 0; }));
    stop = true;
    worker.join();
    DeliverPosted();
    EXPECT_EQ(wnd.received.size(), atDestroy);
}

TEST_F(MessagesTest, SendIsSynchronousAndRefusedOffTheUiThread)
{
    // WM_QUERY with 20 answers 20 * 2 + 1 = 41.
    EXPECT_EQ(wnd.SendMessage(WM_QUERY, 20, 0), 41);
    EXPECT_EQ(SendMessage(wnd.GetSafeHwnd(), WM_TEST, 7, 8), 0);
    ASSERT_EQ(wnd.received.size(), 1u); // handled before SendMessage returned
    EXPECT_EQ(wnd.received[0].wParam, 7u);

    std::vector<std::string> errors;
    const ErrorHandler previous = SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
    LRESULT fromWorker = -1;
    // From a worker thread the send is refused: it returns 0, the window logs nothing and the
    // error handler receives one error. The previous handler is put back before checking.
    std::thread worker([&] { fromWorker = SendMessage(wnd.GetSafeHwnd(), WM_TEST, 9, 0); });
    worker.join();
    SetErrorHandler(previous);
    EXPECT_EQ(fromWorker, 0);
    EXPECT_EQ(wnd.received.size(), 1u);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(MessagesTest, TimersFireByIdAndStopWhenKilled)
{
    // In real time (the steady clock).
    EXPECT_EQ(wnd.SetTimer(5, 10), 5u);
    // SetTimer returns the id given; each timer must tick at least three times, and a second
    // KillTimer of the same id, or one of an id never set, returns FALSE.
    EXPECT_EQ(wnd.SetTimer(550, 15), 550u);
    ASSERT_TRUE(RunUntil([&] {
        return std::count(wnd.ticks.begin(), wnd.ticks.end(), 5u) >= 3
            && std::count(wnd.ticks.begin(), wnd.ticks.end(), 550u) >= 3;
    }));
    EXPECT_TRUE(wnd.KillTimer(5));
    EXPECT_FALSE(wnd.KillTimer(5));
    EXPECT_FALSE(wnd.KillTimer(6));
    EXPECT_TRUE(wnd.KillTimer(550));
}

TEST_F(MessagesTest, TimersOnAManualClockFireOncePerPeriodPassedInTimeOrder)
{
    clk::ManualClock clock;
    wnd.SetTimer(5, 10);
    wnd.SetTimer(550, 15);
    DeliverPosted();
    EXPECT_TRUE(wnd.ticks.empty()); // the clock stands still

    clock.AdvanceMs(9);
    EXPECT_TRUE(wnd.ticks.empty());
    clock.AdvanceMs(1);
    EXPECT_EQ(wnd.ticks, (std::vector<UINT_PTR> { 5 }));
    // Ticks come in time order 15, 20, 30, 30, with timer 5 before timer 550 at the shared 30.
    clock.AdvanceMs(25); // to 35: 5 at 20 and 30, 550 at 15 and 30
    EXPECT_EQ(wnd.ticks, (std::vector<UINT_PTR> { 5, 550, 5, 5, 550 }));

    wnd.ticks.clear();
    // Timer 550, set again at 35, is now due at 50 rather than 45.
    wnd.SetTimer(550, 15); // restarts its period from now
    EXPECT_TRUE(wnd.KillTimer(5));
    clock.AdvanceMs(14);
    EXPECT_TRUE(wnd.ticks.empty());
    clock.AdvanceMs(1);
    EXPECT_EQ(wnd.ticks, (std::vector<UINT_PTR> { 550 }));

    // Destroying the window ends its timers.
    wnd.DestroyWindow();
    clock.AdvanceMs(100);
    EXPECT_EQ(wnd.ticks.size(), 1u);
}

// What a timer handler sets counts from the time the timer fired, so a long
// advance plays the same sequence as real time would.
class ChainedTimers : public CWnd
{
public:
    std::vector<std::int64_t> firedAt;

protected:
    // Timer 1 fires at 500 and sets timer 2; timer 2 fires every 100 ms and kills timer 1 each
    // time, so timer 1 never reaches 1000.
    void OnTimer(UINT_PTR id) override
    {
        firedAt.push_back(clk::NowMs());
        if (id == 1)
            SetTimer(2, 100); // first delay, then a faster repeat
        else
            KillTimer(1);
    }
};

TEST_F(MessagesTest, ATimerSetInAHandlerCountsFromTheTimeItFired)
{
    clk::ManualClock clock;
    ChainedTimers w;
    ASSERT_TRUE(w.Create(WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const std::int64_t start = clk::NowMs();
    // Trace: 500 from timer 1, then timer 2 at 600, 700, 800, 900 and 1000, each counted from the
    // previous firing.
    w.SetTimer(1, 500);
    clock.AdvanceMs(1000);
    std::vector<std::int64_t> since;
    for (const std::int64_t t : w.firedAt)
        since.push_back(t - start);
    EXPECT_EQ(since, (std::vector<std::int64_t> { 500, 600, 700, 800, 900, 1000 }));
    w.KillTimer(2);
}
} // namespace
