#pragma once
// The one clock of the process: elapsed time for the link worker, the
// transports and the window timers, and every pause or timed wait they make.
//
// By default it is the steady clock. A test installs a ManualClock, which
// never advances by itself: Now() stays put until the test calls Advance(),
// and a sleep or a timed wait blocks (in real time) until its event fires or
// the clock is advanced past its deadline. Tests with a real peer (a socket,
// a pseudo-terminal) still work: the peer's bytes set events as usual.
//
// All functions are thread-safe.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace clk
{

// Ticks per second of Now() (nanoseconds, as the steady clock counts).
inline constexpr std::int64_t kTicksPerSecond = 1'000'000'000;
inline constexpr std::int64_t kTicksPerMs = kTicksPerSecond / 1000;

// Timeout value meaning "wait for ever".
inline constexpr std::int64_t kInfinite = -1;

// Result of WaitForAny when no event was set before the deadline.
inline constexpr int kWaitTimeout = -1;

// Ticks since an arbitrary fixed epoch.
std::int64_t Now();
inline std::int64_t NowMs()
{
    return Now() / kTicksPerMs;
}

// Blocks the calling thread for ms milliseconds of the clock's time.
void SleepMs(std::int64_t ms);

// True while a ManualClock is installed.
bool IsManual();

// A manual-reset event: once set it stays set until Reset().
class ManualResetEvent
{
public:
    explicit ManualResetEvent(bool initiallySet = false);
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    // True when the event is set within timeoutMs of clock time
    // (kInfinite: no limit; 0: only looks).
    bool Wait(std::int64_t timeoutMs);

private:
    friend int WaitForAny(std::initializer_list<ManualResetEvent*>, std::int64_t);
    bool m_set;
};

// Waits until one of the events is set or timeoutMs of clock time has passed.
// Returns the index (in the list) of the first set event, else kWaitTimeout.
// Null entries are ignored.
int WaitForAny(std::initializer_list<ManualResetEvent*> events, std::int64_t timeoutMs);

// Waits until pred() is true or timeoutMs of clock time has passed; returns
// pred(). pred is evaluated under the clock's internal lock, so it must only
// read state; whoever changes that state calls NotifyWaiters() afterwards.
bool WaitUntil(const std::function<bool()>& pred, std::int64_t timeoutMs);

// Wakes every waiter to test its condition again.
void NotifyWaiters();

// Number of threads currently inside a sleep or a timed wait.
int Waiters();

// A time that never comes (nextDue of a time source with nothing due).
inline constexpr std::int64_t kNever = INT64_MAX;

// A party with deadlines of its own (the window timers). While a manual
// clock advances, it stops at each time that some source's nextDue() names,
// in order, up to its target, and calls every source's onTime() there; then
// it sets the target and calls onTime() once more. So a periodic timer fires
// once per period passed, and what a handler schedules meanwhile counts from
// the time it fired at. Both functions run on the advancing thread; a source
// that cannot act there answers kNever and arranges its own delivery in
// onTime(). Sources outlive clocks; the steady clock calls onTime() only once,
// when a manual clock goes and it takes over.
int AddTimeSource(std::function<std::int64_t()> nextDue, std::function<void()> onTime);
void RemoveTimeSource(int id);

// A clock that moves only when told. Installed for its lifetime; at most one
// at a time. Destroying it restores the steady clock and wakes every waiter.
class ManualClock
{
public:
    ManualClock();
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void AdvanceMs(std::int64_t ms);
    void AdvanceTicks(std::int64_t ticks);

    // Blocks (in real time, at most realTimeoutMs) until at least n threads
    // wait on the clock; true when they do.
    bool WaitForWaiters(int n, std::int64_t realTimeoutMs = 5000);

    // Called on the advancing thread after each advance. Returns an id for
    // RemoveAdvanceListener.
    int AddAdvanceListener(std::function<void()> listener);
    void RemoveAdvanceListener(int id);
};

} // namespace clk
