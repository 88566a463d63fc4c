/*
 * Shared drawing helpers for the skin painters. Shade mixes a colour towards white or black, and
 * Face uses it to draw a raised, rounded, gradient-filled face. The font helpers order families by
 * language, and FittingFont shrinks a label font until the text fits.
 */
#include "Look.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>

namespace look
{

QColor Shade(const QColor& c, double amount)
{
    const double a = std::clamp(amount, -1.0, 1.0);
    // Positive amounts move each channel that fraction of the way to 255, negative ones scale it
    // towards 0. Channel 100 gives 177 at 0.5 and 50 at -0.5; the result is always opaque.
    const auto mix = [a](int v) { return static_cast<int>(a >= 0 ? v + (255 - v) * a : v * (1 + a)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

void Face(QPainter& p, const QRectF& box, const QColor& fill, const QColor& rim, double radius, bool pressed)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the 1-pixel rim on pixel centres inside box.
    const QRectF body = box.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(body.topLeft(), body.bottomLeft());
    const double top = pressed ? -kGradient : kGradient;
    gradient.setColorAt(0, Shade(fill, top));
    gradient.setColorAt(1, Shade(fill, -top));
    p.setPen(QPen(rim, 1));
    p.setBrush(gradient);
    p.drawRoundedRect(body, radius, radius);
    // The highlight is skipped on pressed faces and on faces 8 pixels high or less.
    if (!pressed && body.height() > 8) {
        p.setPen(QPen(Shade(fill, 0.25), 1));
        p.drawLine(QPointF(body.left() + radius, body.top() + 1), QPointF(body.right() - radius, body.top() + 1));
    }
    p.restore();
}

QFont LabelFont(res::SkinLang lang, int pixels, bool bold)
{
    QFont font;
    if (lang == res::SkinLang::Chinese)
        font.setFamilies({ QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Liberation Sans") });
    else
        font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei") });
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont FittingFont(res::SkinLang lang, const QString& text, double width, int pixels, int minPixels, bool bold)
{
    // Tries sizes from pixels down to minPixels + 1, then falls back to minPixels even if the text
    // still overflows. For pixels 12 and minPixels 7, sizes 12 to 8 are tried and 7 is the
    // fallback.
    for (int size = pixels; size > minPixels; --size) {
        const QFont font = LabelFont(lang, size, bold);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            return font;
    }
    return LabelFont(lang, minPixels, bold);
}

} // namespace look
