// Every word a skin carries, and every value the surface's numeric edits
// draw on its background, meets the contrast rule of docs/look.md (4.5 : 1).

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Resources.h"
#include "platform/ui/Styles.h"
#include "res/DelayManagerTemplate.h"
#include "res/DialogScales.h"
#include "res/SkinTable.h"
#include "res/SurfaceControls.h"
#include "res/SurfaceTemplate.h"

namespace
{

double Luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The lowest contrast between ink and the pixels of column x from top to bottom.
double LeastContrast(const QImage& image, QRgb ink, int x, int top, int bottom)
{
    double least = 21;
    for (int y = top; y <= bottom; ++y)
        least = std::min(least, Contrast(ink, image.pixel(x, y)));
    return least;
}

// The lowest contrast between ink and the pixels of row y from left to right.
double LeastContrastAcross(const QImage& image, QRgb ink, int y, int left, int right)
{
    double least = 21;
    for (int x = left; x <= right; ++x)
        least = std::min(least, Contrast(ink, image.pixel(x, y)));
    return least;
}

TEST(SkinLegibility, EveryLabelContrastsWithTheFaceUnderItThroughItsGradient)
{
    int labelled = 0;
    for (const res::SkinEntry& e : res::SkinTable()) {
        if (e.label[0] == '\0' || e.look == res::SkinLook::AppIcon || e.look == res::SkinLook::Surface)
            continue;
        SCOPED_TRACE(e.id);
        const QImage image = QImage(ResourcePath(e.kind, e.id)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        const QRgb ink = ToQColor(e.ink).rgb();
        switch (e.look) {
        case res::SkinLook::Background: // the title on its band
            EXPECT_GE(LeastContrast(image, ink, 3, 1, 26), 4.5);
            break;
        case res::SkinLook::PresetStorePanel: // the title on its band; the choices' words (in the band's colour) on
                                              // the ground just left of them
            EXPECT_GE(LeastContrast(image, ink, 3, 1, 26), 4.5);
            EXPECT_GE(LeastContrast(image, ToQColor(e.fill).rgb(), 79, 169, 188), 4.5);
            EXPECT_GE(LeastContrast(image, ToQColor(e.fill).rgb(), 230, 169, 188), 4.5);
            break;
        case res::SkinLook::PairLinkPanel: // the title on its band; the directions' words on the ground
            EXPECT_GE(LeastContrast(image, ink, 3, 1, 26), 4.5);
            EXPECT_GE(LeastContrast(image, ToQColor(e.fill).rgb(), 170, 126, 148), 4.5);
            EXPECT_GE(LeastContrast(image, ToQColor(e.fill).rgb(), 490, 126, 148), 4.5);
            break;
        case res::SkinLook::ChoicePanel: // the prompt on the ground below the band
            EXPECT_GE(LeastContrast(image, ink, 3, 70, e.height - 1), 4.5);
            break;
        case res::SkinLook::EqPanel: // the row captions on the field, sampled just left of them
            EXPECT_GE(LeastContrast(image, ink, 1, 2, e.height - 3), 4.5);
            break;
        case res::SkinLook::ResetFace: // the words on the body left of the arrow, rim excluded
            EXPECT_GE(LeastContrast(image, ink, 3, 2, e.height - 3), 4.5);
            break;
        default: // the words on the face's body, rim excluded: the body's lightest and darkest rows, above
                 // and below the words, which may fill the face across
            EXPECT_GE(LeastContrastAcross(image, ink, 2, 3, e.width - 4), 4.5);
            EXPECT_GE(LeastContrastAcross(image, ink, e.height - 3, 3, e.width - 4), 4.5);
            break;
        }
        ++labelled;
    }
    EXPECT_GT(labelled, 50);
}

TEST(SkinLegibility, TheSurfaceLaysADarkFieldUnderEveryNumericEditButTheDelayEdits)
{
    // The edits draw their values in white on what lies under them. The
    // speaker places' delay edits show only while a role uses them: the view
    // draws their fields, the background none (a hidden edit leaves no field).
    const auto places = res::SpeakerPlaces();
    const DialogTemplate surface = res::SurfaceTemplate();
    const CDialogUnits units = res::DialogUnitsFor(surface.id, surface.fontFace, surface.fontPoints);
    const QRgb white = qRgb(255, 255, 255);
    for (const UINT background : { 284u, 285u }) {
        const QImage image = LoadBitmapResource(background);
        ASSERT_FALSE(image.isNull());
        int edits = 0, delays = 0;
        for (const DialogItemTemplate& item : surface.items) {
            res::SurfaceClass memberClass {};
            if ((item.style & WS_VISIBLE) == 0 || !res::SurfaceClassOf(item.id, memberClass)
                || memberClass != res::SurfaceClass::NumEdit)
                continue;
            SCOPED_TRACE(std::to_string(background) + ": edit " + std::to_string(item.id));
            const QRect box(
                units.ToPixelsX(item.x), units.ToPixelsY(item.y), units.ToPixelsX(item.cx), units.ToPixelsY(item.cy));
            double least = 21;
            std::map<QRgb, int> colours;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    least = std::min(least, Contrast(white, image.pixel(x, y)));
                    ++colours[image.pixel(x, y)];
                }
            if (std::ranges::any_of(places, [&](const res::SpeakerPlace& p) { return p.edit == item.id; })) {
                // Mostly the map's light ground (the car's outline may cross it).
                const QRgb ground
                    = std::ranges::max_element(colours, {}, [](const auto& c) { return c.second; })->first;
                EXPECT_LT(Contrast(white, ground), 4.5);
                ++delays;
            } else {
                EXPECT_GE(least, 4.5);
                ++edits;
            }
        }
        EXPECT_EQ(edits, 14); // master, power-on delay, two frequencies, ten levels
        EXPECT_EQ(delays, 16);
    }
}

TEST(SkinLegibility, TheDelayManagerNumbersItsFourListeningPositions)
{
    namespace dly = res::delay;
    constexpr int U = dly::kPixelsPerUnit;
    for (const UINT background : { dly::kBackgroundEnglish, dly::kBackgroundChinese }) {
        SCOPED_TRACE(background);
        const QImage image = LoadBitmapResource(background);
        ASSERT_FALSE(image.isNull());
        // The cell beside each position button that carries its number: above the
        // front row's buttons, below the one behind them.
        std::vector<QImage> cells;
        for (int k = 0; k < dly::kPositions; ++k) {
            const int y = k < 3 ? dly::kPositionY[static_cast<std::size_t>(k)] - 7
                                : dly::kPositionY[static_cast<std::size_t>(k)] + 10;
            const QImage cell
                = image.copy(QRect((dly::kPositionX[static_cast<std::size_t>(k)] - 2) * U, y * U, 14 * U, 7 * U));
            // The number stands out from the floor around it.
            const QRgb floor = cell.pixel(0, 0);
            double strongest = 1;
            for (int py = 0; py < cell.height(); ++py)
                for (int px = 0; px < cell.width(); ++px)
                    strongest = std::max(strongest, Contrast(floor, cell.pixel(px, py)));
            EXPECT_GE(strongest, 4.5) << "position " << k + 1;
            cells.push_back(cell);
        }
        for (std::size_t a = 0; a < cells.size(); ++a)
            for (std::size_t b = a + 1; b < cells.size(); ++b)
                EXPECT_NE(cells[a], cells[b]) << "positions " << a + 1 << " and " << b + 1 << " look alike";
    }
}

} // namespace
