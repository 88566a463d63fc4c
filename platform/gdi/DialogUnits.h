#pragma once
// Dialog units to pixels. A template's units scale by the base units that its
// font had on the system the templates were drawn for (pixels per unit:
// base width / 4 across, base height / 8 down), not by the metrics of our
// substitute fonts. Where a template's own pixel size is known, its exact
// factors replace the font's (see res/DialogScales.h).

#include <string>

#include "platform/core/Geometry.h"

struct DialogScale {
    double x = 1.5; // pixels per horizontal dialog unit
    double y = 1.75; // pixels per vertical dialog unit
};

// Base units (average character width, cell height) of a template font.
// Known: Arial 7 pt 5 x 12, Arial 8 pt 6 x 14, Arial 10 pt 7 x 16, System (any
// size) 8 x 16, MS Sans Serif 8 pt 6 x 13; other fonts take the nearest Arial size.
CSize DialogBaseUnits(const std::string& face, int points);
DialogScale ScaleForFont(const std::string& face, int points);

class CDialogUnits
{
public:
    CDialogUnits() = default;
    explicit CDialogUnits(DialogScale scale)
        : m_scale(scale)
    {
    }
    CDialogUnits(const std::string& face, int points)
        : m_scale(ScaleForFont(face, points))
    {
    }
    // Rounded to the nearest pixel, halves away from zero.
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    CRect ToPixels(const RECT& units) const;
    CPoint ToPixels(const POINT& units) const;
    const DialogScale& Scale() const { return m_scale; }

private:
    DialogScale m_scale;
};
