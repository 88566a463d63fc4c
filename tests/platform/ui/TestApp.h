#pragma once
// The Qt application of the window tests (created once, offscreen) and a
// helper that runs the event loop until a condition holds.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

// Processes events until done() or the time-out; returns done().
inline bool RunUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Processes events for this long.
inline void RunFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
