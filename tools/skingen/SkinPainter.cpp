/*
 * Paints each skin table entry into an image. PaintSkin makes a transparent ARGB32 canvas of the
 * entry's size, picks a painter by the entry's look, and flattens bitmap entries to RGB32
 * afterwards. The painters share a few helpers: Ground floods the entry's back colour, Rim and
 * RadiusFor give look::Face its outline and corner radius, and Label fits the entry's text into a
 * box. Each painter reads only the entry's size, colours, state, language and label. Panels with
 * several texts take them from one label split at '|'. The EQ panel, level grid, surface and
 * listening room looks are handed to their own painters.
 */
#include "SkinPainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "GridPainter.h"
#include "Look.h"
#include "PanelPainter.h"
#include "RoomPainter.h"
#include "SurfacePainter.h"
#include "platform/gdi/GdiObjects.h"

namespace
{

// Converts the entry's Windows COLORREF values into QColor; the painters read every entry colour
// through it.
QColor C(COLORREF c)
{
    return ToQColor(c);
}

// Only the Pressed state counts. ButtonFace is the only face that passes it on to look::Face.
bool Pressed(const res::SkinEntry& e)
{
    return e.state == res::SkinState::Pressed;
}

// The rim of a face: a darker shade of its body.
QColor Rim(const QColor& fill)
{
    // Light fills (lightness above 128) are shaded by -0.35 and darker ones by -0.45, so the rim
    // still stands apart from a dark body.
    return look::Shade(fill, fill.lightness() > 128 ? -0.35 : -0.45);
}

double RadiusFor(int width, int height)
{
    // Corners are a fifth of the shorter side, capped at look::kRadius: a 20 x 60 face gets 4
    // unless kRadius is smaller.
    return std::min(look::kRadius, std::min(width, height) / 5.0);
}

void Ground(QPainter& p, const res::SkinEntry& e)
{
    // Floods the whole entry with its back colour first, so pixels that a rounded face leaves
    // uncovered show that colour instead of the transparent canvas.
    p.fillRect(0, 0, e.width, e.height, C(e.back));
}

// A single smooth outline: index finger up, three folded fingers, the palm
// and the thumb; the hot spot is the index finger's tip.
void HandCursor(QPainter& p, const res::SkinEntry& e)
{
    // Drawn in fixed pixel coordinates (up to 25 across and 29.5 down), not scaled by the entry's
    // size. CursorHotSpot's 10,2 falls at the top of the index finger's arc, which spans x 8 to 13
    // from y 1.5.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath hand;
    hand.moveTo(8, 18);
    hand.lineTo(8, 4);
    hand.arcTo(QRectF(8, 1.5, 5, 5), 180, -180);
    hand.lineTo(13, 12);
    hand.arcTo(QRectF(13, 9.5, 4, 4), 180, -180);
    hand.lineTo(17, 12.5);
    hand.arcTo(QRectF(17, 10.5, 4, 4), 180, -180);
    hand.lineTo(21, 13.5);
    hand.arcTo(QRectF(21, 11.5, 4, 4), 180, -180);
    hand.lineTo(25, 23);
    hand.cubicTo(25, 27.5, 23, 29.5, 20, 29.5);
    hand.lineTo(13.5, 29.5);
    hand.cubicTo(11, 29.5, 9.5, 28, 8, 25.5);
    hand.lineTo(4, 19.5);
    hand.cubicTo(2.5, 17.5, 4.5, 15, 6.5, 16.5);
    hand.closeSubpath();
    p.setPen(QPen(C(e.ink), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(C(e.fill));
    p.drawPath(hand);
    // The folds between the fingers.
    p.setPen(QPen(C(e.ink), 1, Qt::SolidLine, Qt::RoundCap));
    // These are the x positions where neighbouring finger arcs meet; short strokes from y 14.5 to
    // 17.5 mark where the fingers separate.
    for (const double x : { 13.0, 17.0, 21.0 })
        p.drawLine(QPointF(x, 14.5), QPointF(x, 17.5));
}

void SpeakerDot(QPainter& p, const res::SkinEntry& e)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF box(1, 1, e.width - 2, e.height - 2);
    // The gradient's centre sits a fifth of the box up and left of its middle, lighter there and
    // darker toward the rim, so the dot looks lit from the top left. The inner ink dot has a
    // radius of a sixth of the width, 4 for a 24-wide entry.
    QRadialGradient gradient(box.center() - QPointF(box.width() / 5, box.height() / 5), box.width() * 0.7);
    gradient.setColorAt(0, look::Shade(C(e.fill), 0.3));
    gradient.setColorAt(1, look::Shade(C(e.fill), -0.2));
    p.setPen(QPen(C(e.ink), 2));
    p.setBrush(gradient);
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
    // For a horizontal entry the sizes swap and the painter is turned a quarter back and moved
    // down by the height. The code below therefore always draws top to bottom: local x runs up the
    // image from its bottom edge, and local y runs to the right.
    const int w = horizontal ? e.height : e.width;
    const int h = horizontal ? e.width : e.height;
    if (horizontal) {
        p.translate(0, e.height);
        p.rotate(-90);
    }
    p.fillRect(0, 0, w, h, C(e.back));
    // Worked for a 20 x 100 channel: the groove is 5 wide (a quarter of 20, kept within 2 to 6) at
    // x 7. Ticks are 4 long at each side, every 10 pixels from y 10 to 90, and the groove stops 4
    // pixels short of each end.
    const int grooveW = std::min(6, std::max(2, w / 4));
    const int x = (w - grooveW) / 2;
    const int tick = std::min(4, std::max(1, (w - grooveW) / 2 - 3));
    for (int y = 10; y < h - 5; y += 10) {
        p.fillRect(2, y, tick, 1, C(e.ink));
        p.fillRect(w - 2 - tick, y, tick, 1, C(e.ink));
    }
    const int inset = std::min(4, h / 8);
    // A groove of one colour (the slider's tests sample it), its upper edge
    // shaded as if sunken.
    p.fillRect(x, inset, grooveW, h - 2 * inset, C(e.fill));
    // A one-pixel darker column on the groove's left and an ink line across its top are the only
    // groove pixels that differ from the fill.
    p.fillRect(x, inset, 1, h - 2 * inset, look::Shade(C(e.fill), -0.3));
    p.fillRect(x, inset, grooveW, 1, C(e.ink));
}

void SliderThumb(QPainter& p, const res::SkinEntry& e)
{
    // Aliased, so that every ground pixel keeps the exact key colour. The
    // grip runs across the thumb's longer side (the slider's axis); a lit
    // rim along the top and left gives the thumb its depth.
    p.fillRect(0, 0, e.width, e.height, C(e.back));
    // The two overlapping rectangles, one a pixel narrower and the other a pixel shorter, leave
    // the outer border and each inner corner pixel in the back colour. This rounds the thumb
    // without antialiasing.
    p.fillRect(1, 2, e.width - 2, e.height - 4, C(e.fill));
    p.fillRect(2, 1, e.width - 4, e.height - 2, C(e.fill));
    // The top and left edges are lightened by 0.4 and the bottom and right darkened by 0.3, all
    // kept inside the cut corners.
    p.fillRect(2, 1, e.width - 4, 1, look::Shade(C(e.fill), 0.4));
    p.fillRect(1, 2, 1, e.height - 4, look::Shade(C(e.fill), 0.4));
    p.fillRect(2, e.height - 2, e.width - 4, 1, look::Shade(C(e.fill), -0.3));
    p.fillRect(e.width - 2, 2, 1, e.height - 4, look::Shade(C(e.fill), -0.3));
    // Two ink lines two pixels apart cross the middle of the longer side, each stopping 3 pixels
    // short of the edges: vertical lines at width/2 - 1 and + 1 for a wide thumb, horizontal ones
    // for a tall thumb.
    if (e.width > e.height) {
        p.fillRect(e.width / 2 - 1, 3, 1, e.height - 6, C(e.ink));
        p.fillRect(e.width / 2 + 1, 3, 1, e.height - 6, C(e.ink));
    } else {
        p.fillRect(3, e.height / 2 - 1, e.width - 6, 1, C(e.ink));
        p.fillRect(3, e.height / 2 + 1, e.width - 6, 1, C(e.ink));
    }
}

void DownArrow(QPainter& p, QPointF centre, double half, const QColor& ink)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // For half 3.5 the triangle is 7 wide, with its base 1.75 above the centre and its tip about
    // 2.6 below, so it sits slightly low of the given centre.
    const QPointF arrow[]
        = { centre + QPointF(-half, -half / 2), centre + QPointF(half, -half / 2), centre + QPointF(0, half * 0.75) };
    p.drawPolygon(arrow, 3);
}

// The face of a drop-list button: the text field on the left, the arrow in
// its own segment on the right (res::kComboArrowZone pixels), which the
// button keeps its text clear of.
void ComboFace(QPainter& p, const res::SkinEntry& e)
{
    Ground(p, e);
    const QColor fill = C(e.fill);
    look::Face(p, QRectF(0, 0, e.width, e.height), fill, Rim(fill), RadiusFor(e.width, e.height));
    const int zone = res::kComboArrowZone;
    // A dark line at the zone's left edge and a lightened one just right of it form a groove, 3
    // pixels short of the top and bottom. The arrow is centred in the zone, half a pixel to the
    // right.
    p.fillRect(QRectF(e.width - zone, 3, 1, e.height - 6), look::Shade(fill, -0.4));
    p.fillRect(QRectF(e.width - zone + 1, 3, 1, e.height - 6), look::Shade(fill, 0.2));
    DownArrow(p, QPointF(e.width - zone / 2.0 + 0.5, e.height / 2.0), 3.5, C(e.ink));
}

void ProgressBack(QPainter& p, const res::SkinEntry& e)
{
    Ground(p, e);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The gradient runs dark at the top to slightly lighter at the bottom, so the track looks
    // sunken. The 2.5 offsets put the one-pixel outline on pixel centres.
    QLinearGradient down(0, 2, 0, e.height - 2);
    down.setColorAt(0, look::Shade(C(e.fill), -0.3));
    down.setColorAt(1, look::Shade(C(e.fill), 0.1));
    p.setPen(QPen(C(e.ink), 1));
    p.setBrush(down);
    p.drawRoundedRect(QRectF(2.5, 2.5, e.width - 5, e.height - 5), 5, 5);
}

void ProgressBar(QPainter& p, const res::SkinEntry& e)
{
    Ground(p, e);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient down(0, 2, 0, e.height - 2);
    // Ink at the top fades into the fill at half height and into a darker fill at the bottom, so
    // the bar looks raised inside the track.
    down.setColorAt(0, C(e.ink));
    down.setColorAt(0.5, C(e.fill));
    down.setColorAt(1, look::Shade(C(e.fill), -0.25));
    p.setPen(Qt::NoPen);
    p.setBrush(down);
    p.drawRoundedRect(QRectF(2, 2, e.width - 4, e.height - 4), 5, 5);
}

// A dialog background: the title band across the top, the ground below.
void Background(QPainter& p, const res::SkinEntry& e)
{
    Ground(p, e);
    // The band is 28 pixels tall, shaded from look::kGradient lighter to as much darker, with a
    // 2-pixel accent line under it at rows 28 and 29. The title is inset 12 pixels from each side.
    QLinearGradient down(0, 0, 0, 28);
    down.setColorAt(0, look::Shade(C(e.fill), look::kGradient));
    down.setColorAt(1, look::Shade(C(e.fill), -look::kGradient));
    p.fillRect(0, 0, e.width, 28, down);
    p.fillRect(0, 28, e.width, 2, look::kAccent);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(look::LabelFont(e.lang, 16, true));
    p.setPen(C(e.ink));
    p.drawText(QRect(12, 0, e.width - 24, 28), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(e.label));
}

// The title band as Background; the file choice's two labels, in the band's
// colour on the ground, sit right of their boxes (template 457: boxes at 60
// and 211 pixels, 172 down).
void PresetStorePanel(QPainter& p, const res::SkinEntry& e)
{
    // The label reads title|first|second. QStringList::value gives an empty string for a missing
    // part, so a label without '|' draws only the title.
    const QStringList parts = QString::fromUtf8(e.label).split(QLatin1Char('|'));
    const QByteArray title = parts.value(0).toUtf8();
    res::SkinEntry band = e;
    // The copy's label points into title's buffer, which stays alive until Background returns, so
    // only the title reaches the band.
    band.label = title.constData();
    Background(p, band);
    p.setFont(look::LabelFont(e.lang, 13, false));
    p.setPen(C(e.fill));
    // Each text starts 22 pixels right of its box's left edge: 60 + 22 = 82 and 211 + 22 = 233.
    p.drawText(QRect(82, 169, 124, 20), Qt::AlignLeft | Qt::AlignVCenter, parts.value(1));
    p.drawText(QRect(233, 169, 120, 20), Qt::AlignLeft | Qt::AlignVCenter, parts.value(2));
}

// The title band as Background; the two directions' labels, in the band's
// colour on the ground, centred under the choice boxes (template 370: boxes
// of 24 pixels at 49 and 270, 96 down).
void PairLinkPanel(QPainter& p, const res::SkinEntry& e)
{
    const QStringList parts = QString::fromUtf8(e.label).split(QLatin1Char('|'));
    const QByteArray title = parts.value(0).toUtf8();
    res::SkinEntry band = e;
    band.label = title.constData();
    Background(p, band);
    p.setFont(look::LabelFont(e.lang, 13, false));
    p.setPen(C(e.fill));
    // Each 180-wide text box is centred on its choice box: 49 + 24/2 = 61 and 270 + 24/2 = 282,
    // hence the left edges 61 - 90 and 282 - 90.
    p.drawText(QRect(61 - 90, 126, 180, 22), Qt::AlignCenter, parts.value(1));
    p.drawText(QRect(282 - 90, 126, 180, 22), Qt::AlignCenter, parts.value(2));
}

void Label(QPainter& p, const res::SkinEntry& e, const QRectF& box, int pixels)
{
    const QString text = QString::fromUtf8(e.label);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // FittingFont gets the box width, the preferred size and 7. Its last flag is true only for
    // sizes of 14 or less on entries at least 18 tall, such as ResetFace's 12 on a 24-tall face.
    p.setFont(look::FittingFont(e.lang, text, box.width(), pixels, 7, pixels <= 14 && e.height >= 18));
    p.setPen(C(e.ink));
    p.drawText(box, Qt::AlignCenter, text);
}

void ButtonFace(QPainter& p, const res::SkinEntry& e)
{
    Ground(p, e);
    const QColor fill = C(e.fill);
    look::Face(p, QRectF(0, 0, e.width, e.height), fill, Rim(fill), RadiusFor(e.width, e.height), Pressed(e));
    // An empty label leaves a bare face.
    if (e.label[0] == '\0')
        return;
    // Text is half the height, kept within 8 to 15 pixels: 12 for a 24-tall button, 15 for 30 or
    // taller, 8 below 16. The text box keeps 2 pixels clear on each side.
    const int pixels = std::clamp(e.height / 2, 8, 15);
    Label(p, e, QRectF(2, 0, e.width - 4, e.height), pixels);
}

// A listening position: a seat seen from above, the head a dot.
void PositionFace(QPainter& p, const res::SkinEntry& e)
{
    Ground(p, e);
    const QColor fill = C(e.fill);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Rim(fill), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, e.width - 1, e.height - 1));
    p.setPen(Qt::NoPen);
    p.setBrush(C(e.ink));
    // Every part scales by a twentieth of the width: a 20-wide seat has its head of radius 2.6 at
    // (10, 7.5) and a 10 x 5 body from y 11. The height sizes only the outer ellipse.
    const double s = e.width / 20.0;
    p.drawEllipse(QPointF(e.width / 2.0, 7.5 * s), 2.6 * s, 2.6 * s);
    p.drawRoundedRect(QRectF(e.width / 2.0 - 5 * s, 11 * s, 10 * s, 5 * s), 2 * s, 2 * s);
}

