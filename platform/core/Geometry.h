/*
 * Wraps the plain POINT, SIZE and RECT records in classes that add arithmetic and conversions to
 * and from Qt types. Every CRect query treats right and bottom as one past the last pixel. The
 * QRect conversions translate between that and QRect's width and height, so CRect(q).ToQRect()
 * gives q back.
 */
#pragma once
// Points, sizes and rectangles in pixels. A rectangle's right and bottom edges
// are exclusive: (0, 0, 10, 5) covers columns 0..9 and rows 0..4.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>

#include "platform/core/Types.h"

struct POINT {
    LONG x = 0, y = 0;
};
struct SIZE {
    LONG cx = 0, cy = 0;
};
struct RECT {
    LONG left = 0, top = 0, right = 0, bottom = 0;
};

class CPoint : public POINT
{
public:
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py)
        : POINT { px, py }
    {
    }
    constexpr CPoint(const POINT& p)
        : POINT(p)
    {
    }
    explicit CPoint(const QPoint& p)
        : POINT { p.x(), p.y() }
    {
    }
    void Offset(int dx, int dy) { x += dx, y += dy; }
    QPoint ToQPoint() const { return { x, y }; }
    constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    constexpr CPoint operator+(const CPoint& o) const { return { x + o.x, y + o.y }; }
    constexpr CPoint operator-(const CPoint& o) const { return { x - o.x, y - o.y }; }
};

// A point in floating-point pixels, for anti-aliased curves.
struct PointF {
    double X = 0.0;
    double Y = 0.0;

    constexpr bool operator==(const PointF&) const = default;
};

class CSize : public SIZE
{
public:
    constexpr CSize() = default;
    constexpr CSize(int w, int h)
        : SIZE { w, h }
    {
    }
    constexpr bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

class CRect : public RECT
{
public:
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b)
        : RECT { l, t, r, b }
    {
    }
    constexpr CRect(const RECT& r)
        : RECT(r)
    {
    }
    constexpr CRect(const CPoint& tl, const CSize& s)
        : RECT { tl.x, tl.y, tl.x + s.cx, tl.y + s.cy }
    {
    }
    // QRect's own right() is inclusive, so the edge is taken as x plus width: QRect(2, 3, 10, 5)
    // becomes (2, 3, 12, 8).
    explicit CRect(const QRect& r)
        : RECT { r.x(), r.y(), r.x() + r.width(), r.y() + r.height() }
    {
    }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return { Width(), Height() }; }
    constexpr CPoint TopLeft() const { return { left, top }; }
    constexpr CPoint BottomRight() const { return { right, bottom }; }
    // Integer division truncates toward zero: (0, 0, 5, 5) gives (2, 2), and (-5, -5, 0, 0) gives
    // (-2, -2).
    constexpr CPoint CenterPoint() const { return { (left + right) / 2, (top + bottom) / 2 }; }
    // A zero or negative extent counts as empty, so (3, 3, 3, 3) is empty though not null.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Left and top are inclusive, right and bottom exclusive: in (0, 0, 10, 5) the point (9, 4) is
    // inside and (10, 4) is not.
    constexpr bool PtInRect(const POINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    void OffsetRect(const POINT& p) { OffsetRect(p.x, p.y); }
    void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    // Swaps edges given in reverse order: (10, 0, 0, 5) becomes (0, 0, 10, 5).
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // False (and an empty rectangle) when a and b do not overlap.
    bool IntersectRect(const RECT& a, const RECT& b)
    {
        // The overlap runs from the larger near edges to the smaller far ones: (0, 0, 10, 10) with
        // (5, 5, 20, 20) gives (5, 5, 10, 10). Touching rectangles such as (0, 0, 5, 5) and (5, 0,
        // 10, 5) give width zero and end up all zero.
        SetRect(
            std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    bool UnionRect(const CRect& a, const CRect& b)
    {
        // Empty inputs take no part in the bound, so an empty rectangle at a far position does not
        // stretch the union; when both are empty the result is b and the call returns false.
        if (a.IsRectEmpty())
            *this = b;
        else if (b.IsRectEmpty())
            *this = a;
        else
            SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
        return !IsRectEmpty();
    }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    constexpr bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
