// Drawing operations checked on the pixels of an image.

#include <QFontInfo>
#include <QImage>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Diagnostics.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/MemDC.h"
#include "platform/gdi/TextWrap.h"

namespace
{

// The colour each Canvas is filled with, so an unchanged pixel reads back as kGround.
constexpr COLORREF kGround = RGB(10, 20, 30);

// A 40 x 30 image with a DC attached, so drawing through dc lands in image and At reads it back
// through the same DC.
struct Canvas {
    QImage image { 40, 30, QImage::Format_ARGB32_Premultiplied };
    CDC dc;
    Canvas()
    {
        image.fill(QColor(10, 20, 30));
        dc.AttachImage(&image);
    }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
};

// A bitmap of w x h pixels filled by f(x, y).
void MakeBitmap(CBitmap& bm, int w, int h, const std::function<COLORREF(int, int)>& f)
{
    // The bitmap is selected into a memory DC of its own and set pixel by pixel from f.
    bm.CreateCompatibleBitmap(w, h);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bm);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dc.SetPixel(x, y, f(x, y));
}

struct DrawCase {
    const char* name;
    std::function<void(CDC&)> draw;
    // Each tuple is a pixel and the colour it must have after draw runs on a fresh Canvas.
    std::vector<std::tuple<int, int, COLORREF>> expected; // x, y, colour
};

// A case's description as a test name: its words capitalised and joined.
std::string TestName(const std::string& description)
{
    // Non-alphanumeric characters are dropped and start a new word, and each word's first
    // character is upper-cased; for example "fill, right and bottom exclusive" becomes
    // "FillRightAndBottomExclusive", a valid gtest name.
    std::string name;
    bool wordStart = true;
    for (const char ch : description) {
        if (std::isalnum(static_cast<unsigned char>(ch)) == 0) {
            wordStart = true;
            continue;
        }
        name.push_back(wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch);
        wordStart = false;
    }
    return name;
}

class DrawingTable : public ::testing::TestWithParam<DrawCase>
{
};

TEST_P(DrawingTable, PixelsMatch)
{
    Canvas c;
    GetParam().draw(c.dc);
    for (const auto& [x, y, color] : GetParam().expected)
        EXPECT_EQ(c.At(x, y), color) << GetParam().name << " at " << x << "," << y;
}

// Shared across cases; SelectObject takes a non-const pointer, so the cases cast away const.
const CPen g_dotPen(PS_DOT, 1, RGB(255, 0, 0));
const CPen g_solidPen(PS_SOLID, 1, RGB(0, 255, 0));
const CBrush g_blueBrush(RGB(0, 0, 255));

