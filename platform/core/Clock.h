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
// Pacing a test. A thread that takes part in a test (the link worker, the
// port threads, a descriptor watcher, the emulator's threads, the window
// thread while a test runs it) is a Participant. A participant rests while
//  - it is inside a sleep or a wait of this clock whose condition is false
//    and whose deadline has not come;
//  - it is blocked on a lock (CCriticalSection) that another thread holds;
//  - it is inside a Rest scope whose probe says nothing stirs: a thread
//    blocked in poll() on a descriptor rests only while poll() with no
//    timeout finds nothing ready there (poll flushes a pseudo-terminal's
//    pending input first, so bytes the kernel still carries count), and a
//    socket rests only while it holds no unacknowledged bytes of its own;
//  - the window thread waits in RunUntil with nothing posted to it
//    (Posted(): PostMessage and the window timers count their deliveries).
// AdvanceWhenIdle moves the clock to the earliest deadline only when every
// participant rests and nothing changed while it looked (a generation count
// bumped whenever a participant stops resting, an event is set or a message
// is posted): never because real time passed. So a test's verdict does not
// depend on the machine's speed or load. Threads that do not take part (a
// test's own helper threads, another process) are not waited for; a test
// that talks to another process keeps real time-outs, generous, and only as
// a safety net.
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
// Of those, the ones waiting without a time limit.
int UnlimitedWaiters();

// ---- participants ----

// The calling thread takes part in the manual clock's pacing while this
// lives (nested scopes on one thread count once). In the program it costs a
// counter: nothing waits for participants unless a test advances the clock.
class Participant
{
public:
    Participant();
    ~Participant();
    Participant(const Participant&) = delete;
    Participant& operator=(const Participant&) = delete;
};

// True when the calling thread is a participant.
bool IsParticipant();
// Registered participants and, of those, the ones resting now.
int Participants();
int Resting();

// The calling participant rests while this lives, as long as stirring()
// (called on the advancing thread, without the clock's lock) is false; no
// probe: unconditionally. No effect on a thread that does not take part.
// For blocking calls outside the clock: a lock, a poll().
class Rest
{
public:
    explicit Rest(std::function<bool()> stirring = {});
    ~Rest();
    Rest(const Rest&) = delete;
    Rest& operator=(const Rest&) = delete;

private:
    std::uint64_t m_id = 0;
};

// A participant's rest until pred() holds (evaluated under the clock's lock,
// like WaitUntil's) or realTimeoutMs of real time pass; never ends by the
// clock's time. Returns pred(). The window thread's idle wait.
bool RestUntil(const std::function<bool()>& pred, std::int64_t realTimeoutMs);

// Deliveries posted to the window thread and not yet done. A poster calls
// NotePosted() before posting and NoteDelivered() once the delivery has run
// or was dropped; PostedToken does the latter when its last copy goes.
void NotePosted();
void NoteDelivered();
int Posted();
class PostedToken
{
public:
    PostedToken();
    PostedToken(const PostedToken& other);
    PostedToken& operator=(const PostedToken&) = delete;
    ~PostedToken();

private:
    struct Shared;
    Shared* m_shared;
};

// True when something is ready on fd for events (POLLIN, POLLOUT) now, or
// the descriptor is a TCP socket whose connect is under way or with bytes of
// its own not yet acknowledged by the peer: a probe for a Rest around a
// poll() on fd.
bool FdStirring(int fd, short events);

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

    // Steps a thread's pacing one wait at a time: blocks (in real time, at
    // most realTimeoutMs) until some thread sleeps or waits with a time
    // limit, advances the clock to the earliest such deadline, and blocks
    // until every wait that ended there has returned. False (clock
    // unchanged) when no limited wait began in time. Waits without a limit
    // are not counted.
    // With participants registered, it also waits until every one rests
    // (as AdvanceWhenIdle does, but time sources are no stops).
    bool AdvanceToNextDeadline(std::int64_t realTimeoutMs = 5000);

    // Blocks (in real time, at most realTimeoutMs) until every participant
    // rests and some wait or time source has a deadline, then moves the
    // clock to the earliest one (waits with a time limit and the sources'
    // nextDue) and calls the sources and listeners. True when it moved.
    // Real time only bounds the wait: it never moves the clock.
    bool AdvanceWhenIdle(std::int64_t realTimeoutMs = 5000);

    // As AdvanceWhenIdle, saying why it did not move: Quiet when every
    // participant rests and nothing has a deadline (nothing happens until a
    // thread that does not take part acts), TimedOut when some participant
    // was still busy after realTimeoutMs (a fault, or a safety net to retry).
    enum class Step { Moved, Quiet, TimedOut };
    Step StepWhenIdle(std::int64_t realTimeoutMs = 5000);

    // Called on the advancing thread after each advance. Returns an id for
    // RemoveAdvanceListener.
    int AddAdvanceListener(std::function<void()> listener);
    void RemoveAdvanceListener(int id);
};

} // namespace clk
