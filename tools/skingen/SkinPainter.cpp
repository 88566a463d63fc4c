#include "SkinPainter.h"

#include "SurfacePainter.h"

#include <algorithm>

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "GridPainter.h"
#include "platform/gdi/GdiObjects.h"

namespace
{

QColor C(COLORREF c)
{
    return ToQColor(c);
}

void HandCursor(QPainter& p, const res::SkinEntry& e)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(8.5, 1.5, 5, 16), 2.5, 2.5); // index finger
    hand.addRoundedRect(QRectF(13.5, 9.5, 4, 9), 2, 2); // middle finger
    hand.addRoundedRect(QRectF(17.5, 10.5, 4, 8), 2, 2); // ring finger
    hand.addRoundedRect(QRectF(21.5, 11.5, 4, 8), 2, 2); // little finger
    hand.addRoundedRect(QRectF(8.5, 15.5, 17, 13), 4, 4); // palm
    hand.addRoundedRect(QRectF(4.5, 14.5, 6, 4), 2, 2); // thumb
    hand = hand.simplified();
    p.setPen(QPen(C(e.ink), 1.2));
    p.setBrush(C(e.fill));
    p.drawPath(hand);
}

void SpeakerDot(QPainter& p, const res::SkinEntry& e)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF box(1, 1, e.width - 2, e.height - 2);
    p.setPen(QPen(C(e.ink), 2));
    p.setBrush(C(e.fill));
    p.drawEllipse(box);
    p.setPen(Qt::NoPen);
    p.setBrush(C(e.ink));
    const double r = e.width / 6.0;
    p.drawEllipse(box.center(), r, r);
}

void SliderTrack(QPainter& p, const res::SkinEntry& e)
{
    // Drawn for a vertical channel; a wider than tall one is the same turned
    // a quarter.
    const bool horizontal = e.width > e.height;
    const int w = horizontal ? e.height : e.width;
    const int h = horizontal ? e.width : e.height;
    if (horizontal) {
        p.translate(0, e.height);
        p.rotate(-90);
    }
    p.fillRect(0, 0, w, h, C(e.back));
    const int grooveW = std::min(6, std::max(2, w / 4));
    const int x = (w - grooveW) / 2;
    const int tick = std::min(4, std::max(1, (w - grooveW) / 2 - 3));
    for (int y = 10; y < h - 5; y += 10) {
        p.fillRect(2, y, tick, 1, C(e.ink));
        p.fillRect(w - 2 - tick, y, tick, 1, C(e.ink));
    }
    const int inset = std::min(4, h / 8);
    p.fillRect(x, inset, grooveW, h - 2 * inset, C(e.fill));
    p.fillRect(x, inset, grooveW, 1, C(e.ink));
}

void SliderThumb(QPainter& p, const res::SkinEntry& e)
{
    // Aliased, so that every ground pixel keeps the exact key colour. The
    // grip runs across the thumb's longer side (the slider's axis).
    p.fillRect(0, 0, e.width, e.height, C(e.back));
    p.fillRect(1, 2, e.width - 2, e.height - 4, C(e.fill));
    p.fillRect(2, 1, e.width - 4, e.height - 2, C(e.fill));
    if (e.width > e.height) {
        p.fillRect(e.width / 2 - 1, 3, 1, e.height - 6, C(e.ink));
        p.fillRect(e.width / 2 + 1, 3, 1, e.height - 6, C(e.ink));
    } else {
        p.fillRect(3, e.height / 2 - 1, e.width - 6, 1, C(e.ink));
        p.fillRect(3, e.height / 2 + 1, e.width - 6, 1, C(e.ink));
    }
}

void ComboFace(QPainter& p, const res::SkinEntry& e)
{
    p.fillRect(0, 0, e.width, e.height, C(e.fill));
    p.setPen(C(e.ink));
    p.drawRect(0, 0, e.width - 1, e.height - 1);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(C(e.ink));
    const double cx = e.width - 9.5, cy = e.height / 2.0;
    const QPointF arrow[] = { { cx - 4, cy - 2 }, { cx + 4, cy - 2 }, { cx, cy + 3 } };
    p.drawPolygon(arrow, 3);
}

void ProgressBack(QPainter& p, const res::SkinEntry& e)
{
    p.fillRect(0, 0, e.width, e.height, C(e.back));
    p.fillRect(2, 2, e.width - 4, e.height - 4, C(e.fill));
    p.setPen(C(e.ink));
    p.drawRect(2, 2, e.width - 5, e.height - 5);
}

void ProgressBar(QPainter& p, const res::SkinEntry& e)
{
    p.fillRect(0, 0, e.width, e.height, C(e.back));
    p.fillRect(2, 2, e.width - 4, e.height - 4, C(e.fill));
    p.fillRect(2, 2, e.width - 4, (e.height - 4) / 2, C(e.ink));
}

