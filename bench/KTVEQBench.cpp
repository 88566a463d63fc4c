// An output's band set while a band handle is dragged: one drag step (the band
// recomputes its own curve) followed by the summed curve, and the sum alone.
#include <benchmark/benchmark.h>

#include "model/KTVEQ.h"

namespace
{

const CRect kPlot(35, 10, 35 + 600, 10 + 200);

void Shape(CKTVEQ& eq)
{
    eq.BuildOutputBands(30, 32, 7, 20, 20000);
    eq.SetPlotRect(kPlot);
    for (int n = 0; n < 31; ++n) {
        eq.GetAt(n)->SetQIndex(20 + n);
        eq.GetAt(n)->SetGainIndex(n % 2 ? 140 : 260);
    }
    eq.GetHighPass()->SetFreq(80, 0);
    eq.GetLowPass()->SetFreq(16000, 0);
}

void BM_DragStepAndSum(benchmark::State& state)
{
    CKTVEQ eq;
    Shape(eq);
    CFilter& band = *eq.GetAt(17);
    band.BeginHandleDrag(band.GetHandleRect().CenterPoint());
    int step = 0;
    for (auto _ : state) {
        // Alternate between two rows so every step changes the gain.
        benchmark::DoNotOptimize(band.OnDragHandle(CPoint(360, 60 + (step++ & 1) * 20)));
        eq.SumResponse();
        benchmark::DoNotOptimize(eq.GetSumPoints().data());
    }
}
BENCHMARK(BM_DragStepAndSum);

void BM_SumOnly(benchmark::State& state)
{
    CKTVEQ eq;
    Shape(eq);
    for (auto _ : state) {
        eq.SumResponse();
        benchmark::DoNotOptimize(eq.GetSumPoints().data());
    }
}
BENCHMARK(BM_SumOnly);

} // namespace

BENCHMARK_MAIN();
