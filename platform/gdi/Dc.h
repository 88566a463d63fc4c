#pragma once
// A device context: drawing state (pen, brush, font, colours, modes, origin,
// clipping) over a QImage, with the drawing operations the controls use.
// Coordinates are logical; device = logical - window origin + viewport origin.
// One-pixel lines and frames are rasterised as the platform's cosmetic pens
// do: the end point of a line is not drawn, dotted pens draw 3 pixels on and
// 3 off, and opaque background mode fills the gaps with the background colour.
// Blits combine pixels by raster operation; a monochrome source or target
// follows the colour rules of monochrome bitmaps (see BitBlt).
// User-interface thread only.

#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"
#include "platform/gdi/GdiObjects.h"

// Text drawing flags
constexpr UINT DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
               DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
               DT_NOPREFIX = 0x800, DT_PATH_ELLIPSIS = 0x4000, DT_END_ELLIPSIS = 0x8000, DT_MODIFYSTRING = 0x10000,
               DT_WORD_ELLIPSIS = 0x40000;

// Background modes
constexpr int TRANSPARENT = 1, OPAQUE = 2;

// Raster operations of blits
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6, MERGEPAINT = 0x00BB0226,
                PATCOPY = 0x00F00021, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042,
                WHITENESS = 0x00FF0062;

// Line raster operations
constexpr int R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_COPYPEN = 13, R2_WHITE = 16;

// Stretch modes and fill modes
constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;
constexpr int ALTERNATE = 1, WINDING = 2;

// Edges
constexpr UINT BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER, EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
               EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER, EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_RECT = 0xF, BF_ADJUST = 0x2000;

// Device capability indices (a screen or memory DC answers 96 to each; the printer context its real values)
constexpr int HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, NUMCOLORS = 24, LOGPIXELSX = 88, LOGPIXELSY = 90;

// Clip results
constexpr int NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3, ERROR_REGION = 0;

struct TEXTMETRIC {
    LONG tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0, tmAveCharWidth = 0,
         tmMaxCharWidth = 0;
};

class CDC;
// A device context handle, as draw-item records carry it.
using HDC = CDC*;

class CDC
{
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // --- targets ---
    // Makes this a memory device context; it draws into the bitmap selected
    // into it (nothing until one is). pDC may be null (the screen).
    BOOL CreateCompatibleDC(CDC* pDC);
    // Draws into an image that the caller owns and keeps alive.
    BOOL AttachImage(QImage* image);
    BOOL DeleteDC();
    bool IsPrinting() const { return m_printing; }
    void SetPrinting(bool printing) { m_printing = printing; }
    bool IsMemoryDC() const { return m_memory; }
    bool IsMonochrome() const { return m_bitmap != nullptr && m_bitmap->IsMonochrome(); }
    // The device surface, or null.
    QImage* GetImage() const { return m_target; }
    // This context when it draws somewhere (or is a memory context), else null.
    HDC GetSafeHdc() { return (m_target != nullptr || m_memory) ? this : nullptr; }
    static CDC* FromHandle(HDC hdc) { return hdc; }

    // --- objects; each returns the previously selected object of its kind ---
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const { return m_pen; }
    CBrush* GetCurrentBrush() const { return m_brush; }
    CFont* GetCurrentFont() const { return m_font; }
    CBitmap* GetCurrentBitmap() const { return m_bitmap; }

