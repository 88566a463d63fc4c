// The main window as it shows, per language, against its committed reference.
// The pictures are written to SABRELI_SCREENSHOT_DIR for a person to look at;
// SABRELI_UPDATE_REFERENCES=1 writes them as the new references instead.

#include <QDir>
#include <QImage>

#include "AppFixture.h"
#include "tests/support/ReferencePicture.h"

namespace
{

// What the main window shows: its rendering inside the region's cut.
QImage VisibleMainWindow(CMainFrame* frame)
{
    const QImage whole = frame->RenderWithChildren();
    const int edge = CMainFrame::kEdge;
    return whole.copy(edge, edge, whole.width() - 2 * edge, whole.height() - 2 * edge)
        .convertToFormat(QImage::Format_RGB32);
}

using ScreenshotTest = AppFixture;

TEST_F(ScreenshotTest, TheMainWindowMatchesItsReferencePerLanguage)
{
    QDir().mkpath(QStringLiteral(SABRELI_SCREENSHOT_DIR));
    for (const auto& [locale, name] :
        { std::pair { "en_US.UTF-8", "main-en" }, std::pair { "zh_CN.UTF-8", "main-zh" } }) {
        SCOPED_TRACE(name);
        Keep("LC_ALL", locale);
        Trace trace;
        RecordingApp app(trace);
        ASSERT_TRUE(app.InitInstance());
        const QImage shot = VisibleMainWindow(app.GetMainFrame());
        ASSERT_EQ(shot.size(), QSize(1280, 686));
        const QString file = QStringLiteral("/%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(shot.save(QStringLiteral(SABRELI_SCREENSHOT_DIR) + file));
        EXPECT_TRUE(reference::Matches(shot, QStringLiteral(SABRELI_REFERENCE_DIR) + file));
    }
}

} // namespace
