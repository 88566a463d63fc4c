/*
 * Provides the Qt application that the button tests need and removes it when the run ends.
 * EnsureQtApp builds a QApplication on the offscreen platform only if none exists, and records it
 * in g_app. A gtest global environment's TearDown deletes only that recorded instance, so an
 * application made elsewhere is left alone.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include "ButtonTestSupport.h"

namespace
{
QApplication* g_app = nullptr; // made by EnsureQtApp, null when another test made the application

class ButtonAppEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (g_app == nullptr)
            return;
        // Flushes pending deleteLater deletions while the application still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete g_app;
        g_app = nullptr;
    }
};

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new ButtonAppEnvironment);
} // namespace

void EnsureQtApp()
{
    if (QApplication::instance() != nullptr)
        return;
    // Static because QApplication keeps references to argc and argv for its whole lifetime.
    static int argc = 1;
    static char name[] = "test_controls";
    static char* argv[] = { name, nullptr };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_app = new QApplication(argc, argv);
}