    // --- attributes; each setter returns the previous value ---
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    int SetROP2(int mode);
    int GetROP2() const { return m_rop2; }
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return m_stretchMode; }
    int SetPolyFillMode(int mode);
    CPoint SetWindowOrg(int x, int y);
    CPoint GetWindowOrg() const { return m_windowOrg; }
    CPoint SetViewportOrg(int x, int y);
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const { return m_viewportOrg; }
    void LPtoDP(RECT* rect) const;
    void DPtoLP(RECT* rect) const;
    // Saves the whole state; RestoreDC(-1) restores the last saved one.
    int SaveDC();
    BOOL RestoreDC(int saved);
    // Always 96, as the whole program lays out at 96 dots per inch.
    int GetDeviceCaps(int index) const;

    // --- clipping (logical coordinates) ---
    int GetClipBox(RECT* rect) const;
    int IntersectClipRect(const RECT& rect);
    int ExcludeClipRect(const RECT& rect);
    // Null removes the clipping; a region is in device coordinates.
    int SelectClipRgn(const CRgn* region);

    // --- lines and shapes ---
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(const POINT& p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(const POINT& p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_pos; }
    BOOL Polyline(const POINT* points, int count);
    // Outline with the pen, inside with the brush; right and bottom exclusive.
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(const RECT& rc) { return Rectangle(rc.left, rc.top, rc.right, rc.bottom); }
    BOOL RoundRect(const RECT& rc, const POINT& ellipse);
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Ellipse(const RECT& rc) { return Ellipse(rc.left, rc.top, rc.right, rc.bottom); }
    BOOL Polygon(const POINT* points, int count);
    void FillRect(const RECT& rc, const CBrush* brush);
    // Fills with the colour; like the platform's, it leaves the colour as the background colour.
    void FillSolidRect(const RECT& rc, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
    {
        FillSolidRect(CRect(x, y, x + cx, y + cy), color);
    }
    void FrameRect(const RECT& rc, const CBrush* brush);
    void InvertRect(const RECT& rc);
    void Draw3dRect(const RECT& rc, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL DrawEdge(RECT* rc, UINT edge, UINT flags);
    // Dotted frame by inversion; drawing it twice removes it.
    void DrawFocusRect(const RECT& rc);

    // --- text ---
    // Text at (x, y) as its top-left corner.
    BOOL TextOut(int x, int y, const std::string& text);
    // Draws UTF-8 text in the rectangle by the DT_ flags; returns the text
    // height. DT_CALCRECT only measures, setting the rectangle's right and
    // bottom edges. '&' marks a prefix unless DT_NOPREFIX.
    int DrawText(const std::string& text, RECT* rc, UINT format);
    // The same; with DT_MODIFYSTRING an ellipsis shortens the text in place.
    int DrawText(std::string* text, RECT* rc, UINT format);
    CSize GetTextExtent(const std::string& text) const;
    BOOL GetTextMetrics(TEXTMETRIC* tm) const;

    // --- pixels and blits (logical coordinates) ---
    COLORREF SetPixel(int x, int y, COLORREF color);
    // CLR_INVALID outside the device.
    COLORREF GetPixel(int x, int y) const;
    // Combines the source's pixels with this device's by rop. A monochrome
    // source drawn on colour takes this context's text colour for black and
    // background colour for white; a colour source drawn on monochrome gives
    // white where it equals the source context's background colour, else black.
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
    // The same with the source rectangle scaled to the target's (nearest pixel;
    // negative sizes mirror).
    BOOL StretchBlt(
        int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight, DWORD rop);
    // Copies every source pixel except those of the key colour.
    BOOL TransparentBlt(
        int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight, COLORREF key);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    // Draws an image with its transparency blended over the device.
    void DrawImage(int x, int y, const QImage& image);
    void DrawImage(const RECT& target, const QImage& image);

    // A painter on the device with this context's transform and clipping, for
    // anti-aliased drawing (see Graphics.h); valid until the next operation.
    QPainter* Painter();
    // Ends any painter on this image (before the image is replaced or freed).
    static void ReleaseImage(const QImage* image);

protected:
    // The device's pixels in this device rectangle (transparent outside).
    virtual QImage ReadDevice(const QRect& deviceRect) const;
    void SetTarget(QImage* image);
    void SetDeviceClip(std::optional<QRegion> clip);
    void EndPainter() const;
    // Ends every painter on the device, before its pixels are read or written directly.
    void FlushImage() const;
    bool HasTarget() const { return m_target != nullptr && !m_target->isNull(); }

private:
    struct State {
        CPen* pen;
        CBrush* brush;
        CFont* font;
        COLORREF textColor, bkColor;
        int bkMode, rop2, stretchMode, fillMode;
        CPoint windowOrg, viewportOrg;
        std::optional<QRegion> clip;
    };

    static std::unordered_map<const QImage*, const CDC*>& ActivePainters();
    QPoint ToDevice(int x, int y) const;
    bool InClip(int dx, int dy) const;
    QRegion ClipOrDevice() const;
    void PreparePainter(QPainter& p) const;
    QPainter& BeginPainter();
    void PutPixel(int dx, int dy, QRgb color, int rop2);
    // Returns the pattern position after the line, to continue an outline.
    int PixelLine(int x0, int y0, int x1, int y1, const CPen& pen, int phase);
    void QtOutline(QPainter& p, const CPen& pen);
    bool PenIsNull() const;
    bool PenIsThin() const;
    QImage SourcePixels(CDC* src, int xSrc, int ySrc, int width, int height) const;
    void CombinePixels(int x, int y, const QImage& source, DWORD rop, bool srcMono, COLORREF srcBk);
    int DrawTextImpl(std::string* text, const std::string& in, RECT* rc, UINT format);

    QImage* m_target = nullptr;
    mutable std::unique_ptr<QPainter> m_painter;
    CBitmap* m_bitmap = nullptr;
    CPen* m_pen;
    CBrush* m_brush;
    CFont* m_font;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    int m_rop2 = R2_COPYPEN;
    int m_stretchMode = BLACKONWHITE;
    int m_fillMode = ALTERNATE;
    CPoint m_windowOrg, m_viewportOrg, m_pos;
    std::optional<QRegion> m_clip; // device coordinates; none = the whole device
    std::vector<State> m_saved;
    bool m_memory = false;
    bool m_printing = false;
};

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
