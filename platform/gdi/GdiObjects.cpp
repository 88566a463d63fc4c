/*
 * Implements drawing objects as plain value records. Pens, brushes and regions store what they
 * were created with plus a created flag. Fonts build a QFont with fallback families and an em
 * pixel size derived from the height. Bitmaps wrap a premultiplied ARGB QImage whose null state
 * means "not created". A second create call replaces what the first set, and DeleteObject clears
 * the object, returning whether there was anything to delete. GetStockObject hands out shared
 * statics built on first use.
 */
#include "platform/gdi/GdiObjects.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/gdi/Resources.h"

namespace
{
// Arial's ascent plus descent, in ems: a cell height h is an em of h / 1.117.
constexpr double kArialCellPerEm = 1.117;

bool IsChineseFace(std::string_view face)
{
    // Any byte at or above 0x80, such as in a UTF-8 encoded face name, counts as Chinese before
    // the listed names are compared.
    for (unsigned char c : face)
        if (c >= 0x80)
            return true;
    for (std::string_view name : { "SimSun", "SimHei", "NSimSun", "Microsoft YaHei", "MingLiU", "PMingLiU" })
        if (face == name)
            return true;
    return false;
}

QStringList ResolveFamilies(const std::string& face)
{
    // The second family in each list is Qt's fallback for characters the first lacks, so Latin
    // faces can still render Chinese text.
    if (IsChineseFace(face))
        return { QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Liberation Sans") };
    if (face == "Times New Roman")
        return { QStringLiteral("Liberation Serif"), QStringLiteral("WenQuanYi Micro Hei") };
    return { QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei") };
}
} // namespace

COLORREF GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
        return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
        return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_3DHILIGHT:
        return RGB(255, 255, 255);
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    case COLOR_3DDKSHADOW:
        return RGB(105, 105, 105);
    case COLOR_3DLIGHT:
        return RGB(227, 227, 227);
    default:
        return RGB(0, 0, 0);
    }
}

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
QColor ToQColor(const ArgbColor& c)
{
    return QColor(c.r, c.g, c.b, c.a);
}
COLORREF FromQColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    m_style = style;
    // A width of 0 or below becomes 1.
    m_width = std::max(1, width);
    m_color = color;
    m_created = true;
    return TRUE;
}

BOOL CPen::CreateGeometricPen(int style, int width, COLORREF brushColor)
{
    return CreatePen(style | PS_GEOMETRIC, width, brushColor);
}

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush)
{
    // Hatched or other non-solid brushes are refused and leave the pen untouched.
    if (brush == nullptr || brush->lbStyle != BS_SOLID)
        return FALSE;
    return CreatePen(style, width, brush->lbColor);
}

BOOL CPen::DeleteObject()
{
    // A second DeleteObject returns FALSE because the flag is already cleared.
    const bool was = m_created;
    m_created = false;
    return was;
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    m_color = color;
    m_null = false;
    m_created = true;
    return TRUE;
}

BOOL CBrush::CreateNullBrush()
{
    // The colour stays as it was; only the null flag marks the brush as painting nothing.
    m_null = true;
    m_created = true;
    return TRUE;
}

BOOL CBrush::DeleteObject()
{
    const bool was = m_created;
    m_created = false;
    return was;
}

QColor CBrush::ToQColor() const
{
    return ::ToQColor(m_color);
}