void Background(QPainter& p, const res::SkinEntry& e)
{
    p.fillRect(0, 0, e.width, e.height, C(e.back));
    p.fillRect(0, 0, e.width, 28, C(e.fill));
    p.fillRect(0, 28, e.width, 1, C(e.ink));
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei") });
    if (e.lang == res::SkinLang::Chinese)
        font.setFamilies({ QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Liberation Sans") });
    font.setPixelSize(16);
    font.setBold(true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(C(e.ink));
    p.drawText(QRect(12, 0, e.width - 24, 28), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(e.label));
}

// The title band as Background; the file choice's two labels sit right of
// their boxes (template 457: boxes at 60 and 211 pixels, 172 down).
void PresetStorePanel(QPainter& p, const res::SkinEntry& e)
{
    const QStringList parts = QString::fromUtf8(e.label).split(QLatin1Char('|'));
    const QByteArray title = parts.value(0).toUtf8();
    res::SkinEntry band = e;
    band.label = title.constData();
    Background(p, band);
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei") });
    if (e.lang == res::SkinLang::Chinese)
        font.setFamilies({ QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Liberation Sans") });
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(C(e.ink));
    p.drawText(QRect(82, 169, 124, 20), Qt::AlignLeft | Qt::AlignVCenter, parts.value(1));
    p.drawText(QRect(233, 169, 120, 20), Qt::AlignLeft | Qt::AlignVCenter, parts.value(2));
}

void ButtonFace(QPainter& p, const res::SkinEntry& e)
{
    p.fillRect(0, 0, e.width, e.height, C(e.back));
    p.fillRect(1, 1, e.width - 2, e.height - 2, C(e.fill));
    p.setPen(C(e.ink));
    p.drawRect(1, 1, e.width - 3, e.height - 3);
    if (e.state == res::SkinState::Pressed)
        p.drawLine(2, 2, e.width - 3, 2); // pushed-in top edge
    if (e.label[0] == '\0')
        return;
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei") });
    if (e.lang == res::SkinLang::Chinese)
        font.setFamilies({ QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Liberation Sans") });
    font.setPixelSize(std::max(8, e.height / 2));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.drawText(QRect(0, 0, e.width, e.height), Qt::AlignCenter, QString::fromUtf8(e.label));
}

// The buttons sit on the band (64 pixels); the label fills the rest.
void ChoicePanel(QPainter& p, const res::SkinEntry& e)
{
    constexpr int kBand = 64;
    p.fillRect(0, 0, e.width, e.height, C(e.back));
    p.fillRect(0, 0, e.width, kBand, C(e.fill));
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei") });
    if (e.lang == res::SkinLang::Chinese)
        font.setFamilies({ QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Liberation Sans") });
    font.setPixelSize(18);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(C(e.ink));
    p.drawText(QRect(0, kBand, e.width, e.height - kBand), Qt::AlignCenter, QString::fromUtf8(e.label));
}

QFont LabelFont(const res::SkinEntry& e, int pixels)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei") });
    if (e.lang == res::SkinLang::Chinese)
        font.setFamilies({ QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Liberation Sans") });
    font.setPixelSize(pixels);
    return font;
}

// A small square face on the ground: the body with a one-pixel rim.
void SmallFace(QPainter& p, const res::SkinEntry& e)
{
    p.fillRect(0, 0, e.width, e.height, C(e.back));
    p.fillRect(1, 1, e.width - 2, e.height - 2, C(e.fill));
}

void Dot(QPainter& p, const res::SkinEntry& e)
{
    p.fillRect(0, 0, e.width, e.height, C(e.back));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(C(e.ink), 1.5));
    p.setBrush(C(e.fill));
    p.drawEllipse(QRectF(1.5, 1.5, e.width - 3, e.height - 3));
}

void TickBox(QPainter& p, const res::SkinEntry& e)
{
    p.fillRect(0, 0, e.width, e.height, C(e.back));
    p.fillRect(0, 0, e.width, e.height, C(e.ink));
    p.fillRect(1, 1, e.width - 2, e.height - 2, C(e.fill));
    if (e.state != res::SkinState::Checked)
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(C(e.ink), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double w = e.width, h = e.height;
    p.drawPolyline(QPolygonF({ QPointF(w * 0.22, h * 0.52), QPointF(w * 0.42, h * 0.74), QPointF(w * 0.8, h * 0.26) }));
}

void SpeakerToggle(QPainter& p, const res::SkinEntry& e)
{
    SmallFace(p, e);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double cx = e.width / 2.0, cy = e.height / 2.0, s = e.height / 20.0;
    const bool off = e.state == res::SkinState::Normal;
    if (off) {
        // A red cross where the speaker would be.
        p.setPen(QPen(C(e.ink), 2.2 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - 5 * s, cy - 5 * s), QPointF(cx + 5 * s, cy + 5 * s));
        p.drawLine(QPointF(cx + 5 * s, cy - 5 * s), QPointF(cx - 5 * s, cy + 5 * s));
        return;
    }
    QPolygonF cone({ QPointF(cx - 8 * s, cy - 3 * s), QPointF(cx - 4 * s, cy - 3 * s), QPointF(cx + 1 * s, cy - 7 * s),
        QPointF(cx + 1 * s, cy + 7 * s), QPointF(cx - 4 * s, cy + 3 * s), QPointF(cx - 8 * s, cy + 3 * s) });
    p.setPen(Qt::NoPen);
    p.setBrush(C(e.ink));
    p.drawPolygon(cone);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(C(e.ink), 1.4 * s));
    p.drawArc(QRectF(cx - 2 * s, cy - 5 * s, 8 * s, 10 * s), -50 * 16, 100 * 16);
    if (e.state == res::SkinState::Hover) {
        // Struck through: what a click would do.
        p.setPen(QPen(C(e.ink), 1.8 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - 9 * s, cy + 8 * s), QPointF(cx + 8 * s, cy - 8 * s));
    }
}

void WindowGlyph(QPainter& p, const res::SkinEntry& e, bool cross)
{
    SmallFace(p, e);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(C(e.ink), 1.6, Qt::SolidLine, Qt::RoundCap));
    const double w = e.width, h = e.height;
    if (cross) {
        p.drawLine(QPointF(w * 0.3, h * 0.3), QPointF(w * 0.7, h * 0.7));
        p.drawLine(QPointF(w * 0.7, h * 0.3), QPointF(w * 0.3, h * 0.7));
    } else {
        p.drawLine(QPointF(w * 0.28, h * 0.68), QPointF(w * 0.72, h * 0.68));
    }
}

void ResetFace(QPainter& p, const res::SkinEntry& e)
{
    p.fillRect(0, 0, e.width, e.height, C(e.back));
    p.fillRect(1, 1, e.width - 2, e.height - 2, C(e.fill));
    p.setRenderHint(QPainter::Antialiasing, true);
    const double r = (e.height - 10) / 2.0;
    const QPointF c(4 + r, e.height / 2.0);
    p.setPen(QPen(C(e.ink), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 60 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(C(e.ink));
    const QPointF tip(c.x() + r * 0.5, c.y() - r * 0.87);
    p.drawPolygon(QPolygonF({ tip + QPointF(3, -3), tip + QPointF(3, 3), tip + QPointF(-2, 0) }));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(LabelFont(e, 12));
    p.setPen(C(e.ink));
    const int left = static_cast<int>(c.x() + r) + 2;
    p.drawText(QRect(left, 0, e.width - left - 1, e.height), Qt::AlignCenter, QString::fromUtf8(e.label));
}

void AppIcon(QPainter& p, const res::SkinEntry& e)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(C(e.back));
    p.drawRoundedRect(QRectF(0, 0, e.width, e.height), e.width / 5.0, e.width / 5.0);
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans") });
    font.setPixelSize(e.height * 3 / 4);
    font.setBold(true);
    p.setFont(font);
    p.setPen(C(e.fill));
    p.drawText(QRect(0, 0, e.width, e.height), Qt::AlignCenter, QString::fromUtf8(e.label));
}

} // namespace

QImage PaintSkin(const res::SkinEntry& e)
{
    QImage image(e.width, e.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    switch (e.look) {
    case res::SkinLook::HandCursor:
        HandCursor(p, e);
        break;
    case res::SkinLook::SpeakerDot:
        SpeakerDot(p, e);
        break;
    case res::SkinLook::SliderTrack:
        SliderTrack(p, e);
        break;
    case res::SkinLook::SliderThumb:
        SliderThumb(p, e);
        break;
    case res::SkinLook::ComboFace:
        ComboFace(p, e);
        break;
    case res::SkinLook::ProgressBack:
        ProgressBack(p, e);
        break;
    case res::SkinLook::ProgressBar:
        ProgressBar(p, e);
        break;
    case res::SkinLook::Background:
        Background(p, e);
        break;
    case res::SkinLook::ButtonFace:
        ButtonFace(p, e);
        break;
    case res::SkinLook::ChoicePanel:
        ChoicePanel(p, e);
        break;
    case res::SkinLook::PresetStorePanel:
        PresetStorePanel(p, e);
        break;
    case res::SkinLook::Dot:
        Dot(p, e);
        break;
    case res::SkinLook::TickBox:
        TickBox(p, e);
        break;
    case res::SkinLook::SpeakerToggle:
        SpeakerToggle(p, e);
        break;
    case res::SkinLook::MinimiseGlyph:
        WindowGlyph(p, e, false);
        break;
    case res::SkinLook::CloseGlyph:
        WindowGlyph(p, e, true);
        break;
    case res::SkinLook::ResetFace:
        ResetFace(p, e);
        break;
    case res::SkinLook::LevelGrid:
        PaintLevelGrid(p, e);
        break;
    case res::SkinLook::AppIcon:
        AppIcon(p, e);
        break;
    case res::SkinLook::Surface:
        PaintSurface(p, e);
        break;
    }
    p.end();
    if (e.kind == ResourceKind::Bitmap)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

QPoint CursorHotSpot(const res::SkinEntry&)
{
    return { 10, 2 };
}
