#pragma once
// The event loop of a window thread that takes part in the manual clock's
// pacing (clk::Participant): it delivers what is there, then rests until
// something is posted to it or the clock moves, so the clock moves only while
// this thread has nothing to do and done() is looked at after each move. The
// short real slice only lets Qt's own events in; deadlineMs of real time is a
// safety net.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdint>
#include <functional>

#include "platform/core/Clock.h"

namespace harness
{

inline bool RunAsParticipantUntil(const std::function<bool()>& done, int deadlineMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < deadlineMs) {
        QCoreApplication::sendPostedEvents();
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        for (int round = 0; dispatcher != nullptr && round < 100 && dispatcher->processEvents(QEventLoop::AllEvents);
             ++round) { }
        if (done())
            break;
        const bool manual = clk::IsManual();
        const std::int64_t now = clk::Now();
        clk::RestUntil([manual, now] { return clk::Posted() > 0 || (manual && clk::Now() != now); }, 5);
    }
    return done();
}

} // namespace harness
