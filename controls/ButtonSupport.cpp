/*
 * Helpers for the skinned buttons: loading the hand cursor, reading a draw type from a style,
 * stretching a bitmap, and dimming a face and its caption toward a fixed grey.
 */
#include "controls/ButtonSupport.h"

#include <QImage>

#include "platform/gdi/Dc.h"
#include "platform/ui/Wnd.h"

namespace buttons
{

HCURSOR LoadHandCursor()
{
    // A missing resource gives null, which SetHandOrArrow treats as the arrow.
    if (!ResourceExists(ResourceKind::Cursor, kHandCursorId))
        return nullptr;
    return LoadCursorResource(kHandCursorId);
}

void SetHandOrArrow(bool useHand, HCURSOR hand)
{
    ::SetCursor(useHand && hand != nullptr ? hand : LoadStandardCursor(IDC_ARROW));
}

int DrawTypeFromStyle(DWORD style)
{
    const DWORD type = style & 0xFF;
    // The check-box test runs first. Style 3 gives 2; style 9 gives (9 & 3) = 1, fails that test,
    // then passes (9 & 9) = 9 and gives 4; style 11 gives 2.
    if ((type & 3) == 3)
        return 2;
    if ((type & 9) == 9)
        return 4;
    return 0;
}

void StretchBitmap(const CBitmap& source, int width, int height, CBitmap* result)
{
    // The result is emptied first, so every early return leaves it empty.
    result->DeleteObject();
    if (!source.IsCreated() || width <= 0 || height <= 0)
        return;
    result->CreateCompatibleBitmap(width, height);
    CDC src;
    CDC dst;
    src.CreateCompatibleDC(nullptr);
    dst.CreateCompatibleDC(nullptr);
    CBitmap copy;
    // The source is copied into a new bitmap, so the const source is never selected into a DC.
    copy.FromImage(source.Image());
    CBitmap* oldSrc = src.SelectObject(&copy);
    CBitmap* oldDst = dst.SelectObject(result);
    dst.SetStretchBltMode(COLORONCOLOR);
    const CSize size = source.GetSize();
    dst.StretchBlt(0, 0, width, height, &src, 0, 0, size.cx, size.cy, SRCCOPY);
    src.SelectObject(oldSrc);
    dst.SelectObject(oldDst);
}

namespace
{
constexpr int kGreyRed = 120, kGreyGreen = 122, kGreyBlue = 132;
constexpr int kKeepPercent = 60;

// Keeps 60 % of the value and takes 40 % from the grey. For example, red 200 against grey 120
// gives (200 * 60 + 120 * 40) / 100 = 168.
int Toward(int value, int grey)
{
    return (value * kKeepPercent + grey * (100 - kKeepPercent)) / 100;
}
} // namespace

void DimBitmap(CBitmap& bitmap)
{
    QImage& image = bitmap.Image();
    if (image.isNull())
        return;
    // Converting first makes every scanline a row of 32-bit QRgb values, which the cast below
    // relies on; alpha is kept as it was.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgba(Toward(qRed(row[x]), kGreyRed), Toward(qGreen(row[x]), kGreyGreen),
                Toward(qBlue(row[x]), kGreyBlue), qAlpha(row[x]));
    }
}

COLORREF DimColor(COLORREF color)
{
    return RGB(
        Toward(GetRValue(color), kGreyRed), Toward(GetGValue(color), kGreyGreen), Toward(GetBValue(color), kGreyBlue));
}

} // namespace buttons
