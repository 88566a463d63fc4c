// CFStatic: the frame, the plots of every mode, the curves, handles and tip text.
#include <QPointF>

#include "controls/CFStatic.h"
#include "controls/SurfaceState.h"
#include "model/KTV_Data.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/MemDC.h"
#include "platform/ui/WindowDC.h"

namespace
{
// The frame fill also serves as the text background of the axis labels and as the background of
// the cached output base, so labels and plot sit on one colour.
constexpr COLORREF kFrameFill = RGB(28, 28, 30);
constexpr COLORREF kAxisText = RGB(100, 100, 100);
constexpr COLORREF kOutputGrid = RGB(62, 62, 65);
constexpr COLORREF kHandleFill = RGB(100, 100, 100);
constexpr COLORREF kLabelText = RGB(255, 255, 255);
constexpr COLORREF kIdleOutline = RGB(255, 0, 0);
constexpr COLORREF kChannelOutline = RGB(0, 180, 0);
constexpr COLORREF kChannelGrid = RGB(21, 100, 21);
constexpr COLORREF kAreaFill = RGB(68, 86, 98);
// Pen width passed to CGraphics for every anti-aliased curve, both the output lines and the
// channel Beziers.
constexpr double kCurveWidth = 2.0;

using CurveF = std::array<PointF, kFreqPoints>;

// Copies each point into the Qt point type that DrawLines and DrawBeziers take, keeping the order
// and the count of kFreqPoints.
std::array<QPointF, kFreqPoints> ToQPoints(const CurveF& curve)
{
    std::array<QPointF, kFreqPoints> q;
    for (std::size_t i = 0; i < curve.size(); ++i)
        q[i] = QPointF(curve[i].X, curve[i].Y);
    return q;
}

// What the plot of modes 1 to 3 reads of its channel.
struct ChannelLook {
    // GDI colour used to outline a peaking filter's bandwidth edge handles.
    COLORREF color = 0;
    // Colour of the anti-aliased channel curve.
    ArgbColor gpColor;
    // Stays null when the mode's channel object is missing, which makes DrawChannelPlot return
    // before drawing anything.
    const CurveF* curve = nullptr;
};
} // namespace

// Only view modes 1 and 2 allow the output plot to be drawn and mouse moves to be tracked; any
// other value blocks both.
bool CFStatic::IsOutputViewMode() const
{
    return g_nViewMode == 1 || g_nViewMode == 2;
}

// The highlighted filter wins over the current one: with m_nHighlight 2 and an EQ present, filter
// 2's tip and area are shown even while another filter is current. A negative highlight or a
// missing EQ falls back to m_pCurFilter, which may be null.
CFilter* CFStatic::ShownFilter()
{
    if (m_nHighlight >= 0 && m_pEq != nullptr)
        return m_pEq->GetAt(m_nHighlight);
    return m_pCurFilter;
}

// ---- Painting ------------------------------------------------------------------------

void CFStatic::OnPaint()
{
    // The paint DC is created even when nothing is drawn, so the update region is validated and
    // WM_PAINT is not sent again.
    CPaintDC paint(this);
    if (m_pData == nullptr)
        return;
    DrawFrame();
    // Passing m_nHighlight back in keeps the current highlight across a repaint.
    Redraw(m_nHighlight);
}

void CFStatic::DrawFrame()
{
    CClientDC window(this);
    CMemDC dc(&window, &m_rcClient, TRUE);
    CBrush fill(kFrameFill);
    CBrush* oldBrush = dc.SelectObject(&fill);
    dc.RoundRect(m_rcClient, CPoint(8, 8));
    // An opaque background in the frame colour lets each label cover whatever was drawn under it
    // before.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kFrameFill);
    dc.SetTextColor(kAxisText);
    for (const AxisLabel& label : AxisLabels(m_rcClient, m_rcPlot))
        dc.TextOut(label.at.x, label.at.y, label.text);
    dc.SelectObject(oldBrush);
}

