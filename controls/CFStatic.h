#pragma once
// CFStatic: the interactive frequency-response graph. A static control (it
// needs SS_NOTIFY to receive the mouse) that plots, on a logarithmic axis from
// 20 Hz to 20 kHz and a gain axis from +20 dB to -20 dB, the summed curve of
// one channel of a parameter set with a handle per equaliser band and per
// crossover filter, over the curves of every output whose toggle in
// g_bShowOutputCurve is set.
//
// The channels compute their curves and their filters' handle rectangles in
// this control's client pixels, from the plot rectangle the layout hands the
// model; the graph only draws them, hit-tests the handles and drives the
// filters' own drag operations (CFilter::OnDragHandle, DragBandwidthEdge,
// DragCutoffHandle), which change the model and stamp the change for the link.
//
// Modes: 0 nothing chosen (idle plot), 1 effect, 2 microphone, 3 music,
// 4 output. The output plot is drawn, and the pointer tracked, only while
// g_nViewMode is 1 or 2.
//
// Notification: WM_GRAPH_ITEM_CHANGED (wParam the changed entry of the shown
// equaliser, on an output 0..30 a band, 31 the high-pass, 32 the low-pass;
// lParam source * 256 + channel, 768 + n for output n) is posted to the owner
// at the next tick of timer 3 (50 ms) after a drag changed a filter, so at
// most once per tick, and at once when the button goes up or the capture is
// lost with a change still waiting. It names the entry that changed, not the
// one hovered last.
//
// Drawing goes off screen and reaches the window in one transfer. The plot is
// laid out once, by SetDataSource; the control does not follow later size
// changes. User-interface thread only; the control takes no lock. The
// parameter set and the owner window must outlive the control (or be cleared).

#include <array>
#include <string>
#include <vector>

#include "image/Tables.h"
#include "platform/core/Geometry.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Static.h"

class CDC;
class CFilter;
class CKTVEQ;
class CKTV_Data;
class CEffect_Data;
class CKTV_MicRoute;
class CMIC_InData;
class CKTV_MusicRoute;
class CMusic_InData;
class CKTV_OutRoute;
class CKTV_OutData;

class CFStatic : public CStatic
{
public:
    static constexpr UINT_PTR kNotifyTimer = 3;
    static constexpr UINT kNotifyPeriodMs = 50;
    static constexpr int kGridCount = 27;

    enum Mode : int { kModeIdle = 0, kModeEffect = 1, kModeMic = 2, kModeMusic = 3, kModeOutput = 4 };

    // One text of the frame's axes, with its top-left corner in client pixels.
    struct AxisLabel {
        std::string text;
        CPoint at;
    };

    // Empty: mode 0, no data, no owner; takes the drag cursor.
    CFStatic();
    // Forgets the owner; the window ends with the base class.
    ~CFStatic() override;

    // The window that receives WM_GRAPH_ITEM_CHANGED (null: changes stay pending).
    void SetNotifyWnd(CWnd* wnd) { m_pNotifyWnd = wnd; }
    // Attaches the parameter set (not owned) and lays the control out for its
    // current client size: plot rectangle, grid, the model's plot area
    // (CKTV_Data::SetPlotArea), and starts timer 3. Call once the window has
    // its final size, before it is painted or redrawn.
    void SetDataSource(CKTV_Data* data);

    // Choose the channel shown, forget the current filter (ending any drag on
    // it), set the mode and redraw without highlight. Each refuses, changing
    // nothing and returning false, without a data source or for a channel the
    // parameter set does not have (the routes hold 1 microphone, 1 music
    // input and 10 outputs).
    bool ShowEffect();
    bool ShowMicChannel(int n);
    bool ShowMusicChannel(int n);
    bool ShowOutputChannel(int n);
    // Mode only (the channel of modes 1 to 3 must have been chosen), then Redraw(-1).
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }

    // Draws the plot of the current mode at once, with the tip text of entry
    // `highlight` of the shown equaliser; -1, or any index the equaliser does
    // not have, highlights nothing. Nothing before SetDataSource.
    void Redraw(int highlight);
    int GetHighlight() const { return m_nHighlight; }
    // Stops timer 3 (changes then wait until the button goes up).
    void StopTimer();

    // Layout (valid after SetDataSource): the plot inside the client area and
    // the x of the 27 vertical grid lines (20..100 Hz, 200..1000 Hz, 2..10 kHz).
    const CRect& GetPlotRect() const { return m_rcPlot; }
    const std::array<int, kGridCount>& GetGridX() const { return m_nGridX; }

    // The plot for a client rectangle: 35 pixels in on the left, 10 at the
    // top and right, 20 at the bottom.
    static CRect PlotRectFor(const CRect& client);
    // Frequency in hertz of grid line i (0..26).
    static int GridFrequency(int i);
    // The gain labels ("+20" .. "-20", left edge 6) and the frequency labels
    // ("20" .. "20K", top on the plot's bottom edge) of the frame.
    static std::vector<AxisLabel> AxisLabels(const CRect& client, const CRect& plot);
    // Alignment of a handle's label in its rectangle: left when the handle
    // touches the plot's right edge, else right at 20 Hz or below, left at
    // 20 kHz or above, centred otherwise.
    static UINT HandleLabelFormat(const CRect& handle, int freq, const CRect& plot);

