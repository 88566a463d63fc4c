#pragma once
// Pictures compared against references committed with the tests. With
// SABRELI_UPDATE_REFERENCES=1 the pictures are written as the new references
// instead.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>

namespace reference
{

// Text may render a shade apart between machines: a pixel differs when a
// channel strays by more than kTolerance, and a picture changed when
// kMostDiffering pixels or more differ.
constexpr int kTolerance = 48;
constexpr int kMostDiffering = 200;

// Pixels of two pictures of one size whose channels differ by more than tolerance.
inline int DifferentPixels(const QImage& a, const QImage& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++count;
        }
    return count;
}

inline bool Updating()
{
    return qgetenv("SABRELI_UPDATE_REFERENCES") == "1";
}

// Whether picture matches the reference in file (a PNG); when updating,
// writes it there instead.
inline testing::AssertionResult Matches(const QImage& picture, const QString& file)
{
    const QImage shot = picture.convertToFormat(QImage::Format_RGB32);
    if (Updating()) {
        if (!shot.save(file))
            return testing::AssertionFailure() << "cannot write " << file.toStdString();
        return testing::AssertionSuccess();
    }
    const QImage reference = QImage(file).convertToFormat(QImage::Format_RGB32);
    if (reference.isNull())
        return testing::AssertionFailure()
            << "no reference " << file.toStdString() << ": run the test with SABRELI_UPDATE_REFERENCES=1 to create it";
    if (reference.size() != shot.size())
        return testing::AssertionFailure()
            << file.toStdString() << " is " << reference.width() << " x " << reference.height() << ", the picture "
            << shot.width() << " x " << shot.height();
    const int differing = DifferentPixels(shot, reference, kTolerance);
    if (differing >= kMostDiffering)
        return testing::AssertionFailure() << differing << " pixels differ from " << file.toStdString() << " (at most "
                                           << kMostDiffering - 1 << " may)";
    return testing::AssertionSuccess();
}

} // namespace reference
