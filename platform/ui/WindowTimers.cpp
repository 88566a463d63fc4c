#include "platform/ui/WindowTimers.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/ui/Wnd.h"

namespace window_timers
{
namespace
{

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    std::int64_t period; // ticks
    std::int64_t due; // clock ticks
    std::uint64_t order; // ties fire in the order set
};

// Fires due timers: woken by a Qt timer with the steady clock, by the clock's
// advance with a manual one.
class Queue
{
public:
    static Queue& Instance()
    {
        static Queue* queue = new Queue; // lives for the process (the clock keeps its functions)
        return *queue;
    }

    void Start(HWND hwnd, UINT_PTR id, UINT periodMs)
    {
        Remove(hwnd, id);
        const std::int64_t period = std::max<std::int64_t>(1, periodMs) * clk::kTicksPerMs;
        m_timers.push_back({ hwnd, id, period, clk::Now() + period, m_nextOrder++ });
        Rearm();
    }

    bool Remove(HWND hwnd, UINT_PTR id)
    {
        const auto it = std::find_if(
            m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
        if (it == m_timers.end())
            return false;
        m_timers.erase(it);
        Rearm();
        return true;
    }

    void RemoveAll(HWND hwnd)
    {
        std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
        Rearm();
    }

    bool Has(HWND hwnd, UINT_PTR id) const
    {
        return std::any_of(
            m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    }

    std::size_t Size() const { return m_timers.size(); }

private:
    Queue()
    {
        m_wake.setSingleShot(true);
        m_wake.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_wake, &QTimer::timeout, [this] { FireDue(); });
        clk::AddTimeSource([this] { return NextDueFromHere(); }, [this] { OnClockTime(); });
    }

    std::int64_t NextDue() const
    {
        std::int64_t due = clk::kNever;
        for (const Timer& t : m_timers)
            due = std::min(due, t.due);
        return due;
    }

    // Asked by the manual clock on the advancing thread.
    // Off that thread, the due time published when the timers last changed.
    std::int64_t NextDueFromHere() const { return IsUiThread() ? NextDue() : m_publishedDue.load(); }

    void OnClockTime()
    {
        if (IsUiThread())
            FireDue();
        else if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [this, pending = clk::PostedToken()] { FireDue(); }, Qt::QueuedConnection);
    }

    // Each timer due now fires once, earliest first.
    void FireDue()
    {
        const std::int64_t now = clk::Now();
        std::vector<Timer> due;
        for (const Timer& t : m_timers)
            if (t.due <= now)
                due.push_back(t);
        std::sort(due.begin(), due.end(),
            [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
        for (const Timer& fired : due) {
            // Still the same timer? A handler may have killed or restarted it.
            auto it = std::find_if(m_timers.begin(), m_timers.end(),
                [&](const Timer& t) { return t.hwnd == fired.hwnd && t.id == fired.id && t.order == fired.order; });
            if (it == m_timers.end())
                continue;
            it->due = now + it->period;
            if (CWnd* wnd = CWnd::FromHandle(fired.hwnd))
                wnd->HostTimerFired(fired.id);
        }
        Rearm();
    }

    // With the steady clock, a Qt timer wakes the queue at the next due time.
    void Rearm()
    {
        const std::int64_t due = NextDue();
        m_publishedDue.store(due);
        if (due == clk::kNever || clk::IsManual() || QCoreApplication::instance() == nullptr) {
            m_wake.stop();
            return;
        }
        const std::int64_t left = std::max<std::int64_t>(0, due - clk::Now());
        m_wake.start(
            static_cast<int>(std::min<std::int64_t>((left + clk::kTicksPerMs - 1) / clk::kTicksPerMs, 1 << 30)));
    }

    std::vector<Timer> m_timers;
    std::uint64_t m_nextOrder = 0;
    QTimer m_wake;
    std::atomic<std::int64_t> m_publishedDue { clk::kNever };
};

} // namespace

void Start(HWND hwnd, UINT_PTR id, UINT periodMs)
{
    Queue::Instance().Start(hwnd, id, periodMs);
}

bool Stop(HWND hwnd, UINT_PTR id)
{
    return Queue::Instance().Remove(hwnd, id);
}

void StopAll(HWND hwnd)
{
    Queue::Instance().RemoveAll(hwnd);
}

bool IsRunning(HWND hwnd, UINT_PTR id)
{
    return Queue::Instance().Has(hwnd, id);
}

std::size_t Count()
{
    return Queue::Instance().Size();
}

} // namespace window_timers
