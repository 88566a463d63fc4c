#pragma once
// The Qt core application the device notifiers need, and an event loop run
// until a condition holds, for the tests that drive the emulator program.

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <thread>

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "test_platform_device";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// Runs the event loop until done() holds, at most limit.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(15))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        QCoreApplication::processEvents();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
