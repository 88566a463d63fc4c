/*
 * Paints the level grid's background at a skin entry's full size: a field fill, a vertically
 * shaded drag band with an accent line under it, column headings, rules between columns and
 * position numbers. The template gives positions in abstract units, and X and Y scale them to the
 * entry's pixel size, so one layout serves any entry size.
 */
#include "GridPainter.h"

#include <QFont>
#include <QLinearGradient>
#include <algorithm>
#include <cmath>

#include "Look.h"
#include "platform/gdi/GdiObjects.h"
#include "res/LevelGridTemplate.h"

namespace
{

namespace grid = res::grid;

constexpr int kBand = 30; // the window's drag band
constexpr int kSliderWidth = 77, kSliderHeight = 14; // the slider channel's pixels
constexpr const char* kOutputNames[grid::kOutputColumns]
    = { "FL", "FR", "SL", "SR", "Center", "ULF", "CH7", "CH8", "CH9", "CH10" };

// Scales in doubles so fractional positions survive; if e.width were twice kWidthUnits, 10 units
// would map to 20.0 pixels.
double X(const res::SkinEntry& e, int units)
{
    return units * double(e.width) / grid::kWidthUnits;
}
double Y(const res::SkinEntry& e, int units)
{
    return units * double(e.height) / grid::kHeightUnits;
}

QFont LabelFont(int pixels, bool bold)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans") });
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

void PaintLevelGrid(QPainter& p, const res::SkinEntry& e)
{
    const QColor field = ToQColor(e.fill), band = ToQColor(e.back), ink = ToQColor(e.ink);
    p.fillRect(0, 0, e.width, e.height, field);
    QLinearGradient down(0, 0, 0, kBand);
    down.setColorAt(0, look::Shade(band, look::kGradient));
    down.setColorAt(1, look::Shade(band, -look::kGradient));
    // The band fills the top kBand pixels and a 2-pixel accent line follows, which is why headings
    // start at kBand + 2.
    p.fillRect(0, 0, e.width, kBand, down);
    p.fillRect(0, kBand, e.width, 2, look::kAccent);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(ink);

    // Column headings between the band and the first row of value boxes.
    p.setFont(LabelFont(12, true));
    // Headings fill the space from the accent line to one pixel above the first row of value
    // boxes.
    const double headTop = kBand + 2, headBottom = Y(e, grid::kBoxY[0]) - 1;
    for (int g = 0; g < grid::kOutputColumns; ++g) {
        // Each heading spans from its column's slider left edge to the right edge of its value
        // box, centred in that width.
        const QRectF cell(X(e, grid::kSliderX[g]), headTop,
            X(e, grid::kBoxX[g] + grid::kBoxWidth) - X(e, grid::kSliderX[g]), headBottom - headTop);
        p.drawText(cell, Qt::AlignCenter, QString::fromLatin1(kOutputNames[g]));
    }
    // A thin rule between neighbouring columns, clear of the sliders.
    const QColor rule = QColor::fromRgb(
        (field.red() + ink.red()) / 3, (field.green() + ink.green()) / 3, (field.blue() + ink.blue()) / 3);
    // Rules run down to 4 pixels below the last shown slider row.
    const double gridBottom = Y(e, grid::kSliderY[grid::kShownPositions - 1]) + kSliderHeight + 4;
    for (int g = 1; g < grid::kOutputColumns; ++g) {
        // The previous column's right edge is whichever reaches further, its slider or its box.
        // The rule sits halfway to this column's slider, floored to a whole pixel so the 1-pixel
        // rule stays sharp: a right edge of 100.0 and a next slider at 111.0 give x 105.
        const double right
            = std::max(X(e, grid::kSliderX[g - 1]) + kSliderWidth, X(e, grid::kBoxX[g - 1] + grid::kBoxWidth));
        const double x = std::floor((right + X(e, grid::kSliderX[g])) / 2);
        p.fillRect(QRectF(x, headTop, 1, gridBottom - headTop), rule);
    }
    // Position numbers left of the first column, centred on each slider row.
    p.setFont(LabelFont(11, false));
    for (int pos = 0; pos < grid::kShownPositions; ++pos) {
        // The row starts 6 pixels from the left and ends 8 pixels short of the first slider
        // column. Its height equals the slider's, so vertical centring lines the number up with
        // the slider.
        const QRectF row(6, Y(e, grid::kSliderY[pos]), X(e, grid::kSliderX[0]) - 14, kSliderHeight);
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QString::number(pos + 1));
    }
}