protected:
    void OnPaint() override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void OnCaptureChanged(CWnd* wnd) override;

private:
    // ---- layout and drawing (CFStaticDraw.cpp) ----
    void Layout();
    void DrawFrame();
    void DrawIdlePlot(CDC& dc);
    void DrawChannelPlot(CDC& dc);
    void DrawOutputPlot(CDC& dc);
    // Grid lines with the pen selected into dc; rows at top + trunc(i * H / divisions).
    void DrawGrid(CDC& dc, int divisions);
    // Every toggled output's curve, in channel order.
    void DrawOverlays(CDC& dc);
    // The output plot's area, grid and overlays, from the cached layer when
    // neither the toggles nor an overlaid curve changed since it was drawn.
    void DrawOutputBase(CDC& dc);
    void DrawOutputCurve(CDC& dc, CKTV_OutData& output);
    void DrawTipText(CDC& dc);
    // The filter whose curve or tip text the plot shows: the highlight, else the current filter.
    CFilter* ShownFilter();
    bool IsOutputViewMode() const;

    // ---- interaction (CFStaticMouse.cpp) ----
    void LoadDragCursor();
    void BeginDrag(CPoint p);
    void EndDrag();
    void TrackPointer(CPoint p);
    void TrackCrossover(CFilter& filter, CPoint p);
    // The scan for the first handle under p; true when one was found.
    bool ScanHandles(CPoint p);
    // Records the result of a drag operation; a change waits for the next tick.
    void DragStep(int result, bool redrawAlways);
    // Posts the waiting change, if any and there is an owner.
    void FlushNotify();
    // Forgets the current filter, ending any drag on it (Show operations).
    void ForgetCurrentFilter();

    CWnd* m_pNotifyWnd = nullptr;
    CKTV_Data* m_pData = nullptr;
    CEffect_Data* m_pEffect = nullptr;
    CKTV_MicRoute* m_pMicRoute = nullptr;
    CMIC_InData* m_pCurMic = nullptr;
    CKTV_MusicRoute* m_pMusicRoute = nullptr;
    CMusic_InData* m_pCurMusic = nullptr;
    CKTV_OutRoute* m_pOutputRoute = nullptr;
    CKTV_OutData* m_pCurOutput = nullptr;
    CKTVEQ* m_pEq = nullptr;
    CFilter* m_pCurFilter = nullptr;
    // The filter whose drag flag the last button-down set, until the drag ends.
    CFilter* m_pDragFilter = nullptr;
    HCURSOR m_hCursor = nullptr;
    std::array<int, kGridCount> m_nGridX {};
    CRect m_rcClient;
    CRect m_rcPlot;
    BOOL m_bOnHandle = 0;
    BOOL m_bChanged = 0;
    BOOL m_bNotifyPending = 0;
    int m_nItem = 0;
    // Entry and key of the last change, which the notification carries.
    int m_nChangedItem = 0;
    int m_nChangedKey = 0;
    int m_nHighlight = -1;
    int m_nMode = kModeIdle;
    int m_nSource = 0;
    int m_nKey = 0;
    int m_nOutput = 0;
    // Set while OnLButtonUp releases the capture itself.
    bool m_bReleasing = false;
    CFont m_labelFont; // 9-point Arial of the output plot's labels and tips
    // The output plot's area, grid and overlays as last drawn, and what they showed.
    struct OverlayKey {
        int output;
        std::array<PointF, kFreqPoints> curve;
        bool operator==(const OverlayKey&) const = default;
    };
    CBitmap m_baseLayer;
    std::vector<OverlayKey> m_baseKey;
    bool m_baseValid = false;
};
