#pragma once
// Word wrapping of drawn text: the lines a text breaks into at blanks so that
// each fits a width in the font's metrics. Line feeds end lines; carriage
// returns are dropped. A word wider than the width keeps a line of its own.

#include <QFontMetrics>
#include <QString>
#include <QStringList>

QStringList WrapWords(const QString& text, const QFontMetrics& metrics, int width);
