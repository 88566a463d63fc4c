#include "PanelPainter.h"

#include <QStringList>

#include "Look.h"
#include "platform/gdi/GdiObjects.h"
#include "res/OutputPanelTemplate.h"

namespace
{

namespace panel = res::panel;

double X(double units)
{
    return units * panel::kScaleX;
}
double Y(double units)
{
    return units * panel::kScaleY;
}

// The thumb's travel on a slider: its centre from +20 dB (top) to -20 dB,
// inside the margins the panel gives its sliders (top 5, bottom 1) and the
// thumb's height.
constexpr double kThumbHeight = 29, kMarginTop = 5, kMarginBottom = 1;

} // namespace

void PaintEqPanel(QPainter& p, const res::SkinEntry& e)
{
    const QColor field = ToQColor(e.back), frame = ToQColor(e.fill), ink = ToQColor(e.ink);
    p.fillRect(0, 0, e.width, e.height, field);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // A frame under each band edit (the edits draw their values on the field).
    p.setPen(QPen(frame, 1));
    p.setBrush(look::Shade(field, 0.06));
    for (int n = 0; n < panel::kBands; ++n)
        for (const int row : { panel::kFreqY, panel::kQY, panel::kGainY })
            p.drawRoundedRect(
                QRectF(X(panel::ColumnX(n)) - 1.5, Y(row) - 1.5, X(panel::kEditCx) + 3, Y(panel::kEditCy) + 3), 2, 2);

    // Row captions left of the first column.
    const QStringList captions = QString::fromUtf8(e.label).split(QLatin1Char('|'));
    const double captionWidth = X(panel::ColumnX(0)) - 6;
    p.setPen(ink);
    const int rows[] = { panel::kFreqY, panel::kQY, panel::kGainY };
    for (int r = 0; r < 3 && r < captions.size(); ++r) {
        p.setFont(look::FittingFont(e.lang, captions[r], captionWidth, 12, 7, true));
        p.drawText(QRectF(2, Y(rows[r]) - 2, captionWidth, Y(panel::kEditCy) + 4), Qt::AlignLeft | Qt::AlignVCenter,
            captions[r]);
    }

    // The gain scale: +20 to -20 dB in steps of 10, with a tick line across the columns.
    const double top = Y(panel::kSliderY) + kMarginTop + kThumbHeight / 2;
    const double bottom = Y(panel::kSliderY) + panel::kChannelCy - kMarginBottom - kThumbHeight / 2;
    p.setFont(look::LabelFont(res::SkinLang::English, 10));
    const QColor tick = look::Shade(frame, -0.2);
    for (int k = 0; k <= 4; ++k) {
        const double y = top + (bottom - top) * k / 4.0;
        const int dB = 20 - 10 * k;
        p.setPen(ink);
        p.drawText(QRectF(2, y - 7, captionWidth, 14), Qt::AlignRight | Qt::AlignVCenter,
            dB > 0 ? QStringLiteral("+%1").arg(dB) : QString::number(dB));
        p.setPen(QPen(tick, 1, k == 2 ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(QPointF(captionWidth + 3, y), QPointF(X(panel::ColumnX(panel::kBands - 1) + panel::kEditCx), y));
    }
}
