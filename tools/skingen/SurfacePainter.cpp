#include "SurfacePainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>

#include "Look.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Styles.h"
#include "res/DialogScales.h"
#include "res/SurfaceControls.h"
#include "res/SurfaceTemplate.h"

namespace
{

using look::kAccent;
using look::kLightText;
using look::kPanel;
using look::kPanelLine;
using look::kSlate;
using look::kSlateLine;
const QColor kCar(200, 204, 216);
const QColor kGlass(120, 140, 170);

struct Label {
    const char* en;
    const char* zh;
};

QFont Font(bool chinese, int pixels, bool bold = false)
{
    QFont font;
    if (chinese)
        font.setFamilies({ QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Liberation Sans") });
    else
        font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei") });
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void Text(QPainter& p, const QRect& box, const Label& label, bool chinese, int pixels, const QColor& ink,
    int flags = Qt::AlignCenter, bool bold = false)
{
    p.setFont(Font(chinese, pixels, bold));
    p.setPen(ink);
    p.drawText(box, flags | Qt::TextWordWrap, QString::fromUtf8(chinese ? label.zh : label.en));
}

// A rounded field with a rim and a slight vertical gradient.
void Field(QPainter& p, const QRectF& box, const QColor& fill, const QColor& rim)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient down(box.topLeft(), box.bottomLeft());
    down.setColorAt(0, look::Shade(fill, 0.05));
    down.setColorAt(1, look::Shade(fill, -0.04));
    p.setPen(QPen(rim, 1));
    p.setBrush(down);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), look::kRadius, look::kRadius);
    p.restore();
}

void TopBar(QPainter& p, bool zh)
{
    QLinearGradient down(0, 0, 0, 30);
    down.setColorAt(0, look::kSlateHigh);
    down.setColorAt(1, kSlate);
    p.fillRect(0, 0, 1280, 30, down);
    p.fillRect(0, 30, 1280, 2, look::kAccentDeep);
    // Labels in the gaps before their controls (master level 171, power-on
    // delay 566, input source 711, noise gate 860, mix toggle 963).
    Text(p, QRect(120, 0, 48, 30), { "VOL", "总音量" }, zh, 13, kLightText);
    Text(p, QRect(470, 0, 92, 30), { "ON Delayer", "开机延时" }, zh, 13, kLightText);
    Text(p, QRect(618, 0, 90, 30), { "InPut", "主通道音源" }, zh, 13, kLightText);
    Text(p, QRect(786, 0, 72, 30), { "Noise", "噪门控制" }, zh, 13, kLightText);
    Text(p, QRect(933, 1, 28, 28), { "Mix", "辅助音源" }, zh, zh ? 10 : 12, kLightText);
}

// A neutral box with the program's name over a small response curve.
void Logo(QPainter& p, const res::SkinEntry& e)
{
    const QRectF box(4, 34, 220, 84);
    Field(p, box, kSlate, kSlateLine);
    p.setFont(Font(false, 28, true));
    p.setPen(kLightText);
    p.drawText(QRectF(4, 40, 220, 40), Qt::AlignCenter, QString::fromUtf8(e.label));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath curve;
    curve.moveTo(40, 100);
    curve.cubicTo(80, 100, 90, 86, 114, 92);
    curve.cubicTo(138, 98, 150, 104, 188, 96);
    p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.restore();
}

void Crossover(QPainter& p, bool zh)
{
    Field(p, QRectF(4, 122, 220, 116), kPanel, kPanelLine);
    QLinearGradient down(0, 123, 0, 147);
    down.setColorAt(0, look::kSlateHigh);
    down.setColorAt(1, kSlate);
    p.fillRect(QRectF(5, 123, 218, 24), down);
    p.fillRect(QRectF(5, 147, 218, 1), kAccent);
    Text(p, QRect(8, 123, 96, 24), { "HPF", "高通滤波器" }, zh, 13, kLightText, Qt::AlignCenter, true);
    Text(p, QRect(124, 123, 96, 24), { "LPF", "低通滤波器" }, zh, 13, kLightText, Qt::AlignCenter, true);
    const QColor ink(30, 30, 40);
    // Row labels between the two columns (edits at y 155, selectors at 183 and 212).
    Text(p, QRect(90, 152, 49, 20), { "HZ", "频率" }, zh, 12, ink);
    Text(p, QRect(90, 183, 49, 20), { "Oct", "斜率" }, zh, 12, ink);
    Text(p, QRect(90, 212, 49, 20), { "Type", "类型率" }, zh, 12, ink);
}

void Car(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // Body, front at the top.
    QPainterPath body;
    body.addRoundedRect(QRectF(72, 256, 100, 214), 34, 40);
    p.setPen(QPen(kSlateLine, 2));
    p.setBrush(kCar);
    p.drawPath(body);
    // Wheels.
    p.setPen(Qt::NoPen);
    p.setBrush(kSlate);
    for (const QRectF& wheel :
        { QRectF(66, 292, 7, 30), QRectF(171, 292, 7, 30), QRectF(66, 404, 7, 30), QRectF(171, 404, 7, 30) })
        p.drawRoundedRect(wheel, 2, 2);
    // Windscreen and rear window.
    p.setBrush(kGlass);
    const QPointF front[] = { { 84, 300 }, { 160, 300 }, { 152, 322 }, { 92, 322 } };
    p.drawPolygon(front, 4);
    const QPointF rear[] = { { 92, 432 }, { 152, 432 }, { 158, 450 }, { 86, 450 } };
    p.drawPolygon(rear, 4);
    // Seats.
    p.setPen(QPen(kSlateLine, 1));
    p.setBrush(kPanel);
    for (const QRectF& seat : { QRectF(90, 334, 26, 28), QRectF(128, 334, 26, 28), QRectF(88, 384, 68, 30) })
        p.drawRoundedRect(seat, 5, 5);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void SpeakerMap(QPainter& p, bool zh)
{
    Field(p, QRectF(4, 242, 220, 264), kPanel, kPanelLine);
    Car(p);
    // Delay units beside their buttons (cm at x 48, ms at 108, Inch at 168; y 490).
    const QColor ink(30, 30, 40);
    Text(p, QRect(64, 488, 40, 18), { "cm", "厘米" }, zh, 12, ink, Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRect(124, 488, 40, 18), { "ms", "毫秒" }, zh, 12, ink, Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRect(184, 488, 38, 18), { "Inch", "英寸" }, zh, 12, ink, Qt::AlignLeft | Qt::AlignVCenter);
}

void EqualiserButtons(QPainter& p)
{
    Field(p, QRectF(4, 508, 220, 32), kPanel, kPanelLine);
}

// A shade under the other dark fields: the legend's blue stays at 4.5:1 up to the lighter top.
void GraphFrame(QPainter& p)
{
    Field(p, QRectF(228, 34, 1048, 264), look::Shade(kSlate, -0.1), kSlateLine);
}

void EqualiserPanel(QPainter& p)
{
    Field(p, QRectF(228, 302, 1048, 238), kPanel, kPanelLine);
    // A +-20 dB scale with its grid, and a line per band.
    const int top = 322, bottom = 518, left = 282, right = 1262;
    p.setFont(Font(false, 11));
    const QColor ink(30, 30, 40);
    for (int k = 0; k <= 4; ++k) {
        const int db = 20 - 10 * k;
        const int y = top + (bottom - top) * k / 4;
        p.fillRect(left, y, right - left, 1, db == 0 ? kSlateLine : kPanelLine);
        p.setPen(ink);
        p.drawText(QRect(232, y - 8, 46, 16), Qt::AlignRight | Qt::AlignVCenter,
            db > 0 ? QStringLiteral("+%1dB").arg(db) : QStringLiteral("%1dB").arg(db));
    }
    for (int band = 0; band < 31; ++band) {
        const int x = left + 10 + (right - left - 20) * band / 30;
        p.fillRect(x, top, 1, bottom - top, QColor(190, 194, 208));
    }
}

void Strips(QPainter& p)
{
    // Ten cells, one per output strip (select buttons from x 13 in steps of about 128).
    for (int n = 0; n < 10; ++n)
        Field(p, QRectF(n * 128 + 2, 544, 124, 140), kPanel, kPanelLine);
}

// A dark field under every numeric edit of the surface: the edits draw their
// value in white on what lies under them. The speaker places' delay edits
// show only while a role uses them: the view draws their fields.
void EditFields(QPainter& p)
{
    const DialogTemplate t = res::SurfaceTemplate();
    // The surface's own scale, as the view lays the edits out.
    const CDialogUnits units = res::DialogUnitsFor(t.id, t.fontFace, t.fontPoints);
    const auto places = res::SpeakerPlaces();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const DialogItemTemplate& item : t.items) {
        res::SurfaceClass memberClass {};
        if ((item.style & WS_VISIBLE) == 0 || !res::SurfaceClassOf(item.id, memberClass)
            || memberClass != res::SurfaceClass::NumEdit
            || std::ranges::any_of(places, [&](const res::SpeakerPlace& place) { return place.edit == item.id; }))
            continue;
        const QRectF box(
            units.ToPixelsX(item.x), units.ToPixelsY(item.y), units.ToPixelsX(item.cx), units.ToPixelsY(item.cy));
        p.setPen(QPen(kSlateLine, 1));
        p.setBrush(kSlate);
        p.drawRoundedRect(box.adjusted(-3.5, -1.5, 3.5, 1.5), 3, 3);
    }
    p.restore();
}

} // namespace

void PaintSurface(QPainter& p, const res::SkinEntry& e)
{
    const bool zh = e.lang == res::SkinLang::Chinese;
    p.fillRect(0, 0, e.width, e.height, ToQColor(e.back));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    TopBar(p, zh);
    Logo(p, e);
    Crossover(p, zh);
    SpeakerMap(p, zh);
    EqualiserButtons(p);
    GraphFrame(p);
    EqualiserPanel(p);
    Strips(p);
    EditFields(p);
}
