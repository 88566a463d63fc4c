/*
 * Implements the process clock around one shared Hub: every sleep, event wait and predicate wait
 * goes through WaitLocked, which records the waiter, its deadline and, for participants, a rest
 * record. Now() reads the steady clock, or manualNow while a ManualClock is installed; ManualClock
 * moves manualNow forward, stopping at time sources' due times and then calling advance listeners
 * and sources. The idle steppers (TryStep and its callers) move the clock only when AllRestLocked
 * says every participant rests. They also require the generation count to be unchanged between two
 * looks under the lock. Sources and listeners are copied out under the lock and called without it.
 */
#include "platform/core/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <linux/sockios.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <vector>

namespace clk
{
namespace
{

// Every sleep, timed wait and event of the process meets here: one lock and
// one condition, so that setting an event and advancing the manual clock wake
// the same waiters.
struct Hub {
    // Guards every map and plain count here; manual and manualNow are atomics so Now() can read
    // them without taking it.
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> manual { false };
    // Ticks of the manual clock, stored only under the lock and only moved forward by the
    // advancers.
    std::atomic<std::int64_t> manualNow { 0 };
    // Threads inside WaitLocked with a nonzero timeout; UnlimitedWaiters subtracts the entries of
    // deadlines from it.
    int waiters = 0;
    // Shared by sources and listeners, so an id is unique across both maps.
    int nextListenerId = 1;
    // Deadlines of the limited waits in progress, by wait number.
    std::map<std::uint64_t, std::int64_t> deadlines;
    std::uint64_t nextWaitId = 1;
    std::map<int, std::function<void()>> listeners;
    struct TimeSource {
        std::function<std::int64_t()> nextDue;
        std::function<void()> onTime;
    };
    std::map<int, TimeSource> sources;

