#pragma once
// Draws one skin table entry in the shared look (Look.h, docs/look.md), in
// the entry's colours.
// Deterministic: the same entry always gives the same pixels.

#include <QImage>
#include <QPoint>

#include "res/SkinTable.h"

QImage PaintSkin(const res::SkinEntry& entry);
// Hot spot of a cursor entry.
QPoint CursorHotSpot(const res::SkinEntry& entry);
