#include "platform/core/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace clk
{
namespace
{

// Every sleep, timed wait and event of the process meets here: one lock and
// one condition, so that setting an event and advancing the manual clock wake
// the same waiters.
struct Hub {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> manual { false };
    std::atomic<std::int64_t> manualNow { 0 };
    int waiters = 0;
    int nextListenerId = 1;
    std::map<int, std::function<void()>> listeners;
    struct TimeSource {
        std::function<std::int64_t()> nextDue;
        std::function<void()> onTime;
    };
    std::map<int, TimeSource> sources;
};

std::vector<Hub::TimeSource> SourcesOf(Hub& hub)
{
    std::lock_guard lock(hub.mutex);
    std::vector<Hub::TimeSource> out;
    for (const auto& [id, source] : hub.sources)
        out.push_back(source);
    return out;
}

Hub& TheHub()
{
    static Hub hub;
    return hub;
}

std::int64_t SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits with the hub's lock held until pred() or the deadline of clock time.
template <class Pred> bool WaitLocked(Hub& hub, std::unique_lock<std::mutex>& lock, Pred pred, std::int64_t timeoutMs)
{
    if (pred())
        return true;
    if (timeoutMs == 0)
        return false;
    ++hub.waiters;
    hub.changed.notify_all(); // WaitForWaiters watches the count
    const bool infinite = timeoutMs < 0;
    const std::int64_t deadline = infinite ? 0 : Now() + timeoutMs * kTicksPerMs;
    while (!pred()) {
        if (infinite) {
            hub.changed.wait(lock);
            continue;
        }
        const std::int64_t left = deadline - Now();
        if (left <= 0)
            break;
        if (hub.manual.load())
            hub.changed.wait(lock);
        else
            hub.changed.wait_for(lock, std::chrono::nanoseconds(left));
    }
    --hub.waiters;
    return pred();
}

} // namespace

std::int64_t Now()
{
    Hub& hub = TheHub();
    return hub.manual.load() ? hub.manualNow.load() : SteadyNow();
}

bool IsManual()
{
    return TheHub().manual.load();
}

void SleepMs(std::int64_t ms)
{
    if (ms <= 0)
        return;
    Hub& hub = TheHub();
    std::unique_lock lock(hub.mutex);
    WaitLocked(
        hub, lock, [] { return false; }, ms);
}

ManualResetEvent::ManualResetEvent(bool initiallySet)
    : m_set(initiallySet)
{
}

void ManualResetEvent::Set()
{
    Hub& hub = TheHub();
    {
        std::lock_guard lock(hub.mutex);
        m_set = true;
    }
    hub.changed.notify_all();
}

void ManualResetEvent::Reset()
{
    std::lock_guard lock(TheHub().mutex);
    m_set = false;
}

bool ManualResetEvent::IsSet() const
{
    std::lock_guard lock(TheHub().mutex);
    return m_set;
}

bool ManualResetEvent::Wait(std::int64_t timeoutMs)
{
    return WaitForAny({ this }, timeoutMs) == 0;
}

int WaitForAny(std::initializer_list<ManualResetEvent*> events, std::int64_t timeoutMs)
{
    Hub& hub = TheHub();
    std::unique_lock lock(hub.mutex);
    int found = kWaitTimeout;
    auto anySet = [&] {
        int i = 0;
        for (ManualResetEvent* e : events) {
            if (e && e->m_set) {
                found = i;
                return true;
            }
            ++i;
        }
        return false;
    };
    WaitLocked(hub, lock, anySet, timeoutMs);
    return found;
}

bool WaitUntil(const std::function<bool()>& pred, std::int64_t timeoutMs)
{
    Hub& hub = TheHub();
    std::unique_lock lock(hub.mutex);
    return WaitLocked(hub, lock, pred, timeoutMs);
}

void NotifyWaiters()
{
    Hub& hub = TheHub();
    {
        std::lock_guard lock(hub.mutex);
    }
    hub.changed.notify_all();
}

int Waiters()
{
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    return hub.waiters;
}

ManualClock::ManualClock()
{
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    hub.manualNow.store(SteadyNow());
    hub.manual.store(true);
}

ManualClock::~ManualClock()
{
    Hub& hub = TheHub();
    {
        std::lock_guard lock(hub.mutex);
        hub.manual.store(false);
        hub.listeners.clear();
    }
    hub.changed.notify_all();
    for (const auto& source : SourcesOf(hub))
        source.onTime();
}

void ManualClock::AdvanceMs(std::int64_t ms)
{
    AdvanceTicks(ms * kTicksPerMs);
}

void ManualClock::AdvanceTicks(std::int64_t ticks)
{
    Hub& hub = TheHub();
    const std::int64_t target = hub.manualNow.load() + std::max<std::int64_t>(ticks, 0);
    // Stop at each due time of the sources on the way. A source that stays
    // due without moving on (it could not act) ends the stepping.
    std::int64_t lastStop = kNever;
    for (;;) {
        const std::vector<Hub::TimeSource> sources = SourcesOf(hub);
        std::int64_t due = kNever;
        for (const auto& source : sources)
            due = std::min(due, source.nextDue());
        if (due > target || due == lastStop)
            break;
        lastStop = due;
        {
            std::lock_guard lock(hub.mutex);
            if (due > hub.manualNow.load())
                hub.manualNow.store(due);
        }
        hub.changed.notify_all();
        for (const auto& source : sources)
            source.onTime();
    }
    std::vector<std::function<void()>> listeners;
    {
        std::lock_guard lock(hub.mutex);
        if (target > hub.manualNow.load())
            hub.manualNow.store(target);
        for (auto& [id, fn] : hub.listeners)
            listeners.push_back(fn);
    }
    hub.changed.notify_all();
    for (auto& fn : listeners)
        fn();
    for (const auto& source : SourcesOf(hub))
        source.onTime();
}

bool ManualClock::WaitForWaiters(int n, std::int64_t realTimeoutMs)
{
    Hub& hub = TheHub();
    std::unique_lock lock(hub.mutex);
    return hub.changed.wait_for(lock, std::chrono::milliseconds(realTimeoutMs), [&] { return hub.waiters >= n; });
}

int AddTimeSource(std::function<std::int64_t()> nextDue, std::function<void()> onTime)
{
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    const int id = hub.nextListenerId++;
    hub.sources.emplace(id, Hub::TimeSource { std::move(nextDue), std::move(onTime) });
    return id;
}

void RemoveTimeSource(int id)
{
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    hub.sources.erase(id);
}

int ManualClock::AddAdvanceListener(std::function<void()> listener)
{
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    const int id = hub.nextListenerId++;
    hub.listeners.emplace(id, std::move(listener));
    return id;
}

void ManualClock::RemoveAdvanceListener(int id)
{
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    hub.listeners.erase(id);
}

} // namespace clk
