/*
 * Implements a GDI-style device context on a QImage. A CDC draws into a target image, either one
 * attached directly or the image of a bitmap selected into a memory context. Shapes and text go
 * through a lazily created QPainter that is reset from the context's state on each use.
 * Pixel-exact work (thin pen lines, focus rectangles, pattern blits, bit blits and SetPixel)
 * writes premultiplied ARGB32 scan lines directly, after FlushImage has ended every painter on
 * that image. A shared map records which context holds the painter on each image. Logical
 * coordinates become device coordinates by adding viewport origin minus window origin, and SaveDC
 * keeps a stack of states.
 */
#include "platform/gdi/Dc.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QStringList>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/TextWrap.h"

namespace
{
// Builds a fully opaque pixel from a COLORREF's channels; used wherever a GDI colour is written
// straight into the image.
constexpr QRgb Opaque(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

// Pixels are stored premultiplied, so the channels are unpremultiplied first; a fully transparent
// pixel gives black.
COLORREF FromRgb(QRgb p)
{
    const QRgb s = qUnpremultiply(p);
    return RGB(qRed(s), qGreen(s), qBlue(s));
}

// Result of a raster operation on two opaque colours (alpha of the source for a copy).
QRgb ApplyRop(DWORD rop, QRgb s, QRgb d)
{
    // Every combining code forces the result opaque; only the copy and unknown codes pass the
    // source alpha through. Example: SRCINVERT of 0xFFFF0000 with 0xFF00FF00 gives 0xFFFFFF00.
    const QRgb rgbMask = 0x00FFFFFFu;
    switch (rop) {
    case SRCCOPY:
        return s;
    case SRCPAINT:
        return 0xFF000000u | ((s | d) & rgbMask);
    case SRCAND:
        return 0xFF000000u | ((s & d) & rgbMask);
    case SRCINVERT:
        return 0xFF000000u | ((s ^ d) & rgbMask);
    case SRCERASE:
        return 0xFF000000u | ((s & ~d) & rgbMask);
    case NOTSRCCOPY:
        return 0xFF000000u | (~s & rgbMask);
    case NOTSRCERASE:
        return 0xFF000000u | (~(s | d) & rgbMask);
    case MERGEPAINT:
        return 0xFF000000u | ((~s | d) & rgbMask);
    default:
        return s;
    }
}

// Removes mnemonic ampersands: each & is dropped and the character after it is kept literally, so
// "&&" becomes "&" and "&File" becomes "File"; a trailing lone & disappears.
QString StripPrefix(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            if (i + 1 < s.size())
                out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

} // namespace

// A new context starts with the stock black pen, white brush and system font selected, and with no
// target, so drawing calls fail or do nothing until a target is set.
CDC::CDC()
    : m_pen(static_cast<CPen*>(GetStockObject(BLACK_PEN)))
    , m_brush(static_cast<CBrush*>(GetStockObject(WHITE_BRUSH)))
    , m_font(static_cast<CFont*>(GetStockObject(SYSTEM_FONT)))
{
}

CDC::~CDC()
{
    EndPainter();
}

// The given context is ignored: a memory context has no image until a bitmap is selected, and only
// memory contexts accept bitmaps.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    SetTarget(nullptr);
    m_memory = true;
    m_bitmap = nullptr;
    return TRUE;
}

// Draws straight into a caller-owned image; a null or empty image is refused and leaves the
// context unchanged.
BOOL CDC::AttachImage(QImage* image)
{
    if (image == nullptr || image->isNull())
        return FALSE;
    m_memory = false;
    m_bitmap = nullptr;
    SetTarget(image);
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    SetTarget(nullptr);
    m_bitmap = nullptr;
    m_memory = false;
    return TRUE;
}

// The painter is ended first because it is bound to the old image. A target in another format is
// converted in place to premultiplied ARGB32, the layout that the direct scan-line writes rely on.
void CDC::SetTarget(QImage* image)
{
    EndPainter();
    m_target = image;
    if (m_target != nullptr && m_target->format() != QImage::Format_ARGB32_Premultiplied)
        *m_target = m_target->convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The region is in device coordinates; it reaches the painter at the next PreparePainter and is
// used directly by InClip.
void CDC::SetDeviceClip(std::optional<QRegion> clip)
{
    m_clip = std::move(clip);
}

// The context that holds a painter on each image: one painter per image at a
// time, so a context that starts painting ends another's painter first.
std::unordered_map<const QImage*, const CDC*>& CDC::ActivePainters()
{
    // A function-local static, so every CDC shares one map, keyed by image address and holding raw
    // context pointers.
    static std::unordered_map<const QImage*, const CDC*> active;
    return active;
}

// Ends whichever context's painter is on image, this one included; that context's EndPainter
// removes the entry.
void CDC::ReleaseImage(const QImage* image)
{
    auto& active = ActivePainters();
    if (auto it = active.find(image); it != active.end())
        it->second->EndPainter();
}

// Called before any direct scan-line access, so that no painter, whether this context's or
// another's, is active on the image while its pixels are written.
void CDC::FlushImage() const
{
    EndPainter();
    if (m_target != nullptr)
        ReleaseImage(m_target);
}

// Declared const so that read paths such as ReadDevice can flush. The map entry is erased only
// while it still names this context, so the entry of a painter that has since claimed the image is
// kept.
void CDC::EndPainter() const
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
        auto& active = ActivePainters();
        if (auto it = active.find(m_target); it != active.end() && it->second == this)
            active.erase(it);
    }
}

