/*
 * Each drawing call asks Begin for the device context's painter, which applies the anti-alias
 * hints and the optional clip. The call then sets a pen or brush and draws. Nothing is restored
 * afterwards, so the painter keeps the last pen, brush, hints and clip for later drawing on the
 * same context.
 */
#include "platform/gdi/Graphics.h"

#include <QPen>

CGraphics::CGraphics(CDC* dc)
    : m_dc(dc)
{
}

void CGraphics::SetClip(const RECT& rect)
{
    m_clip = rect;
    m_hasClip = true;
}

QPainter* CGraphics::Begin()
{
    // A null context, or one without a painter, makes every drawing call a no-op.
    QPainter* p = m_dc != nullptr ? m_dc->Painter() : nullptr;
    if (p == nullptr)
        return nullptr;
    p->setRenderHint(QPainter::Antialiasing, m_antiAlias);
    p->setRenderHint(QPainter::SmoothPixmapTransform, m_antiAlias);
    // The clip is intersected on every call; repeating the same rectangle leaves the clip
    // unchanged.
    if (m_hasClip)
        p->setClipRect(m_clip.ToQRect(), Qt::IntersectClip);
    return p;
}

void CGraphics::DrawLines(ArgbColor color, double width, const QPointF* points, int count)
{
    QPainter* p = Begin();
    if (p == nullptr || points == nullptr || count < 2)
        return;
    QPen pen(ToQColor(color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p->setPen(pen);
    p->drawPolyline(points, count);
}

void CGraphics::DrawBeziers(ArgbColor color, double width, const QPointF* points, int count)
{
    QPainter* p = Begin();
    // The count must be 1 + 3n: 4 draws one segment, 7 draws two, and 5 or 6 draw nothing.
    if (p == nullptr || points == nullptr || count < 4 || (count - 1) % 3 != 0)
        return;
    QPainterPath path(points[0]);
    // Segment i uses points i and i + 1 as controls and i + 2 as its end, continuing from the
    // previous segment's end.
    for (int i = 1; i + 2 < count; i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    p->setPen(QPen(ToQColor(color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p->drawPath(path);
}

void CGraphics::FillPolygon(ArgbColor color, const QPointF* points, int count)
{
    QPainter* p = Begin();
    if (p == nullptr || points == nullptr || count < 3)
        return;
    p->setBrush(ToQColor(color));
    p->drawPolygon(points, count);
}

void CGraphics::DrawEllipse(ArgbColor color, double width, const QRectF& rect)
{
    if (QPainter* p = Begin()) {
        p->setPen(QPen(ToQColor(color), width));
        p->drawEllipse(rect);
    }
}

void CGraphics::FillEllipse(ArgbColor color, const QRectF& rect)
{
    if (QPainter* p = Begin()) {
        p->setBrush(ToQColor(color));
        p->drawEllipse(rect);
    }
}

void CGraphics::DrawPath(ArgbColor color, double width, const QPainterPath& path)
{
    if (QPainter* p = Begin()) {
        p->setPen(QPen(ToQColor(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->drawPath(path);
    }
}

void CGraphics::FillPath(ArgbColor color, const QPainterPath& path)
{
    if (QPainter* p = Begin())
        p->fillPath(path, ToQColor(color));
}

void CGraphics::DrawImage(const QImage& image, const QRectF& target)
{
    QPainter* p = Begin();
    if (p == nullptr || image.isNull())
        return;
    p->drawImage(target, image);
}
