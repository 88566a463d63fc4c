// skingen <output folder>: draws every entry of the skin table into
// <folder>/<bmp|png|cur>/<id>.png and lists them in <folder>/skins.qrc.
// Exit code 0 on success, 1 when a file cannot be written or the table
// holds an id twice.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>
#include <set>
#include <utility>

#include "SkinPainter.h"
#include "res/SkinTable.h"

namespace
{
// Any kind other than Png and Cursor, bitmaps included, goes to bmp. Every file is still written
// as PNG.
const char* Folder(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Png:
        return "png";
    case ResourceKind::Cursor:
        return "cur";
    default:
        return "bmp";
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: skingen <output folder>\n");
        return 1;
    }
    // Set before QGuiApplication is built, so the tool paints without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates the output folder itself when it is missing.
    for (const char* f : { "bmp", "png", "cur" })
        out.mkpath(QString::fromLatin1(f));

    QString qrc;
    QTextStream list(&qrc);
    list << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/skins\">\n";
    // Duplicates are keyed on kind and id together, so the same id may appear once per kind.
    std::set<std::pair<int, UINT>> seen;
    for (const res::SkinEntry& e : res::SkinTable()) {
        // A duplicate stops the run at once: images saved before it stay on disk, and no resource
        // list is written.
        if (!seen.emplace(static_cast<int>(e.kind), e.id).second) {
            std::fprintf(stderr, "skingen: id %u appears twice\n", e.id);
            return 1;
        }
        QImage image = PaintSkin(e);
        // The text chunks carry the language, the label and, for cursors, the hot spot as "x,y",
        // for example "10,2".
        image.setText(QStringLiteral("lang"), QString::fromLatin1(res::LangTag(e.lang)));
        image.setText(QStringLiteral("label"), QString::fromUtf8(e.label));
        if (e.kind == ResourceKind::Cursor) {
            const QPoint hot = CursorHotSpot(e);
            image.setText(QStringLiteral("hotspot"), QStringLiteral("%1,%2").arg(hot.x()).arg(hot.y()));
        }
        const QString name = QStringLiteral("%1/%2.png").arg(QLatin1String(Folder(e.kind))).arg(e.id);
        if (!image.save(out.filePath(name), "PNG")) {
            std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(out.filePath(name)));
            return 1;
        }
        list << "  <file>" << name << "</file>\n";
    }
    list << "</qresource>\n</RCC>\n";
    // Flushed so the stream's buffered text reaches qrc before it is encoded.
    list.flush();
    QSaveFile file(out.filePath(QStringLiteral("skins.qrc")));
    // QSaveFile replaces an earlier skins.qrc only when commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(qrc.toUtf8()) < 0 || !file.commit()) {
        std::fprintf(stderr, "skingen: cannot write the resource list\n");
        return 1;
    }
    return 0;
}