bool CFont::CreateFont(int height, int weight, const std::string& face, bool italic, bool underline, bool strikeOut)
{
    // A zero height fails before any member changes, so an earlier font stays usable.
    if (height == 0)
        return false;
    m_height = height;
    m_face = face;
    QFont font;
    font.setFamilies(ResolveFamilies(face));
    const int cell = std::abs(height);
    // A negative height is already an em size.
    const int em = height > 0 ? static_cast<int>(std::lround(cell / kArialCellPerEm)) : cell;
    font.setPixelSize(std::max(1, em));
    // Weights map by thresholds: 0, negatives and 301 to 499 give normal, 1 to 300 light, and 650
    // demi-bold.
    font.setWeight(weight >= 800          ? QFont::Black
            : weight >= 700               ? QFont::Bold
            : weight >= 600               ? QFont::DemiBold
            : weight >= 500               ? QFont::Medium
            : weight > 0 && weight <= 300 ? QFont::Light
                                          : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    font.setHintingPreference(QFont::PreferFullHinting);
    m_font = font;
    m_created = true;
    return true;
}

bool CFont::CreateFontIndirect(const LOGFONT& lf)
{
    return CreateFont(
        lf.lfHeight, lf.lfWeight, lf.lfFaceName, lf.lfItalic != 0, lf.lfUnderline != 0, lf.lfStrikeOut != 0);
}

bool CFont::CreateStretched(const CFont& base, int percent)
{
    if (!base.m_created)
        return false;
    constexpr int kLeast = 1, kMost = 4000; // QFont's stretch range
    m_font = base.m_font;
    // Only the stretch changes; pixel size, weight and families carry over from base.
    m_font.setStretch(std::clamp(percent, kLeast, kMost));
    m_face = base.m_face;
    m_height = base.m_height;
    m_created = true;
    return true;
}

bool CFont::CreateResized(const CFont& base, int height, int percent)
{
    if (!base.m_created || height <= 0)
        return false;
    // This cannot fail because base was checked above; the pixel size it copied is then replaced.
    CreateStretched(base, percent);
    // Example: height 20 gives 20 / 1.117 = 17.9, an 18-pixel em.
    m_font.setPixelSize(std::max(1, static_cast<int>(std::lround(height / kArialCellPerEm))));
    m_height = height;
    return true;
}

bool CFont::CreatePointFont(int tenthsOfPoint, const std::string& face, int weight, int dotsPerInch)
{
    if (tenthsOfPoint <= 0 || dotsPerInch <= 0)
        return false;
    // Points to device pixels, as an em size.
    const int em = static_cast<int>(std::lround(tenthsOfPoint * static_cast<double>(dotsPerInch) / 720.0));
    // The height is negated so CreateFont takes it as an em size, not a cell height; italic,
    // underline and strike-out stay off.
    return CreateFont(-std::max(1, em), weight, face);
}

BOOL CFont::DeleteObject()
{
    const bool was = m_created;
    m_created = false;
    return was;
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    // The image is replaced even on failure, so a failed load leaves the bitmap empty rather than
    // keeping its earlier pixels.
    m_image = LoadBitmapResource(id);
    m_mono = false;
    return !m_image.isNull();
}

BOOL CBitmap::CreateCompatibleBitmap(int width, int height)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    m_image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(QColor(0, 0, 0));
    m_mono = false;
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* info) const
{
    if (info == nullptr || m_image.isNull())
        return 0;
    info->bmWidth = m_image.width();
    info->bmHeight = m_image.height();
    info->bmWidthBytes = static_cast<LONG>(m_image.bytesPerLine());
    // Storage is 32-bit for both kinds, so only the flag decides the reported depth, while the
    // stride comes from the real image.
    info->bmBitsPixel = m_mono ? 1 : 32;
    return static_cast<int>(sizeof(BITMAP));
}

BOOL CBitmap::CreateMonochromeBitmap(int width, int height)
{
    if (!CreateCompatibleBitmap(width, height))
        return FALSE;
    // A monochrome bitmap differs only by this flag; its pixels are the same black colour image.
    m_mono = true;
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (bits != nullptr)
        return FALSE;
    return planes == 1 && bitsPerPixel == 1 ? CreateMonochromeBitmap(width, height)
                                            : CreateCompatibleBitmap(width, height);
}

BOOL CBitmap::FromImage(const QImage& image)
{
    if (image.isNull())
        return FALSE;
    // The image is converted so the bitmap keeps the 32-bit premultiplied format the class
    // describes.
    m_image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_mono = false;
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    const bool was = !m_image.isNull();
    m_image = QImage();
    m_mono = false;
    return was;
}

BOOL CRgn::CreateRectRgn(int l, int t, int r, int b)
{
    m_region = QRegion(CRect(l, t, r, b).ToQRect());
    m_created = true;
    return TRUE;
}

void CRgn::AddRect(const RECT& r)
{
    m_region += CRect(r).ToQRect();
    // Adding to a region that was never created still marks it created, so AddRect alone can build
    // a region.
    m_created = true;
}

BOOL CRgn::DeleteObject()
{
    const bool was = m_created;
    m_region = QRegion();
    m_created = false;
    return was;
}

CGdiObject* GetStockObject(int index)
{
    // Function-local statics are built once, on the first call, and live for the program, so every
    // call returns the same objects.
    static CBrush white(RGB(255, 255, 255)), ltgray(RGB(192, 192, 192)), gray(RGB(128, 128, 128)),
        dkgray(RGB(64, 64, 64)), black(RGB(0, 0, 0));
    static CBrush null = [] {
        CBrush b;
        b.CreateNullBrush();
        return b;
    }();
    static CPen whitePen(PS_SOLID, 1, RGB(255, 255, 255)), blackPen(PS_SOLID, 1, RGB(0, 0, 0)), nullPen(PS_NULL, 1, 0);
    static CFont systemFont = [] {
        CFont f;
        f.CreateFont(16, FW_BOLD, "System");
        return f;
    }();
    static CFont guiFont = [] {
        CFont f;
        // 80 tenths at 96 dpi gives an 11-pixel em; the System font's cell height of 16 above
        // gives 14.
        f.CreatePointFont(80, "MS Shell Dlg");
        return f;
    }();
    switch (index) {
    case WHITE_BRUSH:
        return &white;
    case LTGRAY_BRUSH:
        return &ltgray;
    case GRAY_BRUSH:
        return &gray;
    case DKGRAY_BRUSH:
        return &dkgray;
    case BLACK_BRUSH:
        return &black;
    case NULL_BRUSH:
        return &null;
    case WHITE_PEN:
        return &whitePen;
    case BLACK_PEN:
        return &blackPen;
    case NULL_PEN:
        return &nullPen;
    case SYSTEM_FONT:
        return &systemFont;
    case DEFAULT_GUI_FONT:
        return &guiFont;
    // Unknown indexes return null; HOLLOW_BRUSH shares NULL_BRUSH's value and so shares its case.
    default:
        return nullptr;
    }
}