void CFStatic::Redraw(int highlight)
{
    // Only an index that names an existing filter is kept as the highlight; -1 or an index past
    // the end becomes -1. The value is stored before the early returns, so it holds even when
    // nothing is drawn.
    m_nHighlight = (m_pEq != nullptr && m_pEq->GetAt(highlight) != nullptr) ? highlight : -1;
    if (m_pData == nullptr || GetSafeHwnd() == nullptr)
        return;
    // Without a current output, the EQ, or view mode 1 or 2, the output plot area is left as it
    // was.
    if (m_nMode == kModeOutput && (!IsOutputViewMode() || m_pCurOutput == nullptr || m_pEq == nullptr))
        return;
    // Values outside kModeIdle..kModeOutput draw nothing; every value in between that is neither
    // idle nor output goes to DrawChannelPlot.
    if (m_nMode < kModeIdle || m_nMode > kModeOutput)
        return;
    CClientDC window(this);
    CMemDC dc(&window, &m_rcPlot, FALSE);
    switch (m_nMode) {
    case kModeIdle:
        DrawIdlePlot(dc);
        break;
    case kModeOutput:
        DrawOutputPlot(dc);
        break;
    default:
        DrawChannelPlot(dc);
        break;
    }
}

// Vertical lines come from m_nGridX from index 1 on. Eight horizontal lines follow at steps of
// H/divisions: with H 240 and 8 divisions they fall 30, 60 .. 240 below the top, the last on the
// bottom edge; with 12 divisions at 20, 40 .. 160. The caller's selected pen is used.
void CFStatic::DrawGrid(CDC& dc, int divisions)
{
    for (int i = 1; i < kGridCount; ++i) {
        const int x = m_nGridX[static_cast<std::size_t>(i)];
        dc.MoveTo(x, m_rcPlot.top);
        dc.LineTo(x, m_rcPlot.bottom);
    }
    const int H = m_rcPlot.Height();
    for (int i = 1; i <= 8; ++i) {
        const int y = m_rcPlot.top + static_cast<int>(i * static_cast<double>(H) / divisions);
        dc.MoveTo(m_rcPlot.left, y);
        dc.LineTo(m_rcPlot.right, y);
    }
}

// Each output whose show flag is set and that the route holds is recomputed and drawn in index
// order, so higher-indexed outputs lie on top.
void CFStatic::DrawOverlays(CDC& dc)
{
    for (int i = 0; i < static_cast<int>(g_bShowOutputCurve.size()); ++i) {
        if (!g_bShowOutputCurve[static_cast<std::size_t>(i)])
            continue;
        if (CKTV_OutData* output = m_pOutputRoute->GetAt(i)) {
            output->UpdateCurve();
            DrawOutputCurve(dc, *output);
        }
    }
}

void CFStatic::DrawOutputCurve(CDC& dc, CKTV_OutData& output)
{
    // Copy-pen mode makes the curve replace pixels instead of combining with a raster operation
    // left set on dc; the old mode is restored afterwards. Clipping to m_rcPlot keeps the
    // anti-aliased line inside the plot.
    const int oldRop = dc.SetROP2(R2_COPYPEN);
    CGraphics g(&dc);
    g.SetAntiAlias(true);
    g.SetClip(m_rcPlot);
    const auto points = ToQPoints(output.GetCurvePointsF());
    g.DrawLines(output.GetGpColor(), kCurveWidth, points.data(), static_cast<int>(points.size()));
    dc.SetROP2(oldRop);
}

void CFStatic::DrawTipText(CDC& dc)
{
    // Uses the colour, font and background mode the caller selected; draws nothing when no filter
    // is shown.
    CFilter* filter = ShownFilter();
    if (filter == nullptr)
        return;
    CRect rc = filter->GetLabelRect();
    dc.DrawText(filter->GetTipText(), &rc, DT_CENTER);
}

// ---- Plots ---------------------------------------------------------------------------