// The Connect button: a link mark left of the label; a lit dot when
// connected, a hollow ring when not.
void ConnectFace(QPainter& p, const res::SkinEntry& e, bool connected)
{
    Ground(p, e);
    const QColor fill = C(e.fill);
    look::Face(p, QRectF(0, 0, e.width, e.height), fill, Rim(fill), RadiusFor(e.width, e.height));
    p.setRenderHint(QPainter::Antialiasing, true);
    // The mark is centred 14 pixels in, with radius 4.5. The label box starts at x 24 and ends 4
    // short of the right edge.
    const QPointF mark(14, e.height / 2.0);
    // Connected fills the mark with a fixed green under a slightly darker ink rim; not connected
    // draws only an ink ring.
    if (connected) {
        p.setPen(QPen(look::Shade(C(e.ink), -0.1), 1.5));
        p.setBrush(QColor(110, 230, 140));
    } else {
        p.setPen(QPen(C(e.ink), 1.6));
        p.setBrush(Qt::NoBrush);
    }
    p.drawEllipse(mark, 4.5, 4.5);
    Label(p, e, QRectF(24, 0, e.width - 28, e.height), 14);
}

// The buttons sit on the band (64 pixels); the label fills the rest.
void ChoicePanel(QPainter& p, const res::SkinEntry& e)
{
    constexpr int kBand = 64;
    Ground(p, e);
    QLinearGradient down(0, 0, 0, kBand);
    down.setColorAt(0, look::Shade(C(e.fill), look::kGradient));
    down.setColorAt(1, look::Shade(C(e.fill), -look::kGradient));
    p.fillRect(0, 0, e.width, kBand, down);
    p.fillRect(0, kBand, e.width, 2, look::kAccent);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(look::LabelFont(e.lang, 18));
    p.setPen(C(e.ink));
    // The label box starts at row 64, so the accent line lies inside it; the text is centred in
    // that lower area.
    p.drawText(QRect(0, kBand, e.width, e.height - kBand), Qt::AlignCenter, QString::fromUtf8(e.label));
}

