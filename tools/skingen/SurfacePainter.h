#pragma once
// The control surface's background (1280 x 686): the regions of the surface
// with their fixed labels in the entry's language, the logo and the car seen
// from above on which the speaker places sit.

#include <QPainter>

#include "res/SkinTable.h"

void PaintSurface(QPainter& p, const res::SkinEntry& e);