void CFStatic::DrawOutputBase(CDC& dc)
{
    // The key lists each visible output with its freshly updated curve points. The cached layer is
    // reused only while this key equals the one it was built from, so moving or toggling any
    // visible output rebuilds it.
    std::vector<OverlayKey> key;
    for (int i = 0; i < static_cast<int>(g_bShowOutputCurve.size()); ++i) {
        CKTV_OutData* output = m_pOutputRoute->GetAt(i);
        if (g_bShowOutputCurve[static_cast<std::size_t>(i)] && output != nullptr) {
            output->UpdateCurve();
            key.push_back({ i, output->GetCurvePointsF() });
        }
    }
    CDC layer;
    layer.CreateCompatibleDC(&dc);
    if (!m_baseValid || key != m_baseKey) {
        // The bitmap has the plot's size; setting the window origin to the plot's top-left lets
        // drawing in plot coordinates land at bitmap pixel 0,0, and the BitBlt below reads it back
        // at the same coordinates.
        m_baseLayer.CreateCompatibleBitmap(m_rcPlot.Width(), m_rcPlot.Height());
        layer.SelectObject(&m_baseLayer);
        layer.SetWindowOrg(m_rcPlot.left, m_rcPlot.top);
        CBrush fill(kFrameFill);
        CPen dotted(PS_DOT, 1, kOutputGrid);
        CBrush* oldBrush = layer.SelectObject(&fill);
        CPen* oldPen = layer.SelectObject(&dotted);
        layer.SetBkColor(kFrameFill);
        // Background, dotted grid and visible output curves are baked into the cached bitmap; only
        // the current output and the handles are drawn fresh by DrawOutputPlot.
        layer.Rectangle(m_rcPlot);
        DrawGrid(layer, 8);
        for (const OverlayKey& k : key)
            DrawOutputCurve(layer, *m_pOutputRoute->GetAt(k.output));
        layer.SelectObject(oldPen);
        layer.SelectObject(oldBrush);
        m_baseKey = std::move(key);
        m_baseValid = true;
    } else {
        layer.SelectObject(&m_baseLayer);
        layer.SetWindowOrg(m_rcPlot.left, m_rcPlot.top);
    }
    dc.BitBlt(
        m_rcPlot.left, m_rcPlot.top, m_rcPlot.Width(), m_rcPlot.Height(), &layer, m_rcPlot.left, m_rcPlot.top, SRCCOPY);
}

