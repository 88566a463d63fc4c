#pragma once
// Resources by numeric id, embedded with Qt's resource system under
// ":/skins/<kind>/<id>.png" (the skin generator writes them; see res/).
// A missing id is reported (Diagnostics.h) and yields an empty result.
// Call on the user-interface thread.

#include <QImage>
#include <QString>

#include "platform/core/Types.h"

class QCursor;
using HCURSOR = const QCursor*;

enum class ResourceKind { Bitmap, Png, Cursor };

QString ResourcePath(ResourceKind kind, UINT id);
// Declares an id that is named but has no image on purpose: loading it gives
// the empty result without a report.
void DeclareAbsentResource(ResourceKind kind, UINT id);
bool IsDeclaredAbsent(ResourceKind kind, UINT id);
bool ResourceExists(ResourceKind kind, UINT id);

// An opaque bitmap in premultiplied ARGB; empty when the id is missing.
QImage LoadBitmapResource(UINT id);
// A PNG image with its transparency; empty when the id is missing.
QImage LoadPngResource(UINT id);
// The cursor of this id, loaded once and kept for the process; null when the
// id is missing. Its hot spot comes from the image's "hotspot" text ("x,y").
HCURSOR LoadCursorResource(UINT id);

// Standard cursors by their system ids.
constexpr UINT IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515, IDC_SIZEALL = 32646,
               IDC_SIZENWSE = 32642, IDC_SIZENESW = 32643, IDC_SIZEWE = 32644, IDC_SIZENS = 32645, IDC_NO = 32648,
               IDC_HAND = 32649;
// The standard cursor of this id (the arrow for an unknown id); never null.
HCURSOR LoadStandardCursor(UINT id);
