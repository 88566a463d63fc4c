#pragma once
// Draws one skin table entry: flat, legible shapes in the entry's colours.
// Deterministic: the same entry always gives the same pixels.

#include <QImage>
#include <QPoint>

#include "res/SkinTable.h"

QImage PaintSkin(const res::SkinEntry& entry);
// Hot spot of a cursor entry.
QPoint CursorHotSpot(const res::SkinEntry& entry);