INSTANTIATE_TEST_SUITE_P(
    Operations, DrawingTable,
    ::testing::Values(
        DrawCase{"fill, right and bottom exclusive",
                 [](CDC& dc) { dc.FillSolidRect(CRect(2, 3, 6, 8), RGB(200, 100, 50)); },
                 {{2, 3, RGB(200, 100, 50)}, {5, 7, RGB(200, 100, 50)}, {6, 7, kGround}, {5, 8, kGround},
                  {1, 3, kGround}}},
        DrawCase{"dotted line, opaque gaps, end point excluded",
                 [](CDC& dc) {
                     // From the expected pixels the dot pattern runs three on, three off: x 0 to 2
                     // red, 3 to 5 in the background colour, 6 red, 15 to 17 off, 18 and 19 on,
                     // and 20, the end point, is not drawn.
                     dc.SelectObject(const_cast<CPen*>(&g_dotPen));
                     dc.SetBkColor(RGB(0, 0, 80));
                     dc.MoveTo(0, 5);
                     dc.LineTo(20, 5);
                 },
                 {{0, 5, RGB(255, 0, 0)}, {2, 5, RGB(255, 0, 0)}, {3, 5, RGB(0, 0, 80)}, {5, 5, RGB(0, 0, 80)},
                  {6, 5, RGB(255, 0, 0)}, {17, 5, RGB(0, 0, 80)}, {19, 5, RGB(255, 0, 0)}, {20, 5, kGround}, {0, 4, kGround}}},
        DrawCase{"dotted line, transparent gaps",
                 [](CDC& dc) {
                     dc.SelectObject(const_cast<CPen*>(&g_dotPen));
                     // With transparent gaps, the off steps leave the ground: y 4 is untouched,
                     // and y 12, the end point, is not drawn.
                     dc.SetBkMode(TRANSPARENT);
                     dc.MoveTo(3, 0);
                     dc.LineTo(3, 12);
                 },
                 {{3, 0, RGB(255, 0, 0)}, {3, 4, kGround}, {3, 7, RGB(255, 0, 0)}, {3, 12, kGround}}},
        DrawCase{"rectangle: outline with the pen, inside with the brush",
                 [](CDC& dc) {
                     dc.SelectObject(const_cast<CPen*>(&g_solidPen));
                     dc.SelectObject(const_cast<CBrush*>(&g_blueBrush));
                     // The outline covers x 1 to 7 and y 1 to 5, so the right edge x = 8 and the
                     // bottom edge y = 6 stay as ground.
                     dc.Rectangle(1, 1, 8, 6);
                 },
                 {{1, 1, RGB(0, 255, 0)}, {7, 5, RGB(0, 255, 0)}, {4, 3, RGB(0, 0, 255)}, {8, 5, kGround},
                  {7, 6, kGround}}},
        DrawCase{"dotted rectangle: the pattern runs on round the corners",
                 [](CDC& dc) {
                     // Steps 0 to 2 are on and 3 is off along the top; the right column continues
                     // at step 4 for (4, 0), step 5 for (4, 1) and step 6, on again, for (4, 2).
                     dc.SelectObject(const_cast<CPen*>(&g_dotPen));
                     dc.SelectStockObject(NULL_BRUSH);
                     dc.SetBkMode(TRANSPARENT);
                     dc.Rectangle(0, 0, 5, 5);  // top row: steps 0..3, right column from step 4
                 },
                 {{0, 0, RGB(255, 0, 0)}, {3, 0, kGround}, {4, 0, kGround}, {4, 1, kGround}, {4, 2, RGB(255, 0, 0)},
                  {2, 2, kGround}}},
        DrawCase{"3-D rectangle",
                 [](CDC& dc) { dc.Draw3dRect(CRect(0, 0, 10, 10), RGB(255, 255, 255), RGB(0, 0, 0)); },
                 {{0, 0, RGB(255, 255, 255)}, {0, 8, RGB(255, 255, 255)}, {9, 0, RGB(0, 0, 0)},
                  {5, 9, RGB(0, 0, 0)}, {5, 5, kGround}}},
        DrawCase{"window origin shifts logical coordinates",
                 [](CDC& dc) {
                     // With the window origin at (100, 100), logical 100 maps to device 0, so the
                     // fill lands at device (0, 0) to (1, 1); the origin is reset afterwards.
                     dc.SetWindowOrg(100, 100);
                     dc.FillSolidRect(CRect(100, 100, 102, 102), RGB(1, 2, 3));
                     dc.SetWindowOrg(0, 0);
                 },
                 {{0, 0, RGB(1, 2, 3)}, {1, 1, RGB(1, 2, 3)}, {2, 2, kGround}}},
        DrawCase{"clipping",
                 [](CDC& dc) {
                     // The fill asks for 10 x 10, but only the 5 x 5 clip is painted.
                     dc.IntersectClipRect(CRect(0, 0, 5, 5));
                     dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(9, 9, 9));
                 },
                 {{4, 4, RGB(9, 9, 9)}, {5, 5, kGround}}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return TestName(info.param.name); });