// Creating the painter claims the image: any other context's painter on it is ended first, and the
// map then names this context. The state is reapplied on every call, not only on creation, so pen,
// brush, clip and origins chosen since the last call take effect.
QPainter& CDC::BeginPainter()
{
    // Callers check HasTarget() first.
    if (!m_painter) {
        ReleaseImage(m_target);
        m_painter = std::make_unique<QPainter>(m_target);
        ActivePainters()[m_target] = this;
    }
    PreparePainter(*m_painter);
    return *m_painter;
}

// Resets the painter to a neutral baseline (no antialiasing, source-over, no pen or brush, the
// current clip, the logical-to-device translation); each caller then sets only what it draws with.
// Example: viewport origin (10,0) and window origin (4,0) shift every drawn point by 6 in x.
void CDC::PreparePainter(QPainter& p) const
{
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_clip)
        p.setClipRegion(*m_clip);
    else
        p.setClipping(false);
    p.setTransform(QTransform::fromTranslate(m_viewportOrg.x - m_windowOrg.x, m_viewportOrg.y - m_windowOrg.y));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::NoBrush);
}

// Gives callers a prepared painter for drawing this class does not cover; null when there is no
// target.
QPainter* CDC::Painter()
{
    if (!HasTarget())
        return nullptr;
    return &BeginPainter();
}

// Selecting null keeps the current object but still answers it, so restoring with the returned
// pointer is harmless.
CPen* CDC::SelectObject(CPen* pen)
{
    CPen* old = m_pen;
    if (pen != nullptr)
        m_pen = pen;
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    CBrush* old = m_brush;
    if (brush != nullptr)
        m_brush = brush;
    return old;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* old = m_font;
    if (font != nullptr)
        m_font = font;
    return old;
}

// Only a memory context takes bitmaps; any other answers null and keeps its target. A null or
// not-yet-created bitmap leaves the context without a target, and the previous bitmap is answered
// so it can be reselected.
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    CBitmap* old = m_bitmap;
    if (!m_memory)
        return nullptr;
    m_bitmap = bitmap;
    SetTarget(bitmap != nullptr && bitmap->IsCreated() ? &bitmap->Image() : nullptr);
    return old;
}

// Dispatches on the object's own kind; a region sets the clip and answers null, because the clip
// is not swapped like the other objects.
CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (object == nullptr)
        return nullptr;
    switch (object->GetKind()) {
    case CGdiObject::Kind::Pen:
        return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush:
        return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font:
        return SelectObject(static_cast<CFont*>(object));
    case CGdiObject::Kind::Bitmap:
        return SelectObject(static_cast<CBitmap*>(object));
    case CGdiObject::Kind::Region:
        SelectClipRgn(static_cast<CRgn*>(object));
        return nullptr;
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return SelectObject(GetStockObject(index));
}

// Each of these setters answers the previous value, so callers can restore it.
COLORREF CDC::SetTextColor(COLORREF color)
{
    return std::exchange(m_textColor, color);
}
COLORREF CDC::SetBkColor(COLORREF color)
{
    return std::exchange(m_bkColor, color);
}
int CDC::SetBkMode(int mode)
{
    return std::exchange(m_bkMode, mode);
}
int CDC::SetROP2(int mode)
{
    return std::exchange(m_rop2, mode);
}
int CDC::SetStretchBltMode(int mode)
{
    return std::exchange(m_stretchMode, mode);
}
int CDC::SetPolyFillMode(int mode)
{
    return std::exchange(m_fillMode, mode);
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    return std::exchange(m_windowOrg, CPoint(x, y));
}
CPoint CDC::SetViewportOrg(int x, int y)
{
    return std::exchange(m_viewportOrg, CPoint(x, y));
}
CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    return SetViewportOrg(m_viewportOrg.x + dx, m_viewportOrg.y + dy);
}

// Logical and device coordinates differ only by a translation: device = logical + viewport origin
// - window origin. Example: window origin (5,5) with viewport origin (0,0) maps (5,5,15,15) to
// (0,0,10,10).
void CDC::LPtoDP(RECT* rect) const
{
    const int dx = m_viewportOrg.x - m_windowOrg.x, dy = m_viewportOrg.y - m_windowOrg.y;
    static_cast<CRect*>(rect)->OffsetRect(dx, dy);
}

void CDC::DPtoLP(RECT* rect) const
{
    const int dx = m_viewportOrg.x - m_windowOrg.x, dy = m_viewportOrg.y - m_windowOrg.y;
    static_cast<CRect*>(rect)->OffsetRect(-dx, -dy);
}