    // Pacing: the participants, and the rests of those that rest now.
    std::atomic<int> participants { 0 };
    // Counts threads, not rests: t_restDepth makes nested rests of one thread count once.
    std::atomic<int> resting { 0 }; // changed under the lock
    // Bumped on each change that may end idleness; TryStep compares it before and after reading
    // the sources to tell whether anything moved meanwhile.
    std::atomic<std::uint64_t> generation { 0 };
    std::atomic<int> posted { 0 };
    struct RestRecord {
        // Type-erased predicate on the waiting thread's stack; valid because LeaveRestLocked
        // erases the record before the wait returns.
        bool (*eval)(void*) = nullptr; // a clock wait's condition
        void* context = nullptr;
        std::int64_t deadline = kNever; // a clock wait's deadline
        std::function<bool()> stirring; // a Rest scope's probe
    };
    std::map<std::uint64_t, RestRecord> rests;
    std::uint64_t nextRestId = 1;
};

// Nested participant scopes and rests of the calling thread.
thread_local int t_participant = 0;
thread_local int t_restDepth = 0;

// Copies the sources so callers can run nextDue and onTime without the lock, which those functions
// may take themselves.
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

template <class Pred> bool EvalPred(void* pred)
{
    return (*static_cast<Pred*>(pred))();
}

// With the hub's lock held: the calling participant starts to rest. Returns
// the rest's id (0: the thread does not take part).
std::uint64_t EnterRestLocked(Hub& hub, Hub::RestRecord record)
{
    // A non-participant's wait leaves no record and touches no count; id 0 tells LeaveRestLocked
    // to do nothing.
    if (t_participant == 0)
        return 0;
    const std::uint64_t id = hub.nextRestId++;
    hub.rests.emplace(id, std::move(record));
    if (t_restDepth++ == 0)
        ++hub.resting;
    // Wakes a StepOnceIdle that may now find every participant resting.
    hub.changed.notify_all(); // an advancer watches the rests
    return id;
}

void LeaveRestLocked(Hub& hub, std::uint64_t id)
{
    if (id == 0)
        return;
    hub.rests.erase(id);
    if (--t_restDepth == 0)
        --hub.resting;
    // A participant stopping its rest makes any TryStep that looked meanwhile fail its generation
    // check and report NotIdle.
    ++hub.generation;
}

// With the hub's lock held: true when every participant rests, no waiting
// condition holds, no wait's deadline has come and no probe stirs.
bool AllRestLocked(Hub& hub)
{
    // Fewer resting threads than participants means someone is busy.
    if (hub.resting < hub.participants.load())
        return false;
    const std::int64_t now = hub.manualNow.load();
    for (auto& [id, rest] : hub.rests) {
        if (rest.eval != nullptr && rest.eval(rest.context))
            return false;
        // A wait whose deadline has come is about to wake, so it is not resting: deadline 100 with
        // manualNow 100 returns false.
        if (rest.deadline <= now)
            return false;
        if (rest.stirring && rest.stirring())
            return false;
    }
    return true;
}

// Waits with the hub's lock held until pred() or the deadline of clock time.
template <class Pred> bool WaitLocked(Hub& hub, std::unique_lock<std::mutex>& lock, Pred pred, std::int64_t timeoutMs)
{
    // A condition already true or a zero timeout returns without counting as a waiter, so zero
    // only looks.
    if (pred())
        return true;
    if (timeoutMs == 0)
        return false;
    ++hub.waiters;
    hub.changed.notify_all(); // WaitForWaiters watches the count
    const bool infinite = timeoutMs < 0;
    // Deadline in ticks of the current clock: Now() 5'000'000'000 with timeoutMs 20 gives
    // 5'020'000'000.
    const std::int64_t deadline = infinite ? 0 : Now() + timeoutMs * kTicksPerMs;
    const std::uint64_t waitId = hub.nextWaitId++;
    if (!infinite)
        hub.deadlines.emplace(waitId, deadline);
    // An unlimited wait gets kNever so AllRestLocked never treats it as due.
    const std::uint64_t restId = EnterRestLocked(hub, { &EvalPred<Pred>, &pred, infinite ? kNever : deadline, {} });
    while (!pred()) {
        if (infinite) {
            hub.changed.wait(lock);
            continue;
        }
        const std::int64_t left = deadline - Now();
        if (left <= 0)
            break;
        // Under a manual clock only a notify (an advance, an event) may end the wait; a real-time
        // timeout would let machine speed decide.
        if (hub.manual.load())
            hub.changed.wait(lock);
        else
            hub.changed.wait_for(lock, std::chrono::nanoseconds(left));
    }
    --hub.waiters;
    LeaveRestLocked(hub, restId);
    if (!infinite) {
        hub.deadlines.erase(waitId);
        // Lets AdvanceToNextDeadline see that the waits ending at its target have returned.
        hub.changed.notify_all(); // AdvanceToNextDeadline watches the deadlines
    }
    // Result is the condition itself, so a wait that times out just as the condition turns true
    // still reports true.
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
    // The condition is never true, so only the deadline ends the sleep.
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
        // A set event may end a participant's rest; the bump makes a concurrent TryStep give up.
        ++hub.generation;
    }
    hub.changed.notify_all();
}

void ManualResetEvent::Reset()
{
    std::lock_guard lock(TheHub().mutex);
    // No notify: nothing waits for an event to become unset.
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
            // The first set event in list order wins and its index is kept in found; with none
            // set, found stays kWaitTimeout.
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
        ++hub.generation;
    }
    hub.changed.notify_all();
}

Participant::Participant()
{
    // Only the outermost scope of a thread registers, so nested scopes count once.
    if (t_participant++ > 0)
        return;
    Hub& hub = TheHub();
    {
        std::lock_guard lock(hub.mutex);
        ++hub.participants;
        ++hub.generation;
    }
    hub.changed.notify_all();
}

Participant::~Participant()
{
    if (--t_participant > 0)
        return;
    Hub& hub = TheHub();
    {
        std::lock_guard lock(hub.mutex);
        --hub.participants;
        ++hub.generation;
    }
    hub.changed.notify_all();
}

bool IsParticipant()
{
    return t_participant > 0;
}

int Participants()
{
    return TheHub().participants.load();
}

int Resting()
{
    return TheHub().resting.load();
}

Rest::Rest(std::function<bool()> stirring)
{
    if (t_participant == 0)
        return;
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    m_id = EnterRestLocked(hub, { nullptr, nullptr, kNever, std::move(stirring) });
}

Rest::~Rest()
{
    if (m_id == 0)
        return;
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    LeaveRestLocked(hub, m_id);
}

bool RestUntil(const std::function<bool()>& pred, std::int64_t realTimeoutMs)
{
    Hub& hub = TheHub();
    std::unique_lock lock(hub.mutex);
    if (pred())
        return true;
    // One lambda serves both the rest record and the condition variable's predicate.
    auto eval = [&pred] { return pred(); };
    const std::uint64_t restId = EnterRestLocked(hub, { &EvalPred<decltype(eval)>, &eval, kNever, {} });
    // Waits by real time only; advancing the manual clock wakes it, but only pred ends it early. A
    // negative timeout is clamped to 0.
    hub.changed.wait_for(lock, std::chrono::milliseconds(std::max<std::int64_t>(realTimeoutMs, 0)), eval);
    LeaveRestLocked(hub, restId);
    return pred();
}