TEST(Drawing, TextIsCentredInItsRectangle)
{
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    CFont font;
    ASSERT_TRUE(font.CreateFont(16, FW_NORMAL, "Arial"));
    // The face "Arial" resolves to the installed Liberation Sans family.
    EXPECT_EQ(font.Font().families().value(0), QStringLiteral("Liberation Sans"));
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CRect rc(20, 5, 100, 35);
    dc.DrawText("Hello", &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    // Builds the bounding box of dark pixels; since the image starts white, only the drawn text is
    // dark.
    int left = 1000, right = -1, top = 1000, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    EXPECT_GE(left, rc.left);
    EXPECT_LT(right, rc.right);
    // The ink's centre must lie within 2 px horizontally and 3 px vertically of the rectangle's
    // centre.
    EXPECT_NEAR((left + right) / 2.0, rc.CenterPoint().x, 2.0);
    EXPECT_NEAR((top + bottom) / 2.0, rc.CenterPoint().y, 3.0);

    // Measuring draws nothing and gives the text's size.
    CRect calc(0, 0, 0, 0);
    const QImage before = image;
    // DT_CALCRECT measures only: the image must not change, the returned height equals the
    // rectangle's height, and the width is within 4 px of the ink just found.
    const int h = dc.DrawText("Hello", &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(image, before);
    EXPECT_EQ(calc.Height(), h);
    EXPECT_NEAR(calc.Width(), right - left + 1, 4);

    // An ellipsis shortens a text that does not fit, in place.
    std::string longText = "A caption far too long for its tab";
    CRect narrow(0, 0, 60, 20);
    // DT_MODIFYSTRING writes the shortened text back; the original caption has 34 characters, so a
    // shorter result containing the ellipsis sequence shows it was cut.
    dc.DrawText(&longText, &narrow, DT_SINGLELINE | DT_CALCRECT | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_LT(longText.size(), 34u);
    EXPECT_NE(longText.find("\xE2\x80\xA6"), std::string::npos);
}

TEST(Drawing, ChineseTextUsesTheChineseFont)
{
    QImage image(60, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    CFont font;
    ASSERT_TRUE(font.CreateFont(16, FW_NORMAL, "宋体"));
    // The face resolves to the WenQuanYi Micro Hei family, and more than 20 dark pixels show that
    // the glyphs were drawn.
    EXPECT_EQ(font.Font().families().value(0), QStringLiteral("WenQuanYi Micro Hei"));
    dc.SelectObject(&font);
    dc.TextOut(2, 2, "音效");
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(ink, 20);
}

TEST(Drawing, BlitsCombineByRasterOperation)
{
    CBitmap src;
    MakeBitmap(src, 2, 1, [](int x, int) { return x == 0 ? RGB(0xF0, 0x0F, 0x33) : RGB(0, 0, 0); });
    CDC srcDC;
    srcDC.CreateCompatibleDC(nullptr);
    srcDC.SelectObject(&src);

    struct Case {
        DWORD rop;
        COLORREF expected;
    };
    // Worked per channel against source (F0, 0F, 33): AND gives (30, 0F, 03), OR gives (FC, FF,
    // 3F), XOR gives (CC, F0, 3C); the neighbour at (5, 4) proves only one pixel was written.
    const COLORREF dst = RGB(0x3C, 0xFF, 0x0F);
    for (const Case& c : { Case { SRCCOPY, RGB(0xF0, 0x0F, 0x33) }, Case { SRCAND, RGB(0x30, 0x0F, 0x03) },
             Case { SRCPAINT, RGB(0xFC, 0xFF, 0x3F) }, Case { SRCINVERT, RGB(0xCC, 0xF0, 0x3C) } }) {
        Canvas canvas;
        canvas.dc.FillSolidRect(CRect(0, 0, 10, 10), dst);
        canvas.dc.BitBlt(4, 4, 1, 1, &srcDC, 0, 0, c.rop);
        EXPECT_EQ(canvas.At(4, 4), c.expected) << std::hex << c.rop;
        EXPECT_EQ(canvas.At(5, 4), dst);
    }
    // XOR twice restores the target.
    Canvas canvas;
    canvas.dc.FillSolidRect(CRect(0, 0, 10, 10), dst);
    // XOR with the same source twice cancels out, for both the coloured pixel and the black one.
    canvas.dc.BitBlt(0, 0, 2, 1, &srcDC, 0, 0, SRCINVERT);
    canvas.dc.BitBlt(0, 0, 2, 1, &srcDC, 0, 0, SRCINVERT);
    EXPECT_EQ(canvas.At(0, 0), dst);
    EXPECT_EQ(canvas.At(1, 0), dst);
}

TEST(Drawing, ColourKeyMaskDrawsAroundTheKeyColour)
{
    // A 4 x 4 thumb whose border is the key colour, taken from its pixel (0, 0).
    constexpr COLORREF kKey = RGB(255, 0, 255), kBody = RGB(40, 200, 90);
    CBitmap thumb, mask;
    MakeBitmap(thumb, 4, 4, [](int x, int y) { return (x == 0 || y == 0 || x == 3 || y == 3) ? kKey : kBody; });
    mask.CreateBitmap(4, 4, 1, 1, nullptr);
    CDC thumbDC, maskDC;
    thumbDC.CreateCompatibleDC(nullptr);
    thumbDC.SelectObject(&thumb);
    maskDC.CreateCompatibleDC(nullptr);
    maskDC.SelectObject(&mask);
    // Key pixels become white in the mask, then black in the thumb.
    thumbDC.SetBkColor(thumbDC.GetPixel(0, 0));
    maskDC.BitBlt(0, 0, 4, 4, &thumbDC, 0, 0, SRCCOPY);
    thumbDC.SetTextColor(RGB(255, 255, 255));
    thumbDC.SetBkColor(RGB(0, 0, 0));
    thumbDC.BitBlt(0, 0, 4, 4, &maskDC, 0, 0, SRCAND);

    Canvas canvas;
    // With text black and background white, the mask's white key pixels keep the ground under
    // SRCAND and its black body pixels clear to zero; the SRCPAINT of the thumb, black at the key,
    // then leaves ground around the body.
    canvas.dc.SetTextColor(RGB(0, 0, 0));
    canvas.dc.SetBkColor(RGB(255, 255, 255));
    canvas.dc.BitBlt(10, 10, 4, 4, &maskDC, 0, 0, SRCAND);
    canvas.dc.BitBlt(10, 10, 4, 4, &thumbDC, 0, 0, SRCPAINT);
    EXPECT_EQ(canvas.At(10, 10), kGround);
    EXPECT_EQ(canvas.At(13, 11), kGround);
    EXPECT_EQ(canvas.At(11, 11), kBody);
    EXPECT_EQ(canvas.At(12, 12), kBody);

    // The same in one call.
    Canvas direct;
    CBitmap plain;
    MakeBitmap(plain, 4, 4, [](int x, int y) { return (x == 0 || y == 0 || x == 3 || y == 3) ? kKey : kBody; });
    CDC plainDC;
    plainDC.CreateCompatibleDC(nullptr);
    plainDC.SelectObject(&plain);
    // TransparentBlt skips every pixel equal to kKey in one call, giving the same result as the
    // two-pass mask.
    direct.dc.TransparentBlt(10, 10, 4, 4, &plainDC, 0, 0, 4, 4, kKey);
    EXPECT_EQ(direct.At(10, 10), kGround);
    EXPECT_EQ(direct.At(11, 12), kBody);
}

TEST(Drawing, GeometricPensAreWideWithTheirEndCaps)
{
    // Draws a width-5 white line along y = 15 from x = 10 to 30 and returns its leftmost white x;
    // the column at x = 20 must show exactly 5 white rows.
    auto leftmost = [](int cap) {
        Canvas c;
        LOGBRUSH brush { BS_SOLID, RGB(255, 255, 255), 0 };
        CPen pen;
        EXPECT_TRUE(pen.CreatePen(PS_GEOMETRIC | PS_SOLID | cap, 5, &brush));
        c.dc.SelectObject(&pen);
        c.dc.MoveTo(10, 15);
        c.dc.LineTo(30, 15);
        int left = 100, rows = 0;
        for (int x = 0; x < 40; ++x)
            if (c.At(x, 15) == RGB(255, 255, 255))
                left = std::min(left, x);
        for (int y = 0; y < 30; ++y)
            rows += c.At(20, y) == RGB(255, 255, 255) ? 1 : 0;
        EXPECT_EQ(rows, 5);
        return left;
    };
    const int flat = leftmost(PS_ENDCAP_FLAT), square = leftmost(PS_ENDCAP_SQUARE);
    EXPECT_EQ(flat, 10);
    // A square cap reaches 2 px before the start point, so 10 becomes 8; a flat cap stops at the
    // start point itself.
    EXPECT_EQ(square, 8); // half the width beyond the end
}

TEST(Drawing, StretchedBitmapTakesTheNearestPixels)
{
    CBitmap src;
    const COLORREF quad[4] = { RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0) };
    MakeBitmap(src, 2, 2, [&](int x, int y) { return quad[y * 2 + x]; });
    CDC srcDC;
    srcDC.CreateCompatibleDC(nullptr);
    srcDC.SelectObject(&src);
    Canvas canvas;
    canvas.dc.SetStretchBltMode(COLORONCOLOR);
    // Each source pixel covers a 4 x 4 block, so (3, 3) still takes source (0, 0) and (4, 0) takes
    // source (1, 0); (8, 8) lies outside the destination.
    canvas.dc.StretchBlt(0, 0, 8, 8, &srcDC, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(canvas.At(0, 0), quad[0]);
    EXPECT_EQ(canvas.At(3, 3), quad[0]);
    EXPECT_EQ(canvas.At(4, 0), quad[1]);
    EXPECT_EQ(canvas.At(0, 7), quad[2]);
    EXPECT_EQ(canvas.At(7, 7), quad[3]);
    EXPECT_EQ(canvas.At(8, 8), kGround);
    // A negative width mirrors (the source rectangle runs left from its origin).
    canvas.dc.StretchBlt(20, 0, 8, 8, &srcDC, 2, 0, -2, 2, SRCCOPY);
    EXPECT_EQ(canvas.At(20, 0), quad[1]);
    EXPECT_EQ(canvas.At(27, 0), quad[0]);
}

TEST(Drawing, MemoryDcCopiesBackOnceWithOrWithoutTheFirstCopy)
{
    for (const BOOL copyFirst : { TRUE, FALSE }) {
        Canvas canvas;
        canvas.dc.SetBkColor(RGB(250, 250, 250));
        canvas.dc.SetPixel(6, 6, RGB(7, 7, 7));
        {
            CRect area(5, 5, 15, 15);
            // With copyFirst the memory bitmap starts as a copy of the target, so (6, 6) keeps its
            // pixel; without it, the area starts in the target's background colour, which covers
            // (6, 6) when the whole area is copied back on destruction.
            CMemDC mem(&canvas.dc, &area, copyFirst);
            mem.FillSolidRect(CRect(10, 10, 12, 12), RGB(100, 0, 0));
            EXPECT_EQ(canvas.At(10, 10), kGround); // nothing reaches the target before the end
        }
        EXPECT_EQ(canvas.At(10, 10), RGB(100, 0, 0));
        EXPECT_EQ(canvas.At(6, 6), copyFirst ? RGB(7, 7, 7) : RGB(250, 250, 250));
        EXPECT_EQ(canvas.At(4, 4), kGround); // outside the rectangle
    }
}

TEST(Drawing, MyMemoryDcCoversTheClipBoxWithoutAFill)
{
    Canvas canvas;
    canvas.dc.IntersectClipRect(CRect(4, 4, 20, 12));
    {
        CMyMemDC mem(&canvas.dc);
        // The memory DC takes the target's clip box as its rectangle, and the fill reaches the
        // target only when mem goes out of scope.
        EXPECT_EQ(mem.Rect(), CRect(4, 4, 20, 12));
        mem.FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 200, 0));
        EXPECT_EQ(canvas.At(6, 6), kGround);
    }
    EXPECT_EQ(canvas.At(6, 6), RGB(0, 200, 0));
    // The memory bitmap is never filled, so (12, 8), inside the clip box but outside the fill, is
    // copied back black.
    EXPECT_EQ(canvas.At(12, 8), RGB(0, 0, 0)); // not filled: the new bitmap's black
    EXPECT_EQ(canvas.At(2, 2), kGround);
}

TEST(Drawing, MemoryDcOnAPrintingTargetDrawsStraightWithTheTargetsState)
{
    Canvas canvas;
    canvas.dc.SetPrinting(true);
    // On a printing target no memory DC is made: drawing goes straight through with the target's
    // origin, clip and text colour, so logical (0, 0) to (9, 9) becomes device (5, 5) to (14, 14).
    canvas.dc.SetWindowOrg(-5, -5); // logical (0, 0) is device (5, 5)
    canvas.dc.IntersectClipRect(CRect(0, 0, 10, 10));
    canvas.dc.SetTextColor(RGB(1, 2, 3));
    CMemDC mem(&canvas.dc, nullptr, TRUE);
    EXPECT_FALSE(mem.IsMemoryDC());
    EXPECT_EQ(mem.GetTextColor(), RGB(1, 2, 3));
    mem.FillSolidRect(CRect(0, 0, 20, 20), RGB(200, 0, 0));
    EXPECT_EQ(canvas.image.pixelColor(5, 5), QColor(200, 0, 0)); // at once, through the origin
    EXPECT_EQ(canvas.image.pixelColor(14, 14), QColor(200, 0, 0));
    EXPECT_EQ(canvas.image.pixelColor(15, 15), QColor(10, 20, 30)); // clipped
    EXPECT_EQ(canvas.image.pixelColor(4, 4), QColor(10, 20, 30));
}

TEST(Drawing, AntiAliasedCurveBlendsItsEdges)
{
    Canvas canvas;
    CGraphics g(&canvas.dc);
    // Clipped to x < 20, the 2-pixel line from (0, 0) to (39, 29) must leave fully white pixels as
    // well as blended ones, and no blended pixel at x 20 or beyond.
    g.SetClip(CRect(0, 0, 20, 30));
    const QPointF line[] = { { 0.0, 0.0 }, { 39.0, 29.0 } };
    g.DrawLines(ArgbColor { 255, 255, 255, 255 }, 2.0, line, 2);
    int partial = 0, full = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const COLORREF c = canvas.At(x, y);
            if (c == RGB(255, 255, 255))
                ++full;
            else if (c != kGround) {
                ++partial;
                EXPECT_LT(x, 20); // clipped
            }
        }
    EXPECT_GT(partial, 0);
    EXPECT_GT(full, 0);
}

} // namespace

