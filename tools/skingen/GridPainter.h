#pragma once
// The level grid's background: a drag band, the outputs' names over the
// shown columns and the position numbers beside the shown rows, placed from
// the grid's template layout (res/LevelGridTemplate.h).

#include <QPainter>

#include "res/SkinTable.h"

void PaintLevelGrid(QPainter& p, const res::SkinEntry& e);
