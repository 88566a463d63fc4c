#pragma once
// The gallery: every window of the program drawn offscreen in both
// languages, for a person to judge and for the contrast checks. Shots are
// written as PNGs to the folder SABRELI_GALLERY_DIR names (the build's
// gallery folder without it), with a contact sheet of them all.

#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class CWnd;

namespace gallery
{

// A window shown in one language: its picture and the window itself (alive
// while the callback runs).
struct Shot {
    std::string name; // file name without ".png", e.g. "main-en"
    QImage image;
    CWnd* window;
    // Where the window's client origin lies in the image.
    QPoint origin = QPoint(0, 0);
};

// Draws every window in both languages and hands each shot to seen while the
// window still exists.
void DrawEveryWindow(const std::function<void(const Shot&)>& seen);

// What the window shows, children and hosted widgets included.
QImage Picture(CWnd& window);

// The folder the pictures go to.
QString OutputFolder();
// The image at the size SABRELI_GALLERY_SCALE asks for (0.1 to 1; whole without it).
QImage Scaled(const QImage& image);

// The shots side by side in rows, each under its name, scaled to width.
QImage ContactSheet(const std::vector<std::pair<std::string, QImage>>& shots, int width);

// Contrast ratio of two colours by their relative luminance (1 to 21).
double Contrast(QRgb a, QRgb b);

// The contrast of a text drawn inside box: between the colour most of the
// box shows (its ground) and the pixel that stands out most from it.
double TextContrast(const QImage& image, const QRect& box);

} // namespace gallery
