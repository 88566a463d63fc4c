// The main window as it shows, per language, against its committed reference.
// The pictures are written to SABRELI_SCREENSHOT_DIR for a person to look at;
// SABRELI_UPDATE_REFERENCES=1 writes them as the new references instead.

#include <QDir>
#include <QImage>
#include <cstdlib>

#include "AppFixture.h"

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

// Pixels whose channels differ by more than tolerance.
int DifferentPixels(const QImage& a, const QImage& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++count;
        }
    return count;
}

using ScreenshotTest = AppFixture;

TEST_F(ScreenshotTest, TheMainWindowMatchesItsReferencePerLanguage)
{
    QDir().mkpath(QStringLiteral(SABRELI_SCREENSHOT_DIR));
    const bool update = qgetenv("SABRELI_UPDATE_REFERENCES") == "1";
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
        if (update) {
            EXPECT_TRUE(shot.save(QStringLiteral(SABRELI_REFERENCE_DIR) + file));
            continue;
        }
        const QImage reference
            = QImage(QStringLiteral(SABRELI_REFERENCE_DIR) + file).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(reference.size(), shot.size()) << "no reference: run with SABRELI_UPDATE_REFERENCES=1";
        // Text may render a shade apart between machines; anything more is a change of the picture.
        EXPECT_LT(DifferentPixels(shot, reference, 48), 200);
    }
}

} // namespace
