#include "RoomPainter.h"

#include <QFont>

#include "platform/gdi/GdiObjects.h"
#include "res/DelayManagerTemplate.h"

namespace
{

namespace dly = res::delay;

constexpr int U = dly::kPixelsPerUnit;

struct RoomTexts {
    const char* outputs[dly::kOutputs];
    const char* position;
    const char* unit;
};
constexpr RoomTexts kEnglish { { "Front Left", "Front Right", "Rear Left", "Rear Right", "Center", "Sub" },
    "Listening position", "Unit" };
constexpr RoomTexts kChinese { { "前左", "前右", "后左", "后右", "中置", "超低" }, "聆听位置", "单位" };

QFont LabelFont(const res::SkinEntry& e, int pixels, bool bold)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei") });
    if (e.lang == res::SkinLang::Chinese)
        font.setFamilies({ QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Liberation Sans") });
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QRectF Units(int x, int y, int cx, int cy)
{
    return QRectF(x * U, y * U, cx * U, cy * U);
}

} // namespace

void PaintListeningRoom(QPainter& p, const res::SkinEntry& e)
{
    const QColor ground = ToQColor(e.back), room = ToQColor(e.fill), ink = ToQColor(e.ink);
    const RoomTexts& t = e.lang == res::SkinLang::Chinese ? kChinese : kEnglish;
    p.fillRect(0, 0, e.width, e.height, ground);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // The room: a rounded floor between the boxes, above the bottom row of buttons.
    const QRectF floor = Units(70, 16, 126, 186);
    p.setPen(QPen(ink, 1.5));
    p.setBrush(room);
    p.drawRoundedRect(floor, 18, 18);

    // The title in the top-left corner, clear of the unit button.
    p.setPen(ink);
    p.setFont(LabelFont(e, 16, true));
    p.drawText(QRectF(12, 8, dly::kUnitX * U - 70, 28), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(e.label));

    // Each output's name over its box.
    p.setFont(LabelFont(e, 14, true));
    for (int i = 0; i < dly::kOutputs; ++i) {
        const QRectF above = Units(dly::kBoxX[i] - 10, dly::kBoxY[i] - 11, dly::kBoxWidth + dly::kSpinWidth + 20, 10);
        p.drawText(above, Qt::AlignCenter, QString::fromUtf8(t.outputs[i]));
    }
    // The seats: a ring around the position buttons, and their heading.
    const QRectF seats = Units(dly::kPositionX[0] - 8, dly::kPositionY[0] - 8,
        dly::kPositionX[2] - dly::kPositionX[0] + 26, dly::kPositionY[3] - dly::kPositionY[0] + 26);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1, Qt::DashLine));
    p.drawRoundedRect(seats, 10, 10);
    p.setPen(ink);
    p.setFont(LabelFont(e, 13, false));
    p.drawText(QRectF(seats.left() - 40, seats.top() - 24, seats.width() + 80, 20), Qt::AlignCenter,
        QString::fromUtf8(t.position));
    // The positions' numbers: over the buttons of the front row, under the one behind.
    p.setFont(LabelFont(e, 11, false));
    for (int k = 0; k < dly::kPositions; ++k) {
        const int y = k < 3 ? dly::kPositionY[k] - 7 : dly::kPositionY[k] + 10;
        p.drawText(Units(dly::kPositionX[k] - 2, y, 14, 7), Qt::AlignCenter, QString::number(k + 1));
    }
    p.setFont(LabelFont(e, 13, false));
    // The unit's label over its button, right of the room.
    p.drawText(Units(dly::kUnitX, dly::kUnitY - 11, 32, 10), Qt::AlignCenter, QString::fromUtf8(t.unit));
}
