#include "platform/gdi/GdiObjects.h"

#include <cmath>

namespace {
// Arial's ascent plus descent, in ems: a cell height h is an em of h / 1.117.
constexpr double kArialCellPerEm = 1.117;
} // namespace

bool CFont::CreateFont(int height, int weight, const std::string& face)
{
    if (height == 0)
        return false;
    m_height = height;
    m_face = face;
    QFont font(QString::fromStdString(face));
    const int cell = std::abs(height);
    // A negative height is already an em size.
    const int em = height > 0 ? static_cast<int>(std::lround(cell / kArialCellPerEm)) : cell;
    font.setPixelSize(std::max(1, em));
    font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    m_font = font;
    m_created = true;
    return true;
}

bool CBrush::CreateSolidBrush(COLORREF color)
{
    m_color = color;
    m_created = true;
    return true;
}

QColor CBrush::ToQColor() const { return ::ToQColor(m_color); }

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QColor ToQColor(const ArgbColor& c) { return QColor(c.r, c.g, c.b, c.a); }
