// The Qt application of the application tests: created once, offscreen.
#include <QApplication>
#include <gtest/gtest.h>

namespace
{
class QtEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // argc and argv are static because QApplication keeps references to them for its whole
        // life, so they must outlive SetUp.
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = { name, nullptr };
        // Set before the QApplication is built, which is when Qt picks its platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        // Deferred deletions still queued run here, while the application they need still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
} // namespace
