#pragma once
// Drawing objects: pens, brushes, fonts, bitmaps and regions. Sizes are in
// pixels at 96 dots per inch. A font's positive height is its cell height
// (ascent plus descent), as the skins' layouts were measured; a negative
// height is the em size. Objects are plain values owned by their creator; a
// device context only borrows the ones selected into it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

// Pen styles
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5, PS_INSIDEFRAME = 6;
constexpr int PS_STYLE_MASK = 0x0F;
constexpr int PS_ENDCAP_ROUND = 0x000, PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200, PS_ENDCAP_MASK = 0xF00;
constexpr int PS_JOIN_ROUND = 0x0000, PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000, PS_JOIN_MASK = 0xF000;
constexpr int PS_COSMETIC = 0x00000, PS_GEOMETRIC = 0x10000;

// Font weights
constexpr int FW_NORMAL = 400, FW_MEDIUM = 500, FW_BOLD = 700, FW_HEAVY = 900;

// Stock objects
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5,
              HOLLOW_BRUSH = NULL_BRUSH, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, SYSTEM_FONT = 13,
              DEFAULT_GUI_FONT = 17;

// System colour indexes for GetSysColor (a classic grey scheme)
constexpr int COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14,
              COLOR_BTNFACE = 15, COLOR_3DFACE = 15, COLOR_BTNSHADOW = 16, COLOR_3DSHADOW = 16, COLOR_GRAYTEXT = 17,
              COLOR_BTNTEXT = 18, COLOR_BTNHIGHLIGHT = 20, COLOR_3DHILIGHT = 20, COLOR_3DHIGHLIGHT = 20,
              COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22;
COLORREF GetSysColor(int index);

QColor ToQColor(COLORREF c);
QColor ToQColor(const ArgbColor& c);
COLORREF FromQColor(const QColor& c);

class CGdiObject
{
public:
    enum class Kind { Pen, Brush, Font, Bitmap, Region };
    virtual ~CGdiObject() = default;
    virtual Kind GetKind() const = 0;
    // True once created and not deleted.
    virtual bool IsCreated() const = 0;
};

// A brush description for geometric pens.
constexpr UINT BS_SOLID = 0;
struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    std::uintptr_t lbHatch = 0;
};

class CPen : public CGdiObject
{
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    // Cosmetic pen: style PS_SOLID, PS_DOT... (dots are 3 pixels on, 3 off), width in pixels (0 is 1).
    BOOL CreatePen(int style, int width, COLORREF color);
    // Geometric pen (PS_GEOMETRIC | style | end cap | join) of a solid brush's colour.
    BOOL CreateGeometricPen(int style, int width, COLORREF brushColor);
    // The same from a brush description (only solid brushes).
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush);
    BOOL DeleteObject();
    Kind GetKind() const override { return Kind::Pen; }
    bool IsCreated() const override { return m_created; }
    int Style() const { return m_style & PS_STYLE_MASK; }
    int FullStyle() const { return m_style; }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }
    bool IsGeometric() const { return (m_style & PS_GEOMETRIC) != 0; }

private:
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_color = 0;
    bool m_created = false;
};

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    // A brush that paints nothing (NULL_BRUSH).
    BOOL CreateNullBrush();
    BOOL DeleteObject();
    Kind GetKind() const override { return Kind::Brush; }
    bool IsCreated() const override { return m_created; }
    bool IsNull() const { return m_null; }
    COLORREF Color() const { return m_color; }
    QColor ToQColor() const;

private:
    COLORREF m_color = 0;
    bool m_null = false;
    bool m_created = false;
};

// A logical font description (the fields the program sets).
struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    std::string lfFaceName;
};

class CFont : public CGdiObject
{
public:
    // Creates the font; weight 400 is normal, 700 bold. False for a height of 0.
    // Times New Roman resolves to Liberation Serif, Arial and the other Latin
    // faces to Liberation Sans; Chinese text falls back to WenQuanYi Micro Hei.
    bool CreateFont(int height, int weight, const std::string& face, bool italic = false, bool underline = false,
        bool strikeOut = false);
    bool CreateFontIndirect(const LOGFONT& lf);
    // A copy of base drawn at percent of its width (1 to 4000); false when
    // base is not created.
    bool CreateStretched(const CFont& base, int percent);
    // A copy of base of another cell height (positive, as CreateFont takes
    // it) drawn at percent of its width; false when base is not created or
    // the height is not positive.
    bool CreateResized(const CFont& base, int height, int percent);
    // Point size in tenths of a point at 96 dots per inch (90 is 9 points, 12
    // pixels em), or at a device's resolution (a printer's).
    bool CreatePointFont(int tenthsOfPoint, const std::string& face, int weight = FW_NORMAL, int dotsPerInch = 96);
    BOOL DeleteObject();
    Kind GetKind() const override { return Kind::Font; }
    bool IsCreated() const override { return m_created; }
    int Height() const { return m_height; }
    const std::string& Face() const { return m_face; }
    const QFont& Font() const { return m_font; }

private:
    QFont m_font;
    std::string m_face;
    int m_height = 0;
    bool m_created = false;
};

class CDC;

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
};

// A bitmap is an image in 32-bit premultiplied ARGB; a monochrome bitmap
// holds only black and white pixels and follows the monochrome blit rules.
class CBitmap : public CGdiObject
{
public:
    // Loads the bitmap resource of this id. False, with an empty bitmap and a
    // reported error, when the id does not exist.
    BOOL LoadBitmap(UINT id);
    // A colour bitmap of this size, black (the context is not needed).
    BOOL CreateCompatibleBitmap(int width, int height);
    BOOL CreateCompatibleBitmap(CDC*, int width, int height) { return CreateCompatibleBitmap(width, height); }
    // Size and depth; 0 when the bitmap is empty.
    int GetBitmap(BITMAP* info) const;
    // A monochrome bitmap of this size, black.
    BOOL CreateMonochromeBitmap(int width, int height);
    // One plane of 1 bit per pixel gives a monochrome bitmap, else colour;
    // initial bits are not supported (null only).
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL FromImage(const QImage& image);
    BOOL DeleteObject();
    Kind GetKind() const override { return Kind::Bitmap; }
    bool IsCreated() const override { return !m_image.isNull(); }
    bool IsMonochrome() const { return m_mono; }
    CSize GetSize() const { return { m_image.width(), m_image.height() }; }
    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
    bool m_mono = false;
};

class CRgn : public CGdiObject
{
public:
    BOOL CreateRectRgn(int l, int t, int r, int b);
    BOOL CreateRectRgnIndirect(const RECT& r) { return CreateRectRgn(r.left, r.top, r.right, r.bottom); }
    // RGN_OR of the rectangle into this region.
    void AddRect(const RECT& r);
    BOOL DeleteObject();
    Kind GetKind() const override { return Kind::Region; }
    bool IsCreated() const override { return m_created; }
    bool PtInRegion(int x, int y) const { return m_region.contains(QPoint(x, y)); }
    const QRegion& Region() const { return m_region; }

private:
    QRegion m_region;
    bool m_created = false;
};

// Shared stock objects (never deleted).
CGdiObject* GetStockObject(int index);