// Pushes a copy of the whole state and answers its 1-based depth, the value RestoreDC takes.
int CDC::SaveDC()
{
    m_saved.push_back({ m_pen, m_brush, m_font, m_textColor, m_bkColor, m_bkMode, m_rop2, m_stretchMode, m_fillMode,
        m_windowOrg, m_viewportOrg, m_clip });
    return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int saved)
{
    // A positive value names a depth as SaveDC answered it, and a negative one counts back from
    // the top: with three saved states, 2 and -2 both pick index 1. The chosen state and every
    // state above it are popped; 0 or an out-of-range value fails and changes nothing.
    const int index = saved < 0 ? static_cast<int>(m_saved.size()) + saved : saved - 1;
    if (index < 0 || index >= static_cast<int>(m_saved.size()))
        return FALSE;
    const State s = m_saved[index];
    m_saved.resize(index);
    m_pen = s.pen;
    m_brush = s.brush;
    m_font = s.font;
    m_textColor = s.textColor;
    m_bkColor = s.bkColor;
    m_bkMode = s.bkMode;
    m_rop2 = s.rop2;
    m_stretchMode = s.stretchMode;
    m_fillMode = s.fillMode;
    m_windowOrg = s.windowOrg;
    m_viewportOrg = s.viewportOrg;
    m_clip = s.clip;
    return TRUE;
}

// Answers 96 whatever the index.
int CDC::GetDeviceCaps(int) const
{
    return 96;
}

QPoint CDC::ToDevice(int x, int y) const
{
    return { x - m_windowOrg.x + m_viewportOrg.x, y - m_windowOrg.y + m_viewportOrg.y };
}

// The drawable area in device space: the image bounds, narrowed by the clip when one is set; with
// no target it is an empty region.
QRegion CDC::ClipOrDevice() const
{
    const QRect device = HasTarget() ? m_target->rect() : QRect();
    return m_clip ? (*m_clip & device) : QRegion(device);
}

// Device-space test for one pixel, inside the image and inside the clip if there is one; PutPixel
// relies on it to keep scan-line writes in bounds.
bool CDC::InClip(int dx, int dy) const
{
    if (!HasTarget() || !m_target->rect().contains(dx, dy))
        return false;
    return !m_clip || m_clip->contains(QPoint(dx, dy));
}

