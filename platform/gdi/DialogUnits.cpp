/*
 * Turns a template font's face and point size into fixed base units, and scales dialog-unit
 * coordinates to pixels with them. ScaleForFont supplies the factors that CDialogUnits keeps and
 * applies to each coordinate on its own.
 */
#include "platform/gdi/DialogUnits.h"

#include <cmath>

namespace
{
bool SameFace(const std::string& a, const char* b)
{
    if (a.size() != std::char_traits<char>::length(b))
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

CSize DialogBaseUnits(const std::string& face, int points)
{
    // Face names match ignoring ASCII case, so "system" or "ms shell dlg" also take these rows;
    // the point size is only consulted for other faces.
    if (SameFace(face, "System"))
        return { 8, 16 };
    if (SameFace(face, "MS Sans Serif") || SameFace(face, "MS Shell Dlg"))
        return { 6, 13 };
    if (points <= 7)
        return { 5, 12 };
    if (points <= 8)
        return { 6, 14 };
    return { 7, 16 };
}

DialogScale ScaleForFont(const std::string& face, int points)
{
    const CSize base = DialogBaseUnits(face, points);
    // Example: MS Shell Dlg gives 6 x 13, so 1.5 by 1.625 pixels per unit; 14 vertical units
    // become 22.75, rounded to 23.
    return { base.cx / 4.0, base.cy / 8.0 };
}

int CDialogUnits::ToPixelsX(int units) const
{
    return static_cast<int>(std::lround(units * m_scale.x));
}

int CDialogUnits::ToPixelsY(int units) const
{
    return static_cast<int>(std::lround(units * m_scale.y));
}

CRect CDialogUnits::ToPixels(const RECT& units) const
{
    return { ToPixelsX(units.left), ToPixelsY(units.top), ToPixelsX(units.right), ToPixelsY(units.bottom) };
}

CPoint CDialogUnits::ToPixels(const POINT& units) const
{
    return { ToPixelsX(units.x), ToPixelsY(units.y) };
}
