/*
 * Loads skin images and cursors from Qt resources, at paths built from a kind folder and a numeric
 * id. Each decoded result is cached in a heap map that is never freed. Failed loads are not
 * cached, so they are retried on every call. Each retry is reported again unless the id was
 * declared absent with DeclareAbsentResource.
 */
#include "platform/gdi/Resources.h"

#include <QCursor>
#include <QFile>
#include <QPixmap>
#include <map>
#include <memory>
#include <set>

#include "platform/gdi/Diagnostics.h"

namespace
{
const char* KindFolder(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Bitmap:
        return "bmp";
    case ResourceKind::Png:
        return "png";
    case ResourceKind::Cursor:
        return "cur";
    }
    // Reached only for a value outside the enumeration.
    return "bmp";
}

const char* KindName(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Bitmap:
        return "bitmap";
    case ResourceKind::Png:
        return "PNG image";
    case ResourceKind::Cursor:
        return "cursor";
    }
    return "resource";
}

std::set<std::pair<int, UINT>>& AbsentIds()
{
    // Keys pair the kind, as an int, with the id, so an id can be declared absent for one kind
    // only.
    static auto* ids = new std::set<std::pair<int, UINT>>;
    return *ids;
}

// Decoded once; later loads share the pixels (a copy detaches when drawn on).
QImage Load(ResourceKind kind, UINT id)
{
    static auto* cache = new std::map<std::pair<int, UINT>, QImage>;
    const auto key = std::make_pair(static_cast<int>(kind), id);
    if (auto it = cache->find(key); it != cache->end())
        return it->second;
    QImage image(ResourcePath(kind, id));
    // A declared-absent id fails silently; any other missing id is reported.
    if (image.isNull() && IsDeclaredAbsent(kind, id))
        return {};
    if (image.isNull()) {
        ReportError(std::string("missing ") + KindName(kind) + " resource " + std::to_string(id));
        return {};
    }
    // Only successful loads are cached, after conversion, so every caller gets the same pixel
    // format.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cache->emplace(key, image);
    return image;
}
} // namespace

QString ResourcePath(ResourceKind kind, UINT id)
{
    // Every kind uses a .png file: bitmap 101 is ":/skins/bmp/101.png".
    return QStringLiteral(":/skins/%1/%2.png").arg(QLatin1String(KindFolder(kind))).arg(id);
}

void DeclareAbsentResource(ResourceKind kind, UINT id)
{
    AbsentIds().emplace(static_cast<int>(kind), id);
}

bool IsDeclaredAbsent(ResourceKind kind, UINT id)
{
    return AbsentIds().count({ static_cast<int>(kind), id }) != 0;
}

bool ResourceExists(ResourceKind kind, UINT id)
{
    return QFile::exists(ResourcePath(kind, id));
}

QImage LoadBitmapResource(UINT id)
{
    return Load(ResourceKind::Bitmap, id);
}

QImage LoadPngResource(UINT id)
{
    return Load(ResourceKind::Png, id);
}

HCURSOR LoadCursorResource(UINT id)
{
    // Kept for the whole process (never destroyed after the application).
    static auto* cache = new std::map<UINT, std::unique_ptr<QCursor>>;
    if (auto it = cache->find(id); it != cache->end())
        return it->second.get();
    QImage image(ResourcePath(ResourceKind::Cursor, id));
    if (image.isNull()) {
        ReportError("missing cursor resource " + std::to_string(id));
        return nullptr;
    }
    // Without a "hotspot" text entry of the form x,y, the hotspot stays -1, which QCursor takes as
    // the image centre; a non-numeric part reads as 0.
    int hx = -1, hy = -1;
    const QStringList hot = image.text(QStringLiteral("hotspot")).split(u',');
    if (hot.size() == 2) {
        hx = hot[0].toInt();
        hy = hot[1].toInt();
    }
    auto cursor = std::make_unique<QCursor>(QPixmap::fromImage(image), hx, hy);
    // The cursor is owned by the cache and lives for the whole process; callers hold only its
    // pointer.
    return cache->emplace(id, std::move(cursor)).first->second.get();
}

HCURSOR LoadStandardCursor(UINT id)
{
    static auto* cache = new std::map<UINT, std::unique_ptr<QCursor>>;
    if (auto it = cache->find(id); it != cache->end())
        return it->second.get();
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (id) {
    case IDC_IBEAM:
        shape = Qt::IBeamCursor;
        break;
    case IDC_WAIT:
        shape = Qt::WaitCursor;
        break;
    case IDC_CROSS:
        shape = Qt::CrossCursor;
        break;
    case IDC_SIZEALL:
        shape = Qt::SizeAllCursor;
        break;
    case IDC_SIZENWSE:
        shape = Qt::SizeFDiagCursor;
        break;
    case IDC_SIZENESW:
        shape = Qt::SizeBDiagCursor;
        break;
    case IDC_SIZEWE:
        shape = Qt::SizeHorCursor;
        break;
    case IDC_SIZENS:
        shape = Qt::SizeVerCursor;
        break;
    case IDC_NO:
        shape = Qt::ForbiddenCursor;
        break;
    case IDC_HAND:
        shape = Qt::PointingHandCursor;
        break;
    default:
        // Unknown ids share the arrow cursor stored under IDC_ARROW.
        id = IDC_ARROW;
        break;
    }
    return cache->emplace(id, std::make_unique<QCursor>(shape)).first->second.get();
}
