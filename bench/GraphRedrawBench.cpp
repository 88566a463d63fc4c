// The response graph while a band handle is dragged: one pointer move (the
// band's drag step, which recomputes that band's curve only, then a full
// redraw of the output plot off screen), with and without the other nine
// outputs as overlays, and the redraw alone. Offscreen Qt; run by hand from a
// Release build.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "controls/CFStatic.h"
#include "controls/SurfaceState.h"
#include "image/DeviceImage.h"
#include "model/KTV_Data.h"

namespace
{

// The surface's graph (644 x 146) in a window, showing output 0 with every
// band shaped, so that each curve is a real sum.
struct Scene {
    CKTV_Data data;
    CWnd owner;
    CFStatic graph;

    explicit Scene(bool overlays)
    {
        owner.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 664, 166), nullptr, 0);
        graph.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 654, 156), &owner, 1000);
        graph.SetNotifyWnd(&owner);
        graph.SetDataSource(&data);
        graph.StopTimer();
        for (int o = 0; o < 10; ++o) {
            CKTV_OutData& out = *data.GetOutput(o);
            for (int n = 0; n < 31; ++n) {
                out.GetEqBand(n)->SetQIndex(20 + n + o);
                out.GetEqBand(n)->SetGainIndex((n + o) % 2 ? 140 : 260);
            }
            out.GetHighPass()->SetFreq(80, 0);
            out.GetLowPass()->SetFreq(16000, 0);
            g_bShowOutputCurve[static_cast<std::size_t>(o)] = overlays && o != 0;
        }
        graph.ShowOutputChannel(0);
        graph.SetMode(CFStatic::kModeOutput);
    }
    ~Scene() { g_bShowOutputCurve = {}; }

    void Mouse(QEvent::Type type, CPoint p, Qt::MouseButtons buttons)
    {
        QWidget* w = graph.GetWidget();
        const QPointF local(p.x, p.y);
        QMouseEvent e(type, local, w->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

void DragBand(benchmark::State& state, bool overlays)
{
    Scene scene(overlays);
    const CPoint c = scene.data.GetOutput(0)->GetEqBand(17)->GetHandleRect().CenterPoint();
    scene.Mouse(QEvent::MouseMove, c, Qt::NoButton);
    scene.Mouse(QEvent::MouseButtonPress, c, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Alternate between two rows so that every move changes the gain.
        scene.Mouse(QEvent::MouseMove, CPoint(c.x, c.y - 10 - (step++ & 1) * 10), Qt::LeftButton);
    }
    scene.Mouse(QEvent::MouseButtonRelease, c, Qt::NoButton);
    QCoreApplication::processEvents();
}

void BM_DragStepAndRedraw(benchmark::State& state)
{
    DragBand(state, false);
}
BENCHMARK(BM_DragStepAndRedraw)->Unit(benchmark::kMicrosecond);

void BM_DragStepAndRedrawNineOverlays(benchmark::State& state)
{
    DragBand(state, true);
}
BENCHMARK(BM_DragStepAndRedrawNineOverlays)->Unit(benchmark::kMicrosecond);

void BM_RedrawOnly(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state)
        scene.graph.Redraw(-1);
}
BENCHMARK(BM_RedrawOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InitDefaultData();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
