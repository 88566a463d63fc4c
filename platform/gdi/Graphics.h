#pragma once
// Anti-aliased drawing on a device context, for curves, PNG images and
// outlined text: colours with transparency, floating-point coordinates in the
// context's logical space, an optional clip rectangle. Lives for one drawing
// pass on the user-interface thread; the context must outlive it.

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <vector>

#include "platform/core/Types.h"
#include "platform/gdi/Dc.h"

class CGraphics
{
public:
    explicit CGraphics(CDC* dc);
    // Replaces the clip (logical coordinates, combined with the context's own clipping).
    void SetClip(const RECT& rect);
    void SetAntiAlias(bool on) { m_antiAlias = on; }

    // One connected line through the points.
    void DrawLines(ArgbColor color, double width, const QPointF* points, int count);
    // Cubic Bezier segments: start point, then 3 points (2 controls and the end) per segment.
    void DrawBeziers(ArgbColor color, double width, const QPointF* points, int count);
    void FillPolygon(ArgbColor color, const QPointF* points, int count);
    void DrawEllipse(ArgbColor color, double width, const QRectF& rect);
    void FillEllipse(ArgbColor color, const QRectF& rect);
    // Strokes a path with round joins.
    void DrawPath(ArgbColor color, double width, const QPainterPath& path);
    void FillPath(ArgbColor color, const QPainterPath& path);
    // Draws the image scaled into the rectangle, blending its transparency.
    void DrawImage(const QImage& image, const QRectF& target);

private:
    QPainter* Begin();

    CDC* m_dc;
    CRect m_clip;
    bool m_hasClip = false;
    bool m_antiAlias = true;
};
