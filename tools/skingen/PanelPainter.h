#pragma once
// The equaliser panel's background: the row captions left of the band
// columns, a frame under every band edit and the gain scale beside the
// sliders, placed from the panel's template (res/OutputPanelTemplate.h).

#include <QPainter>

#include "res/SkinTable.h"

void PaintEqPanel(QPainter& p, const res::SkinEntry& e);