// Reports the clip's bounding box converted back to logical coordinates, and classifies the region
// as empty, one rectangle or several.
int CDC::GetClipBox(RECT* rect) const
{
    const QRegion r = ClipOrDevice();
    CRect box(r.boundingRect());
    DPtoLP(&box);
    *rect = box;
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The rectangle is converted to device space first, because m_clip is kept in device coordinates;
// with no clip the image bounds are the starting region, so a clip is always set afterwards.
int CDC::IntersectClipRect(const RECT& rect)
{
    CRect d(rect);
    LPtoDP(&d);
    m_clip = ClipOrDevice() & d.ToQRect();
    return m_clip->isEmpty() ? NULLREGION : SIMPLEREGION;
}

// Non-empty results are always reported as COMPLEXREGION, whatever shape remains.
int CDC::ExcludeClipRect(const RECT& rect)
{
    CRect d(rect);
    LPtoDP(&d);
    m_clip = ClipOrDevice() - QRegion(d.ToQRect());
    return m_clip->isEmpty() ? NULLREGION : COMPLEXREGION;
}

// The region is copied as given, without any logical-to-device conversion; null removes the clip.
int CDC::SelectClipRgn(const CRgn* region)
{
    if (region == nullptr)
        m_clip.reset();
    else
        m_clip = region->Region();
    return SIMPLEREGION;
}

bool CDC::PenIsNull() const
{
    // A null pointer counts the same as a PS_NULL pen: no outline is drawn.
    return m_pen == nullptr || m_pen->Style() == PS_NULL;
}

// Thin cosmetic pens are drawn pixel by pixel so that dot patterns and raster modes apply; wider
// or geometric pens go through QPainter.
bool CDC::PenIsThin() const
{
    return m_pen->Width() <= 1 && !m_pen->IsGeometric();
}

// Coordinates are in device space. R2_NOT, R2_XORPEN, R2_BLACK and R2_WHITE combine with the
// existing pixel, and every other mode writes color as given; the combined results are opaque.
void CDC::PutPixel(int dx, int dy, QRgb color, int rop2)
{
    if (!InClip(dx, dy))
        return;
    QRgb* px = reinterpret_cast<QRgb*>(m_target->scanLine(dy)) + dx;
    switch (rop2) {
    case R2_NOT:
        *px = 0xFF000000u | (~*px & 0x00FFFFFFu);
        break;
    case R2_XORPEN:
        *px = 0xFF000000u | ((*px ^ color) & 0x00FFFFFFu);
        break;
    case R2_BLACK:
        *px = kBlack;
        break;
    case R2_WHITE:
        *px = kWhite;
        break;
    default:
        *px = color;
        break;
    }
}

// A one-pixel line from (x0, y0) up to, but not including, (x1, y1), in
// logical coordinates, with the pen's dot pattern.
int CDC::PixelLine(int x0, int y0, int x1, int y1, const CPen& pen, int phase)
{
    if (!HasTarget())
        return phase;
    FlushImage();
    const QPoint a = ToDevice(x0, y0), b = ToDevice(x1, y1);
    int x = a.x(), y = a.y();
    // Bresenham's line: err tracks the distance from the ideal line, with dy kept negative, and
    // each step moves x, y or both. Example: from (0,0) to (3,1), dx=3, dy=-1, err=2; the steps
    // visit (0,0), (1,0) and (2,1), then stop at (3,1) without drawing it.
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    const int style = pen.Style();
    int on = 0, off = 0;
    // Dash lengths in pixels, as on and off runs. Solid and other styles leave on at 0, which
    // makes every step ink, and both dash-dot styles are drawn as plain 9-on, 6-off dashes.
    if (style == PS_DOT)
        on = 3, off = 3;
    else if (style == PS_DASH)
        on = 18, off = 6;
    else if (style == PS_DASHDOT || style == PS_DASHDOTDOT)
        on = 9, off = 6;
    const QRgb ink = Opaque(pen.Color()), gap = Opaque(m_bkColor);
    // The step counter continues from phase and is returned, so consecutive segments keep one
    // pattern running. Gaps are painted in the background colour only in OPAQUE mode, and then
    // always as a plain copy.
    int step = phase;
    for (; !(x == b.x() && y == b.y()); ++step) {
        const bool inDash = on == 0 || step % (on + off) < on;
        if (inDash)
            PutPixel(x, y, ink, m_rop2);
        else if (m_bkMode == OPAQUE)
            PutPixel(x, y, gap, R2_COPYPEN);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return step;
}

// Maps the pen's end-cap and join bits onto Qt, with round as the default for both. Qt dash
// lengths are in units of the pen width, so the pixel lengths are divided by it: a 3-pixel dot at
// width 3 becomes 1. A null pen sets no outline.
void CDC::QtOutline(QPainter& p, const CPen& pen)
{
    QPen qpen(ToQColor(pen.Color()));
    qpen.setWidth(std::max(1, pen.Width()));
    switch (pen.FullStyle() & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
        qpen.setCapStyle(Qt::SquareCap);
        break;
    case PS_ENDCAP_FLAT:
        qpen.setCapStyle(Qt::FlatCap);
        break;
    default:
        qpen.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (pen.FullStyle() & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
        qpen.setJoinStyle(Qt::BevelJoin);
        break;
    case PS_JOIN_MITER:
        qpen.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        qpen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    if (pen.Style() == PS_DOT)
        qpen.setDashPattern({ 3.0 / qpen.widthF(), 3.0 / qpen.widthF() });
    else if (pen.Style() == PS_DASH)
        qpen.setDashPattern({ 18.0 / qpen.widthF(), 6.0 / qpen.widthF() });
    p.setPen(PenIsNull() ? QPen(Qt::NoPen) : qpen);
}

// Only moves the current position and answers the previous one.
CPoint CDC::MoveTo(int x, int y)
{
    return std::exchange(m_pos, CPoint(x, y));
}

BOOL CDC::LineTo(int x, int y)
{
    if (!HasTarget())
        return FALSE;
    // The current position advances even with a null pen, so the next LineTo starts from here.
    if (!PenIsNull()) {
        if (PenIsThin()) {
            // PixelLine leaves out the end point, so a chain of LineTo calls draws each shared
            // point once.
            PixelLine(m_pos.x, m_pos.y, x, y, *m_pen, 0);
        } else {
            QPainter& p = BeginPainter();
            QtOutline(p, *m_pen);
            p.drawLine(m_pos.ToQPoint(), QPoint(x, y));
        }
    }
    m_pos = CPoint(x, y);
    return TRUE;
}

// The current position is saved and restored, so Polyline leaves it where it was, unlike a chain
// of LineTo calls.
BOOL CDC::Polyline(const POINT* points, int count)
{
    if (points == nullptr || count < 2 || !HasTarget())
        return FALSE;
    const CPoint saved = m_pos;
    if (PenIsThin()) {
        MoveTo(points[0].x, points[0].y);
        for (int i = 1; i < count; ++i)
            LineTo(points[i].x, points[i].y);
    } else if (!PenIsNull()) {
        QPainter& p = BeginPainter();
        QtOutline(p, *m_pen);
        QPolygon poly;
        for (int i = 0; i < count; ++i)
            poly << QPoint(points[i].x, points[i].y);
        p.drawPolyline(poly);
    }
    m_pos = saved;
    return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b)
{
    if (!HasTarget())
        return FALSE;
    CRect rc(l, t, r, b);
    rc.NormalizeRect();
    if (PenIsNull()) {
        if (!m_brush->IsNull())
            FillRect(CRect(rc.left, rc.top, rc.right - 1, rc.bottom - 1), m_brush);
        return TRUE;
    }
    // For a thin pen, the interior fill leaves out the one-pixel border and runs only when both
    // sides exceed 2 pixels; each segment stops short of its end corner, so every corner pixel is
    // drawn once.
    if (PenIsThin()) {
        if (!m_brush->IsNull() && rc.Width() > 2 && rc.Height() > 2)
            FillRect(CRect(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1), m_brush);
        const int x1 = rc.right - 1, y1 = rc.bottom - 1;
        // One outline: the dot pattern runs on round the corners.
        int phase = PixelLine(rc.left, rc.top, x1, rc.top, *m_pen, 0);
        phase = PixelLine(x1, rc.top, x1, y1, *m_pen, phase);
        phase = PixelLine(x1, y1, rc.left, y1, *m_pen, phase);
        PixelLine(rc.left, y1, rc.left, rc.top, *m_pen, phase);
        return TRUE;
    }
    QPainter& p = BeginPainter();
    QtOutline(p, *m_pen);
    p.setBrush(m_brush->IsNull() ? QBrush(Qt::NoBrush) : QBrush(m_brush->ToQColor()));
    const double w = m_pen->Width();
    // PS_INSIDEFRAME keeps the whole stroke inside by insetting half the pen width: a 4-pixel pen
    // on (0,0,20,10) draws a rectangle at (2,2) of size 16x6. Other styles stroke the exclusive
    // bounds, ending at right-1 and bottom-1.
    if (m_pen->Style() == PS_INSIDEFRAME)
        p.drawRect(QRectF(rc.left + w / 2, rc.top + w / 2, rc.Width() - w, rc.Height() - w));
    else
        p.drawRect(QRectF(rc.left, rc.top, rc.Width() - 1, rc.Height() - 1));
    return TRUE;
}

BOOL CDC::RoundRect(const RECT& rect, const POINT& ellipse)
{
    if (!HasTarget())
        return FALSE;
    CRect rc(rect);
    QPainter& p = BeginPainter();
    QtOutline(p, *m_pen);
    p.setBrush(m_brush->IsNull() ? QBrush(Qt::NoBrush) : QBrush(m_brush->ToQColor()));
    // Qt's corner radii are half the GDI ellipse width and height, and the box is one pixel
    // smaller so the stroke ends at right-1 and bottom-1.
    p.drawRoundedRect(QRect(rc.left, rc.top, rc.Width() - 1, rc.Height() - 1), ellipse.x / 2.0, ellipse.y / 2.0);
    return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b)
{
    if (!HasTarget())
        return FALSE;
    QPainter& p = BeginPainter();
    QtOutline(p, *m_pen);
    p.setBrush(m_brush->IsNull() ? QBrush(Qt::NoBrush) : QBrush(m_brush->ToQColor()));
    p.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (points == nullptr || count < 2 || !HasTarget())
        return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(points[i].x, points[i].y);
    QPainter& p = BeginPainter();
    QtOutline(p, *m_pen);
    p.setBrush(m_brush->IsNull() ? QBrush(Qt::NoBrush) : QBrush(m_brush->ToQColor()));
    // The fill rule follows SetPolyFillMode: WINDING maps to Qt's winding fill and any other mode
    // to odd-even.
    p.drawPolygon(poly, m_fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return TRUE;
}

void CDC::FillRect(const RECT& rc, const CBrush* brush)
{
    // An empty rectangle, a null brush or a missing target draws nothing. The fill goes through
    // the painter, so it honours the clip and origins that PreparePainter applied.
    if (!HasTarget() || brush == nullptr || brush->IsNull() || CRect(rc).IsRectEmpty())
        return;
    QPainter& p = BeginPainter();
    p.fillRect(CRect(rc).ToQRect(), brush->ToQColor());
}

void CDC::FillSolidRect(const RECT& rc, COLORREF color)
{
    // The background colour is changed and left changed; Draw3dRect and DrawEdge save and restore
    // it around their calls.
    m_bkColor = color;
    const CBrush brush(color);
    FillRect(rc, &brush);
}

void CDC::FrameRect(const RECT& rect, const CBrush* brush)
{
    const CRect rc(rect);
    if (brush == nullptr || rc.IsRectEmpty())
        return;
    // Four one-pixel strips inside rc; the corners are filled twice, which with a solid colour
    // changes nothing.
    FillRect(CRect(rc.left, rc.top, rc.right, rc.top + 1), brush);
    FillRect(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), brush);
    FillRect(CRect(rc.left, rc.top, rc.left + 1, rc.bottom), brush);
    FillRect(CRect(rc.right - 1, rc.top, rc.right, rc.bottom), brush);
}

void CDC::InvertRect(const RECT& rect)
{
    // Inverts through PatBlt's DSTINVERT, which writes pixels directly rather than through the
    // painter.
    PatBlt(rect.left, rect.top, CRect(rect).Width(), CRect(rect).Height(), DSTINVERT);
}

void CDC::Draw3dRect(const RECT& rc, COLORREF topLeft, COLORREF bottomRight)
{
    const CRect r(rc);
    Draw3dRect(r.left, r.top, r.Width(), r.Height(), topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    const COLORREF bk = m_bkColor;
    // The top and left strips are cx-1 and cy-1 long, so the bottom and right strips own the far
    // corners.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(CRect(x + cx - 1, y, x + cx, y + cy), bottomRight);
    FillSolidRect(CRect(x, y + cy - 1, x + cx, y + cy), bottomRight);
    m_bkColor = bk;
}

BOOL CDC::DrawEdge(RECT* rect, UINT edge, UINT flags)
{
    if (rect == nullptr)
        return FALSE;
    CRect rc(*rect);
    // Outer then inner border: (top-left colour, bottom-right colour).
    auto draw = [&](COLORREF tl, COLORREF br) {
        if (flags & BF_TOP)
            FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.top + 1), tl);
        if (flags & BF_LEFT)
            FillSolidRect(CRect(rc.left, rc.top, rc.left + 1, rc.bottom), tl);
        if (flags & BF_BOTTOM)
            FillSolidRect(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), br);
        if (flags & BF_RIGHT)
            FillSolidRect(CRect(rc.right - 1, rc.top, rc.right, rc.bottom), br);
        // After each border the rectangle shrinks on the sides drawn, so the inner border lands
        // one pixel inside the outer one.
        rc.DeflateRect((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? 1 : 0,
            (flags & BF_BOTTOM) ? 1 : 0);
    };
    const COLORREF bk = m_bkColor;
    // Raised takes precedence over sunken when both bits of one layer are set.
    if (edge & BDR_RAISEDOUTER)
        draw(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    else if (edge & BDR_SUNKENOUTER)
        draw(GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
    if (edge & BDR_RAISEDINNER)
        draw(GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
    else if (edge & BDR_SUNKENINNER)
        draw(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    m_bkColor = bk;
    // With BF_ADJUST the caller gets back the rectangle left inside the drawn borders.
    if (flags & BF_ADJUST)
        *rect = rc;
    return TRUE;
}

// Every second pixel along the border is inverted with R2_NOT, so drawing the same rectangle twice
// restores it; the vertical runs skip the top and bottom rows already done.
void CDC::DrawFocusRect(const RECT& rect)
{
    if (!HasTarget())
        return;
    FlushImage();
    const CRect rc(rect);
    auto invert = [&](int x, int y) {
        const QPoint d = ToDevice(x, y);
        PutPixel(d.x(), d.y(), 0, R2_NOT);
    };
    for (int x = rc.left; x < rc.right; x += 2) {
        invert(x, rc.top);
        invert(x, rc.bottom - 1);
    }
    for (int y = rc.top + 1; y < rc.bottom - 1; y += 2) {
        invert(rc.left, y);
        invert(rc.right - 1, y);
    }
}

// Text is UTF-8, and y is the top of the line, so the baseline goes ascent below it. In OPAQUE
// mode the area of the text's advance by the line height is filled first.
BOOL CDC::TextOut(int x, int y, const std::string& text)
{
    if (!HasTarget())
        return FALSE;
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics fm(m_font->Font());
    QPainter& p = BeginPainter();
    if (m_bkMode == OPAQUE)
        p.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(m_bkColor));
    p.setFont(m_font->Font());
    p.setPen(ToQColor(m_textColor));
    p.drawText(QPoint(x, y + fm.ascent()), s);
    return TRUE;
}

// This overload cannot write back, so DT_MODIFYSTRING is masked off.
int CDC::DrawText(const std::string& text, RECT* rc, UINT format)
{
    return DrawTextImpl(nullptr, text, rc, format & ~DT_MODIFYSTRING);
}

int CDC::DrawText(std::string* text, RECT* rc, UINT format)
{
    if (text == nullptr)
        return 0;
    return DrawTextImpl(text, *text, rc, format);
}

// Builds the line list from the format: single-line text drops line breaks, DT_WORDBREAK wraps to
// the rectangle width, and otherwise the text splits at each newline. Ellipsis flags shorten each
// line to that width; with DT_MODIFYSTRING the shortened lines go back to out, joined by newlines.
int CDC::DrawTextImpl(std::string* out, const std::string& in, RECT* rect, UINT format)
{
    if (rect == nullptr)
        return 0;
    QString s = QString::fromUtf8(in.data(), static_cast<qsizetype>(in.size()));
    if (!(format & DT_NOPREFIX))
        s = StripPrefix(s);
    const QFontMetrics fm(m_font->Font());
    CRect rc(*rect);
    QStringList lines;
    if (format & DT_SINGLELINE) {
        QString one = s;
        one.remove(u'\r');
        one.remove(u'\n');
        lines << one;
    } else if (format & DT_WORDBREAK) {
        lines = WrapWords(s, fm, rc.Width());
    } else {
        s.remove(u'\r');
        lines = s.split(u'\n');
    }
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        const Qt::TextElideMode mode = (format & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight;
        for (QString& line : lines)
            line = fm.elidedText(line, mode, std::max(0, rc.Width()));
        if (out != nullptr && (format & DT_MODIFYSTRING))
            *out = lines.join(u'\n').toStdString();
    }
    const int lineHeight = fm.height();
    const int height = lineHeight * static_cast<int>(lines.size());
    // DT_CALCRECT only measures and draws nothing: the bottom becomes top plus the total line
    // height, and the right edge becomes the widest line, unless word-wrapped text already fits.
    if (format & DT_CALCRECT) {
        int width = 0;
        for (const QString& line : lines)
            width = std::max(width, fm.horizontalAdvance(line));
        if (!(format & DT_WORDBREAK) || width > rc.Width())
            rc.right = rc.left + width;
        rc.bottom = rc.top + height;
        *rect = rc;
        return height;
    }
    // Without a target the height is still answered, so layout code can measure.
    if (!HasTarget())
        return height;
    int y = rc.top;
    // Vertical alignment applies only to single-line text; multi-line text always starts at the
    // top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rc.top + (rc.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rc.bottom - lineHeight;
    }
    QPainter& p = BeginPainter();
    // IntersectClip narrows the clip set by PreparePainter, so both the rectangle and the context
    // clip apply until the next BeginPainter resets the painter.
    if (!(format & DT_NOCLIP))
        p.setClipRect(rc.ToQRect(), Qt::IntersectClip);
    p.setFont(m_font->Font());
    for (const QString& line : lines) {
        const int w = fm.horizontalAdvance(line);
        int x = rc.left;
        if (format & DT_CENTER)
            x = rc.left + (rc.Width() - w) / 2;
        else if (format & DT_RIGHT)
            x = rc.right - w;
        if (m_bkMode == OPAQUE)
            p.fillRect(QRect(x, y, w, lineHeight), ToQColor(m_bkColor));
        p.setPen(ToQColor(m_textColor));
        p.drawText(QPoint(x, y + fm.ascent()), line);
        y += lineHeight;
    }
    return height;
}

CSize CDC::GetTextExtent(const std::string& text) const
{
    const QFontMetrics fm(m_font->Font());
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return { fm.horizontalAdvance(s), fm.height() };
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const
{
    if (tm == nullptr)
        return FALSE;
    const QFontMetrics fm(m_font->Font());
    tm->tmHeight = fm.height();
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    // Internal leading is taken as the line height minus the font's pixel size.
    tm->tmInternalLeading = fm.height() - m_font->Font().pixelSize();
    tm->tmExternalLeading = fm.leading();
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    return TRUE;
}

// Writes straight to the image after flushing painters; answers the colour written, or CLR_INVALID
// outside the target or the clip.
COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    if (!HasTarget())
        return CLR_INVALID;
    FlushImage();
    const QPoint d = ToDevice(x, y);
    if (!InClip(d.x(), d.y()))
        return CLR_INVALID;
    PutPixel(d.x(), d.y(), Opaque(color), R2_COPYPEN);
    return color;
}

// ReadDevice flushes painters first, so pending drawing is visible; QImage::copy fills pixels
// outside the image with zero, which is how a point off the image is recognised.
COLORREF CDC::GetPixel(int x, int y) const
{
    if (!HasTarget())
        return CLR_INVALID;
    const QPoint d = ToDevice(x, y);
    const QImage pixel = ReadDevice(QRect(d, QSize(1, 1)));
    if (!m_target->rect().contains(d) && qAlpha(pixel.pixel(0, 0)) == 0)
        return CLR_INVALID;
    return FromRgb(pixel.pixel(0, 0));
}

// Without a target the answer is a transparent image of the requested size, so a blit from such a
// context reads transparent black.
QImage CDC::ReadDevice(const QRect& deviceRect) const
{
    FlushImage();
    if (!HasTarget()) {
        QImage empty(deviceRect.size(), QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }
    return m_target->copy(deviceRect);
}

// Source coordinates go through the source context's own origins, not this context's.
QImage CDC::SourcePixels(CDC* src, int xSrc, int ySrc, int width, int height) const
{
    const QPoint d = src->ToDevice(xSrc, ySrc);
    return src->ReadDevice(QRect(d, QSize(width, height)));
}

// Converts between monochrome and colour: a mono source's white pixels take this context's
// background colour and its other pixels the text colour, while a colour source into a mono target
// becomes white where it equals the source's background colour and black elsewhere. Only pixels
// inside both the clip and the image are visited.
void CDC::CombinePixels(int x, int y, const QImage& source, DWORD rop, bool srcMono, COLORREF srcBk)
{
    FlushImage();
    const bool dstMono = IsMonochrome();
    const QRgb monoWhite = Opaque(m_bkColor), monoBlack = Opaque(m_textColor);
    const QRgb srcKey = Opaque(srcBk);
    const QPoint origin = ToDevice(x, y);
    const QRegion area = ClipOrDevice() & QRect(origin, source.size());
    for (const QRect& r : area) {
        for (int dy = r.top(); dy <= r.bottom(); ++dy) {
            // sLine is shifted back by origin.x so it can be indexed with the device x; the source
            // row is the device row minus origin.y.
            const QRgb* sLine = reinterpret_cast<const QRgb*>(source.constScanLine(dy - origin.y())) - origin.x();
            QRgb* dLine = reinterpret_cast<QRgb*>(m_target->scanLine(dy));
            for (int dx = r.left(); dx <= r.right(); ++dx) {
                QRgb s = sLine[dx];
                if (srcMono && !dstMono)
                    s = (s & 0x00FFFFFFu) == 0x00FFFFFFu ? monoWhite : monoBlack;
                else if (!srcMono && dstMono)
                    s = (qUnpremultiply(s) | 0xFF000000u) == srcKey ? kWhite : kBlack;
                // For any code but SRCCOPY the destination is made opaque before combining, and
                // ApplyRop makes the result opaque too.
                dLine[dx] = ApplyRop(rop, s, dLine[dx] | (rop == SRCCOPY ? 0u : 0xFF000000u));
            }
        }
    }
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    // Raster codes that ignore the source go to PatBlt, so they work even with a null src.
    if (rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS)
        return PatBlt(x, y, width, height, rop);
    if (!HasTarget() || src == nullptr || width <= 0 || height <= 0)
        return FALSE;
    const QImage pixels = SourcePixels(src, xSrc, ySrc, width, height);
    CombinePixels(x, y, pixels, rop, src->IsMonochrome(), src->GetBkColor());
    return TRUE;
}

BOOL CDC::StretchBlt(
    int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight, DWORD rop)
{
    if (!HasTarget() || src == nullptr || width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return FALSE;
    // Equal sizes go through BitBlt without resampling.
    if (width == srcWidth && height == srcHeight)
        return BitBlt(x, y, width, height, src, xSrc, ySrc, rop);
    // Mirror by sign, then sample the nearest source pixel.
    const bool flipX = (width < 0) != (srcWidth < 0), flipY = (height < 0) != (srcHeight < 0);
    if (width < 0)
        x += width, width = -width;
    if (height < 0)
        y += height, height = -height;
    if (srcWidth < 0)
        xSrc += srcWidth, srcWidth = -srcWidth;
    if (srcHeight < 0)
        ySrc += srcHeight, srcHeight = -srcHeight;
    const QImage source = SourcePixels(src, xSrc, ySrc, srcWidth, srcHeight);
    QImage scaled(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < height; ++row) {
        // Nearest-neighbour sampling: destination row r takes source row r*srcHeight/height,
        // computed in 64 bits. Example: shrinking 10 rows to 4 picks source rows 0, 2, 5 and 7, or
        // 9, 7, 4 and 2 when mirrored.
        int sy = static_cast<int>(static_cast<long long>(row) * srcHeight / height);
        if (flipY)
            sy = srcHeight - 1 - sy;
        const QRgb* sLine = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        QRgb* dLine = reinterpret_cast<QRgb*>(scaled.scanLine(row));
        for (int col = 0; col < width; ++col) {
            int sx = static_cast<int>(static_cast<long long>(col) * srcWidth / width);
            if (flipX)
                sx = srcWidth - 1 - sx;
            dLine[col] = sLine[sx];
        }
    }
    CombinePixels(x, y, scaled, rop, src->IsMonochrome(), src->GetBkColor());
    return TRUE;
}

BOOL CDC::TransparentBlt(
    int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight, COLORREF key)
{
    if (!HasTarget() || src == nullptr || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return FALSE;
    // The source is first scaled into a temporary memory context with SRCCOPY, and that context's
    // painter is ended before its pixels are read. Pixels whose unpremultiplied colour equals the
    // key are skipped; the rest are copied with their alpha, and PutPixel applies this context's
    // clip.
    CBitmap scaled;
    scaled.CreateCompatibleBitmap(width, height);
    CDC tmp;
    tmp.CreateCompatibleDC(this);
    tmp.SelectObject(&scaled);
    tmp.StretchBlt(0, 0, width, height, src, xSrc, ySrc, srcWidth, srcHeight, SRCCOPY);
    tmp.EndPainter();
    FlushImage();
    const QRgb k = Opaque(key);
    const QPoint origin = ToDevice(x, y);
    const QImage& img = scaled.Image();
    for (int row = 0; row < height; ++row) {
        const QRgb* sLine = reinterpret_cast<const QRgb*>(img.constScanLine(row));
        for (int col = 0; col < width; ++col) {
            if ((qUnpremultiply(sLine[col]) | 0xFF000000u) != k)
                PutPixel(origin.x() + col, origin.y() + row, sLine[col], R2_COPYPEN);
        }
    }
    return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    if (!HasTarget())
        return FALSE;
    CRect rc(x, y, x + width, y + height);
    rc.NormalizeRect();
    FlushImage();
    // PATCOPY with a null brush draws nothing; for the other codes a null brush counts as 0.
    const QRgb brush = m_brush->IsNull() ? 0 : Opaque(m_brush->Color());
    if (rop == PATCOPY && m_brush->IsNull())
        return TRUE;
    // Walks the logical pixels and maps each one to device space, skipping those outside the image
    // or the clip; codes other than these five leave pixels unchanged.
    for (int ly = rc.top; ly < rc.bottom; ++ly) {
        for (int lx = rc.left; lx < rc.right; ++lx) {
            const QPoint d = ToDevice(lx, ly);
            if (!InClip(d.x(), d.y()))
                continue;
            QRgb* px = reinterpret_cast<QRgb*>(m_target->scanLine(d.y())) + d.x();
            switch (rop) {
            case PATCOPY:
                *px = brush;
                break;
            case PATINVERT:
                *px = 0xFF000000u | ((*px ^ brush) & 0x00FFFFFFu);
                break;
            case DSTINVERT:
                *px = 0xFF000000u | (~*px & 0x00FFFFFFu);
                break;
            case BLACKNESS:
                *px = kBlack;
                break;
            case WHITENESS:
                *px = kWhite;
                break;
            default:
                break;
            }
        }
    }
    return TRUE;
}

// Draws through the painter at the logical position, unscaled.
void CDC::DrawImage(int x, int y, const QImage& image)
{
    if (!HasTarget() || image.isNull())
        return;
    BeginPainter().drawImage(QPoint(x, y), image);
}

void CDC::DrawImage(const RECT& target, const QImage& image)
{
    if (!HasTarget() || image.isNull())
        return;
    QPainter& p = BeginPainter();
    // Scaling into the target rectangle is smoothed rather than nearest-pixel.
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(CRect(target).ToQRect(), image);
}