// A small square face on the ground.
void SmallFace(QPainter& p, const res::SkinEntry& e)
{
    Ground(p, e);
    const QColor fill = C(e.fill);
    // The base for SpeakerToggle, WindowGlyph and ResetFace.
    look::Face(p, QRectF(0, 0, e.width, e.height), fill, Rim(fill), RadiusFor(e.width, e.height));
}

void Dot(QPainter& p, const res::SkinEntry& e)
{
    Ground(p, e);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF box(1.5, 1.5, e.width - 3, e.height - 3);
    // The highlight centre sits 2 pixels up and left of the middle, fading from a fill lightened
    // by 0.35 to the plain fill at 0.7 of the width.
    QRadialGradient gradient(box.center() - QPointF(2, 2), box.width() * 0.7);
    gradient.setColorAt(0, look::Shade(C(e.fill), 0.35));
    gradient.setColorAt(1, C(e.fill));
    p.setPen(QPen(C(e.ink), 1.5));
    p.setBrush(gradient);
    p.drawEllipse(box);
}

void TickBox(QPainter& p, const res::SkinEntry& e)
{
    Ground(p, e);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(C(e.ink), 1));
    p.setBrush(C(e.fill));
    p.drawRoundedRect(QRectF(0.5, 0.5, e.width - 1, e.height - 1), 2, 2);
    // Only the Checked state draws the tick; every other state gives an empty box.
    if (e.state != res::SkinState::Checked)
        return;
    p.setPen(QPen(C(e.ink), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double w = e.width, h = e.height;
    // The points are fractions of the size, so the tick scales with the box: on 14 x 14 it runs
    // from about (3.1, 7.3) down to (5.9, 10.4) and up to (11.2, 3.6).
    p.drawPolyline(QPolygonF({ QPointF(w * 0.22, h * 0.52), QPointF(w * 0.42, h * 0.74), QPointF(w * 0.8, h * 0.26) }));
}

void SpeakerToggle(QPainter& p, const res::SkinEntry& e)
{
    SmallFace(p, e);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Sizes scale by the height over 20, so a 20-tall face draws at 1:1 around its centre.
    const double cx = e.width / 2.0, cy = e.height / 2.0, s = e.height / 20.0;
    // Normal is the muted state here. It gets only the cross; any other state gets the speaker
    // with its waves.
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
    p.setPen(QPen(C(e.ink), 1.4 * s, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. Both
    // waves therefore open to the right, spanning -50 to 50 and -45 to 45 degrees.
    p.drawArc(QRectF(cx - 2 * s, cy - 5 * s, 8 * s, 10 * s), -50 * 16, 100 * 16);
    p.drawArc(QRectF(cx - 3 * s, cy - 8 * s, 13 * s, 16 * s), -45 * 16, 90 * 16);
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
    // Coordinates are fractions of the size: the cross spans 30 to 70 percent each way, and the
    // minimise bar runs 28 to 72 percent across at 68 percent down.
    if (cross) {
        p.drawLine(QPointF(w * 0.3, h * 0.3), QPointF(w * 0.7, h * 0.7));
        p.drawLine(QPointF(w * 0.7, h * 0.3), QPointF(w * 0.3, h * 0.7));
    } else {
        p.drawLine(QPointF(w * 0.28, h * 0.68), QPointF(w * 0.72, h * 0.68));
    }
}

// A circular arrow (three quarters of a turn, head at the top) and the label.
void ResetFace(QPainter& p, const res::SkinEntry& e)
{
    SmallFace(p, e);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The ring keeps 6 pixels clear above and below: a 24-tall face gives r = 6 centred at (11,
    // 12), and the label starts at 11 + 6 + 3 = 20.
    const double r = (e.height - 12) / 2.0;
    const QPointF c(5 + r, e.height / 2.0);
    p.setPen(QPen(C(e.ink), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The arc runs from 100 degrees counter-clockwise through 290, leaving the gap from 30 to 100
    // degrees. The arrowhead sits at the arc's top end, on the circle a sixth of r left of centre,
    // pointing right into the gap.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 100 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(C(e.ink));
    const QPointF tip(c.x() - r * 0.17, c.y() - r);
    p.drawPolygon(QPolygonF({ tip + QPointF(-4, -3.5), tip + QPointF(-4, 3.5), tip + QPointF(1.5, 0) }));
    const double left = c.x() + r + 3;
    Label(p, e, QRectF(left, 0, e.width - left - 2, e.height), 12);
}

void AppIcon(QPainter& p, const res::SkinEntry& e)
{
    // There is no Ground here: outside the rounded corners the canvas stays transparent, unless
    // the entry is a bitmap, which loses its alpha in PaintSkin. The text is always set in the
    // English font at three quarters of the height.
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient down(0, 0, 0, e.height);
    down.setColorAt(0, look::Shade(C(e.back), 0.15));
    down.setColorAt(1, look::Shade(C(e.back), -0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(down);
    p.drawRoundedRect(QRectF(0, 0, e.width, e.height), e.width / 5.0, e.width / 5.0);
    QFont font = look::LabelFont(res::SkinLang::English, e.height * 3 / 4, true);
    p.setFont(font);
    p.setPen(C(e.fill));
    p.drawText(QRect(0, 0, e.width, e.height), Qt::AlignCenter, QString::fromUtf8(e.label));
}

} // namespace

QImage PaintSkin(const res::SkinEntry& e)
{
    // Each look starts on a fully transparent canvas of the entry's size. A look the switch does
    // not name comes back transparent.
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
    case res::SkinLook::PositionFace:
        PositionFace(p, e);
        break;
    case res::SkinLook::ConnectFace:
        ConnectFace(p, e, false);
        break;
    case res::SkinLook::ConnectedFace:
        ConnectFace(p, e, true);
        break;
    case res::SkinLook::ChoicePanel:
        ChoicePanel(p, e);
        break;
    case res::SkinLook::PresetStorePanel:
        PresetStorePanel(p, e);
        break;
    case res::SkinLook::PairLinkPanel:
        PairLinkPanel(p, e);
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
    case res::SkinLook::EqPanel:
        PaintEqPanel(p, e);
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
    case res::SkinLook::ListeningRoom:
        PaintListeningRoom(p, e);
        break;
    }
    // The painter must end before the image is converted, since it is still drawing into it.
    p.end();
    // Bitmap entries are flattened to RGB32, dropping alpha; other kinds keep it.
    if (e.kind == ResourceKind::Bitmap)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

QPoint CursorHotSpot(const res::SkinEntry&)
{
    // Fixed for every cursor entry, whatever its size: the top of the index finger drawn by
    // HandCursor.
    return { 10, 2 };
}