void NotePosted()
{
    Hub& hub = TheHub();
    ++hub.posted;
    ++hub.generation;
    // Without participants nobody paces, so no waiter needs waking.
    if (hub.participants.load() == 0)
        return;
    {
        std::lock_guard lock(hub.mutex); // a rest that looks at Posted() sees it or wakes
    }
    hub.changed.notify_all();
}

void NoteDelivered()
{
    Hub& hub = TheHub();
    // No notify: a delivery finishing does not end anyone's rest.
    --hub.posted;
    ++hub.generation;
}

int Posted()
{
    return TheHub().posted.load();
}

struct PostedToken::Shared {
    // The first token holds the one reference; copies share this block and the last to go reports
    // the delivery.
    std::atomic<int> refs { 1 };
};

PostedToken::PostedToken()
    : m_shared(new Shared)
{
    NotePosted();
}

PostedToken::PostedToken(const PostedToken& other)
    : m_shared(other.m_shared)
{
    ++m_shared->refs;
}

PostedToken::~PostedToken()
{
    if (--m_shared->refs == 0) {
        delete m_shared;
        NoteDelivered();
    }
}

bool FdStirring(int fd, short events)
{
    pollfd p { fd, events, 0 };
    // A zero-timeout poll only looks; any nonzero result, including an error, counts as stirring.
    if (::poll(&p, 1, 0) != 0)
        return true; // ready, hung up, closed or failed: the owner will look
    int domain = 0;
    socklen_t size = sizeof domain;
    // Non-IP sockets and non-sockets stir only through poll readiness.
    if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 || (domain != AF_INET && domain != AF_INET6))
        return false;
    // A connect under way counts: its handshake is in flight.
    tcp_info info {};
    socklen_t infoSize = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &infoSize) == 0
        && (info.tcpi_state == TCP_SYN_SENT || info.tcpi_state == TCP_SYN_RECV))
        return true;
    int unacknowledged = 0;
    // SIOCOUTQ gives bytes still in the send queue, unacknowledged by the peer.
    return ::ioctl(fd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0;
}

int Waiters()
{
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    return hub.waiters;
}

int UnlimitedWaiters()
{
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    return hub.waiters - static_cast<int>(hub.deadlines.size());
}

ManualClock::ManualClock()
{
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    // Starting from the steady time keeps Now() from jumping when the clock switches.
    hub.manualNow.store(SteadyNow());
    hub.manual.store(true);
}

