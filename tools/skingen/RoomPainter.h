#pragma once
// The delay manager's background: the listening room seen from above, each
// output's name over its delay box, the seats around the position buttons
// and the unit's label, placed from the dialog's template layout
// (res/DelayManagerTemplate.h).

#include <QPainter>

#include "res/SkinTable.h"

void PaintListeningRoom(QPainter& p, const res::SkinEntry& e);