namespace
{
TEST(Diagnostics, AssertionsReportFileAndLine)
{
    std::vector<std::string> errors;
    // The handler collects messages and is restored afterwards; only the false assertion reports,
    // with its text and this file's name, and in NDEBUG builds neither reports.
    const ErrorHandler previous = SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
    const int answer = 41;
    SABRELI_ASSERT(answer == 41);
    SABRELI_ASSERT(answer == 42);
    SetErrorHandler(previous);
#ifndef NDEBUG
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("answer == 42"), std::string::npos);
    EXPECT_NE(errors[0].find("DrawingTest.cpp"), std::string::npos);
#else
    EXPECT_TRUE(errors.empty());
#endif
}
} // namespace

TEST(Drawing, FacesResolveToInstalledFonts)
{
    struct Case {
        const char* face;
        const char* family;
    };
    for (const Case& c : { Case { "Arial", "Liberation Sans" }, Case { "Times New Roman", "Liberation Serif" },
             Case { "宋体", "WenQuanYi Micro Hei" } }) {
        CFont font;
        // 8 points at 1200 dots per inch is 8 * 1200 / 72 = 133.3, so the pixel size is 133.
        ASSERT_TRUE(font.CreatePointFont(80, c.face, FW_NORMAL, 1200));
        EXPECT_EQ(QFontInfo(font.Font()).family(), QString::fromLatin1(c.family)) << c.face;
        EXPECT_EQ(font.Font().pixelSize(), 133) << c.face; // 8 points at 1200 dots per inch
    }
}

// Word wrapping breaks at blanks between whole words, each word once, in order
// (digits: every word of two is as wide as the next).
TEST(Drawing, WrappedTextKeepsEveryWordOnceInOrder)
{
    const QFontMetrics metrics(QFont(QStringLiteral("Liberation Sans"), 12));
    // The limit is the width of "11 22" plus one pixel, so two two-digit words fit on a line and a
    // third does not.
    const int twoWords = metrics.horizontalAdvance(QStringLiteral("11 22")) + 1;
    const struct {
        const char* text;
        QStringList lines;
    } rows[] = {
        { "11 22 33 44", { "11 22", "33 44" } },
        { "11 22 33", { "11 22", "33" } },
        { "11\n22 33\r", { "11", "22 33" } },
        { "1122334455 6", { "1122334455", "6" } },
    };
    // A line break forces a new line and the trailing \r leaves no empty line; a word wider than
    // the limit stays whole on a line of its own.
    for (const auto& row : rows)
        EXPECT_EQ(WrapWords(QString::fromUtf8(row.text), metrics, twoWords).join(u'|'), row.lines.join(u'|'))
            << row.text;
}
