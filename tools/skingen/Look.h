#pragma once
// The skins' shared visual language (docs/look.md): the palette, the raised
// face with its gradient and rounded corners, and labels that fit their face.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "res/SkinTable.h"

namespace look
{

// The palette, taken from the response graph.
inline const QColor kGround(227, 228, 238); // the shared background brush
inline const QColor kSlate(41, 41, 49); // dark fields
inline const QColor kSlateHigh(58, 60, 72); // the top of a slate gradient
inline const QColor kSlateLine(90, 96, 110); // rims on dark fields
inline const QColor kPanel(214, 216, 228); // light panels on the ground
inline const QColor kPanelLine(150, 154, 170); // rims of light panels
inline const QColor kAccent(90, 180, 255); // light blue: hover ink, marks
inline const QColor kAccentDeep(0, 84, 150); // blue faces
inline const QColor kLightText(232, 234, 242); // text on dark fields
inline const QColor kDarkText(30, 30, 40); // text on light fields

constexpr double kRadius = 4.0; // corner radius of faces and panels
constexpr double kGradient = 0.10; // a face's gradient: this much lighter at the top, darker at the bottom

// c moved towards white (amount > 0) or black (amount < 0), amount in -1..1.
QColor Shade(const QColor& c, double amount);

// A raised face filling box: rounded corners, a vertical gradient around fill,
// a rim and a one-pixel highlight under the top edge. Pressed faces are lit
// from below.
void Face(QPainter& p, const QRectF& box, const QColor& fill, const QColor& rim, double radius, bool pressed = false);

// The label font of an entry's language.
QFont LabelFont(res::SkinLang lang, int pixels, bool bold = false);

// The largest size from pixels down to minPixels at which text fits width.
QFont FittingFont(res::SkinLang lang, const QString& text, double width, int pixels, int minPixels, bool bold = false);

} // namespace look
