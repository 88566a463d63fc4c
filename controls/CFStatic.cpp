/*
 * Holds the graph's channel selection and layout. SetDataSource takes the routes from the
 * parameter set and lays out the plot once. The Show methods then point m_pEq at one channel's
 * equaliser, set the mode and the notification key, and redraw.
 */
#include "controls/CFStatic.h"

#include "image/Tables.h"
#include "model/KTV_Data.h"

CFStatic::CFStatic()
{
    LoadDragCursor();
    // CreatePointFont takes tenths of a point, so 90 is 9 points.
    m_labelFont.CreatePointFont(90, "Arial");
}

CFStatic::~CFStatic()
{
    m_pNotifyWnd = nullptr;
}

// ---- Data and channels ---------------------------------------------------------

void CFStatic::SetDataSource(CKTV_Data* data)
{
    // A null data source clears every route pointer, so every Show call then refuses; layout runs
    // only with data, because Layout passes the plot area to m_pData.
    m_pData = data;
    m_pEffect = data != nullptr ? data->GetEffect() : nullptr;
    m_pMicRoute = data != nullptr ? &data->GetMicRoute() : nullptr;
    m_pMusicRoute = data != nullptr ? &data->GetMusicRoute() : nullptr;
    m_pOutputRoute = data != nullptr ? &data->GetOutRoute() : nullptr;
    if (data != nullptr)
        Layout();
}

void CFStatic::ForgetCurrentFilter()
{
    EndDrag();
    m_pCurFilter = nullptr;
    m_bOnHandle = 0;
}

bool CFStatic::ShowEffect()
{
    if (m_pEffect == nullptr)
        return false;
    // Any drag on the old filter ends before m_pEq moves to another equaliser.
    ForgetCurrentFilter();
    m_pEq = &m_pEffect->GetEq();
    m_nSource = 0;
    m_nMode = kModeEffect;
    m_nKey = 0;
    Redraw(-1);
    return true;
}

bool CFStatic::ShowMicChannel(int n)
{
    CMIC_InData* mic = m_pMicRoute != nullptr ? m_pMicRoute->GetAt(n) : nullptr;
    if (mic == nullptr)
        return false;
    ForgetCurrentFilter();
    m_pCurMic = mic;
    m_pEq = &mic->GetEq();
    m_nSource = 1;
    m_nMode = kModeMic;
    // The key is source * 256 + channel, for example 257 for microphone 1; the effect uses 0.
    m_nKey = 256 + n;
    Redraw(-1);
    return true;
}

bool CFStatic::ShowMusicChannel(int n)
{
    CMusic_InData* music = m_pMusicRoute != nullptr ? m_pMusicRoute->GetAt(n) : nullptr;
    if (music == nullptr)
        return false;
    ForgetCurrentFilter();
    m_pCurMusic = music;
    m_pEq = &music->GetEq();
    m_nSource = 2;
    m_nMode = kModeMusic;
    m_nKey = 512 + n;
    Redraw(-1);
    return true;
}

bool CFStatic::ShowOutputChannel(int n)
{
    CKTV_OutData* output = m_pOutputRoute != nullptr ? m_pOutputRoute->GetAt(n) : nullptr;
    if (output == nullptr)
        return false;
    ForgetCurrentFilter();
    m_pCurOutput = output;
    m_pEq = &output->GetEq();
    m_nSource = 3;
    m_nMode = kModeOutput;
    m_nKey = 768 + n;
    // Only output mode records the channel number in m_nOutput.
    m_nOutput = n;
    Redraw(-1);
    return true;
}

void CFStatic::SetMode(int mode)
{
    m_nMode = mode;
    Redraw(-1);
}

void CFStatic::StopTimer()
{
    KillTimer(kNotifyTimer);
}

// ---- Layout --------------------------------------------------------------------------

CRect CFStatic::PlotRectFor(const CRect& client)
{
    CRect plot = client;
    plot.DeflateRect(kPlotLeft, kPlotTop, 10, 20);
    return plot;
}

int CFStatic::GridFrequency(int i)
{
    if (i < 9)
        return (i + 2) * 10;
    if (i < 18)
        return (i - 7) * 100;
    return (i - 16) * 1000;
}

std::vector<CFStatic::AxisLabel> CFStatic::AxisLabels(const CRect& client, const CRect& plot)
{
    const int H = plot.Height();
    // The eight rows of 5 dB each are H / 8 pixels apart; the labels sit 3 pixels below each row.
    const int h = H / 8;
    const int W = plot.Width();
    // FreqToX gives an offset inside the plot width, so kPlotLeft is added to get a client x.
    const auto x = [W](int hz) { return kPlotLeft + FreqToX(hz, W); };
    return {
        { "+20", { 6, client.top + 5 } },
        { "+15", { 6, h + 3 } },
        { "+10", { 6, 2 * h + 3 } },
        { "+5", { 6, 3 * h + 3 } },
        { "0dB", { 6, 4 * h + 3 } },
        { "-5", { 6, 5 * h + 3 } },
        { "-10", { 6, 6 * h + 3 } },
        { "-15", { 6, 7 * h + 3 } },
        { "-20", { 6, H } },
        { "20", { 30, plot.bottom } },
        { "100", { x(100) - 10, plot.bottom } },
        { "1K", { x(1000) - 8, plot.bottom } },
        { "10K", { x(10000) - 10, plot.bottom } },
        { "20K", { x(20000) - 15, plot.bottom } },
    };
}

UINT CFStatic::HandleLabelFormat(const CRect& handle, int freq, const CRect& plot)
{
    // The right-edge test comes first, so a handle at the plot's right edge is left-aligned
    // whatever its frequency.
    if (handle.right == plot.right)
        return DT_LEFT;
    if (freq <= kFreqMin)
        return DT_RIGHT;
    if (freq >= kFreqMax)
        return DT_LEFT;
    return DT_CENTER;
}

void CFStatic::Layout()
{
    GetClientRect(&m_rcClient);
    m_rcPlot = PlotRectFor(m_rcClient);
    // A new layout makes the cached output base layer stale.
    m_baseValid = false;
    for (int i = 0; i < kGridCount; ++i)
        m_nGridX[static_cast<std::size_t>(i)] = kPlotLeft + FreqToX(GridFrequency(i), m_rcPlot.Width());
    // The model computes its curves and handle rectangles in this plot, in client pixels.
    m_pData->SetPlotArea(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom);
    // Timer 3 starts here, and it posts changes that drags leave waiting.
    SetTimer(kNotifyTimer, kNotifyPeriodMs);
}