void CFStatic::DrawIdlePlot(CDC& dc)
{
    // Black field with a 10-pixel red outline, the 12-division grid and the visible output curves;
    // the idle plot shows no filter handles.
    CBrush fill(RGB(0, 0, 0));
    CPen outline(PS_SOLID, 10, kIdleOutline);
    CBrush* oldBrush = dc.SelectObject(&fill);
    CPen* oldPen = dc.SelectObject(&outline);
    dc.Rectangle(m_rcPlot);
    CPen grid(PS_SOLID, 1, kChannelGrid);
    dc.SelectObject(&grid);
    DrawGrid(dc, 12);
    DrawOverlays(dc);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CFStatic::DrawChannelPlot(CDC& dc)
{
    // Each channel mode refreshes its own channel's curve before the pointer to it is taken, so
    // the curve drawn below is current.
    ChannelLook look;
    switch (m_nMode) {
    case kModeEffect:
        if (m_pEffect != nullptr) {
            m_pEffect->UpdateCurve();
            look = { m_pEffect->GetColor(), m_pEffect->GetGpColor(), &m_pEffect->GetCurvePointsF() };
        }
        break;
    case kModeMic:
        if (m_pCurMic != nullptr) {
            m_pCurMic->UpdateCurve();
            look = { m_pCurMic->GetColor(), m_pCurMic->GetGpColor(), &m_pCurMic->GetCurvePointsF() };
        }
        break;
    case kModeMusic:
        if (m_pCurMusic != nullptr) {
            m_pCurMusic->UpdateCurve();
            look = { m_pCurMusic->GetColor(), m_pCurMusic->GetGpColor(), &m_pCurMusic->GetCurvePointsF() };
        }
        break;
    default:
        break;
    }
    if (look.curve == nullptr || m_pEq == nullptr)
        return;

    CBrush black(RGB(0, 0, 0));
    CPen outline(PS_SOLID, 1, kChannelOutline);
    CBrush* oldBrush = dc.SelectObject(&black);
    CPen* oldPen = dc.SelectObject(&outline);
    dc.Rectangle(m_rcPlot);

    // The shown filter's own curve as an area along the 0 dB line.
    CBrush area(kAreaFill);
    CPen areaPen(PS_SOLID, 1, kAreaFill);
    // Drawn before the grid so the grid lines stay visible over the area.
    if (CFilter* shown = ShownFilter()) {
        dc.SelectObject(&area);
        dc.SelectObject(&areaPen);
        const auto& pts = shown->GetCurvePoints();
        dc.Polygon(pts.data(), static_cast<int>(pts.size()));
    }

    CPen grid(PS_SOLID, 1, kChannelGrid);
    dc.SelectObject(&grid);
    DrawGrid(dc, 12);
    DrawOverlays(dc);

    {
        const int oldRop = dc.SetROP2(R2_COPYPEN);
        CGraphics g(&dc);
        g.SetAntiAlias(true);
        g.SetClip(m_rcPlot);
        const auto points = ToQPoints(*look.curve);
        // Points 0, 3, 6 .. 240 lie on the curve, the two between are control points.
        g.DrawBeziers(look.gpColor, kCurveWidth, points.data(), static_cast<int>(points.size()));
        dc.SetROP2(oldRop);
    }

    dc.SetTextColor(kLabelText);
    dc.SetBkMode(TRANSPARENT);
    // Handles are labelled H and L for the crossovers, else with the 1-based filter number, and
    // drawn last to first so lower numbers end up on top. HandleLabelFormat picks the text format
    // from the handle's rectangle, frequency and the plot.
    for (int i = m_pEq->GetSize() - 1; i >= 0; --i) {
        CFilter* f = m_pEq->GetAt(i);
        const int kind = f->GetKind();
        const std::string label = kind == kHighPass ? "H" : kind == kLowPass ? "L" : std::to_string(i + 1);
        CRect rc = f->GetHandleRect();
        dc.DrawText(label, &rc, HandleLabelFormat(rc, f->GetFreq(), m_rcPlot));
    }

    // Only a current peaking filter gets bandwidth edge handles, outlined in the channel's colour
    // and filled with the area colour. The grid pen is selected back so edgePen is no longer
    // selected when it is destroyed at the end of the block.
    if (m_pCurFilter != nullptr && m_pCurFilter->GetKind() == kPeaking) {
        CPen edgePen(PS_SOLID, 1, look.color);
        dc.SelectObject(&edgePen);
        dc.SelectObject(&area);
        dc.Rectangle(m_pCurFilter->GetLeftEdgeRect());
        dc.Rectangle(m_pCurFilter->GetRightEdgeRect());
        dc.SelectObject(&grid);
    }

    // Tip text goes last so it lies over the curves and the handles.
    DrawTipText(dc);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CFStatic::DrawOutputPlot(CDC& dc)
{
    DrawOutputBase(dc);
    CPen dotted(PS_DOT, 1, kOutputGrid);
    // The brush in place now is saved, so restoring it at the end also undoes the handle brush
    // selected below.
    CBrush* oldBrush = dc.GetCurrentBrush();
    CPen* oldPen = dc.SelectObject(&dotted);
    dc.SetBkColor(kFrameFill);

    // The current output is drawn over the cached base, so it lies on top of the other visible
    // outputs.
    m_pCurOutput->UpdateCurve();
    DrawOutputCurve(dc, *m_pCurOutput);
    // Keeps the output's all-bypassed flag current; the plot shows no text for it.
    m_pCurOutput->CheckAllBypassed();

    CFont* oldFont = dc.SelectObject(&m_labelFont);
    dc.SetTextColor(kLabelText);
    dc.SetBkMode(TRANSPARENT);
    CBrush handleFill(kHandleFill);
    dc.SelectObject(&handleFill);
    // Last to first, so the lower-numbered handles lie on top.
    for (int i = m_pEq->GetSize() - 1; i >= 0; --i) {
        CFilter* f = m_pEq->GetAt(i);
        const int kind = f->GetKind();
        const std::string label = kind == kHighPass ? "Hi" : kind == kLowPass ? "Lo" : std::to_string(i + 1);
        CRect ellipse = f->GetHandleRect();
        // The ellipse grows by 3 pixels on each side: a 20 by 14 handle rectangle gives a 26 by 20
        // ellipse, while the label stays in the original rectangle.
        ellipse.InflateRect(3, 3);
        dc.Ellipse(ellipse);
        CRect rc = f->GetHandleRect();
        dc.DrawText(label, &rc, HandleLabelFormat(rc, f->GetFreq(), m_rcPlot));
    }

    // Edge handles appear only for a current peaking filter that is not a graphic-EQ band,
    // matching TrackPointer, which skips edge hits for graphic-EQ filters.
    if (m_pCurFilter != nullptr && m_pCurFilter->GetKind() == kPeaking && !m_pCurFilter->IsGraphicEq()) {
        CPen edgePen(PS_SOLID, 1, kHandleFill);
        dc.SelectObject(&edgePen);
        dc.Ellipse(m_pCurFilter->GetLeftEdgeRect());
        dc.Ellipse(m_pCurFilter->GetRightEdgeRect());
        dc.SelectObject(&dotted);
    }

    DrawTipText(dc);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}
