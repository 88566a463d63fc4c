#pragma once
// The windows' timers (CWnd::SetTimer, and the hover notice of
// TrackMouseEvent), kept by handle and id and timed by the process clock
// (platform/core/Clock.h).
//
// With the steady clock they fire in real time through Qt's event loop. With
// a ManualClock installed they fire only when the clock is advanced past
// their due time: during the advance when it runs on the user-interface
// thread (a test calling AdvanceMs fires them, one WM_TIMER per period
// passed, in time order), otherwise posted to that thread. A timer fires
// again one period after it fired; setting it anew restarts its period.
// WM_TIMER is dispatched on the user-interface thread only.
//
// User-interface thread only.

#include <cstddef>

#include "platform/ui/Messages.h"

namespace window_timers
{

// Starts or restarts timer id of the window; period in milliseconds (at least 1).
void Start(HWND hwnd, UINT_PTR id, UINT periodMs);
// False when the window has no such timer.
bool Stop(HWND hwnd, UINT_PTR id);
void StopAll(HWND hwnd);
bool IsRunning(HWND hwnd, UINT_PTR id);
// Timers of every window (a test harness checks that none is left behind).
std::size_t Count();

} // namespace window_timers