ManualClock::~ManualClock()
{
    Hub& hub = TheHub();
    {
        std::lock_guard lock(hub.mutex);
        hub.manual.store(false);
        // Listeners belong to this clock and go with it; sources stay registered.
        hub.listeners.clear();
    }
    hub.changed.notify_all();
    // The sources' single call when the steady clock takes over.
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
    // Negative ticks are clamped, so the clock never goes back.
    const std::int64_t target = hub.manualNow.load() + std::max<std::int64_t>(ticks, 0);
    // Stop at each due time of the sources on the way. A source that stays
    // due without moving on (it could not act) ends the stepping.
    std::int64_t lastStop = kNever;
    for (;;) {
        const std::vector<Hub::TimeSource> sources = SourcesOf(hub);
        std::int64_t due = kNever;
        for (const auto& source : sources)
            due = std::min(due, source.nextDue());
        // Stops past the target, or when a source names the same time again after being told: a
        // source answering 100 after onTime at 100 ends the stepping.
        if (due > target || due == lastStop)
            break;
        lastStop = due;
        {
            std::lock_guard lock(hub.mutex);
            if (due > hub.manualNow.load())
                hub.manualNow.store(due);
            ++hub.generation;
        }
        hub.changed.notify_all();
        for (const auto& source : sources)
            source.onTime();
    }
    // After the stops, the clock lands on the target and listeners run once there.
    std::vector<std::function<void()>> listeners;
    {
        std::lock_guard lock(hub.mutex);
        if (target > hub.manualNow.load())
            hub.manualNow.store(target);
        ++hub.generation;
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
    // The condition is checked by the standard predicate wait, so spurious wake-ups do no harm;
    // false after the real-time limit.
    return hub.changed.wait_for(lock, std::chrono::milliseconds(realTimeoutMs), [&] { return hub.waiters >= n; });
}

namespace
{

enum class Try { Moved, NotIdle, NothingDue };

// Moves the clock to the earliest deadline when every participant rests and
// nothing changes meanwhile. The time moved to goes to next.
Try TryStep(Hub& hub, bool withSources, std::int64_t& next)
{
    std::uint64_t generation = 0;
    std::int64_t now = 0;
    // With nothing due, next stays kNever and the caller gets NothingDue.
    next = kNever;
    {
        std::lock_guard lock(hub.mutex);
        if (!AllRestLocked(hub))
            return Try::NotIdle;
        for (const auto& [id, deadline] : hub.deadlines)
            next = std::min(next, deadline);
        generation = hub.generation.load();
        now = hub.manualNow.load();
    }
    // A source due now was told when the clock came here; its delivery is
    // the business of its own thread.
    const std::vector<Hub::TimeSource> sources = SourcesOf(hub);
    if (withSources)
        for (const auto& source : sources)
            if (const std::int64_t due = source.nextDue(); due > now)
                next = std::min(next, due);
    if (next == kNever)
        return Try::NothingDue;
    std::vector<std::function<void()>> listeners;
    {
        std::lock_guard lock(hub.mutex);
        // Something changed since the first look; stepping now could skip a wake-up that is under
        // way.
        if (hub.generation.load() != generation)
            return Try::NotIdle;
        if (next > hub.manualNow.load())
            hub.manualNow.store(next);
        ++hub.generation;
        for (auto& [id, fn] : hub.listeners)
            listeners.push_back(fn);
    }
    hub.changed.notify_all();
    for (auto& fn : listeners)
        fn();
    for (const auto& source : sources)
        source.onTime();
    return Try::Moved;
}

// Steps once, waiting (in real time, at most realTimeoutMs) until it can.
// With quiet, returns at once when everybody rests and nothing is due.
bool StepOnceIdle(Hub& hub, bool withSources, std::int64_t realTimeoutMs, std::int64_t& next, bool* quiet = nullptr)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realTimeoutMs);
    for (;;) {
        const Try step = TryStep(hub, withSources, next);
        if (step == Try::Moved)
            return true;
        if (quiet != nullptr && step == Try::NothingDue) {
            *quiet = true;
            return false;
        }
        std::unique_lock lock(hub.mutex);
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return false;
        // A change of state wakes this; a probe's kernel state does not, so
        // look again soon.
        hub.changed.wait_for(
            lock, std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(1)));
    }
}

} // namespace

bool ManualClock::AdvanceWhenIdle(std::int64_t realTimeoutMs)
{
    std::int64_t next = 0;
    return StepOnceIdle(TheHub(), true, realTimeoutMs, next);
}

ManualClock::Step ManualClock::StepWhenIdle(std::int64_t realTimeoutMs)
{
    std::int64_t next = 0;
    bool quiet = false;
    if (StepOnceIdle(TheHub(), true, realTimeoutMs, next, &quiet))
        return Step::Moved;
    return quiet ? Step::Quiet : Step::TimedOut;
}

bool ManualClock::AdvanceToNextDeadline(std::int64_t realTimeoutMs)
{
    Hub& hub = TheHub();
    const auto limit = std::chrono::milliseconds(realTimeoutMs);
    std::int64_t next = 0;
    // With participants, the idle stepper picks the earliest limited wait, ignoring sources, and
    // fails if everyone rests with nothing due.
    if (hub.participants.load() > 0) {
        bool quiet = false; // everybody rests, nothing is due: nothing will be
        if (!StepOnceIdle(hub, false, realTimeoutMs, next, &quiet))
            return false;
    } else {
        {
            std::unique_lock lock(hub.mutex);
            // Without participants, waits only until some limited wait exists, then advances to
            // its deadline.
            if (!hub.changed.wait_for(lock, limit, [&] { return !hub.deadlines.empty(); }))
                return false;
            next = hub.deadlines.begin()->second;
            for (const auto& [id, deadline] : hub.deadlines)
                next = std::min(next, deadline);
        }
        AdvanceTicks(next - hub.manualNow.load());
    }
    std::unique_lock lock(hub.mutex);
    // Blocks until every wait whose deadline is at or before next has left, so a caller sees their
    // effects; a real-time expiry here still returns true.
    hub.changed.wait_for(lock, limit, [&] {
        for (const auto& [id, deadline] : hub.deadlines)
            if (deadline <= next)
                return false;
        return true;
    });
    return true;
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
