// Curves of an output's 31 bands, high-pass and low-pass, as the graph needs
// them while a handle is dragged: every filter recomputed, only the changed
// one recomputed, and nothing changed.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "model/Filter.h"

namespace
{

constexpr int kBands = 31;
constexpr int kOutputs = 10;
const CRect kPlot(35, 10, 35 + 600, 10 + 200);

constexpr std::array<int, kBands> kCentres = { 20, 25, 31, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000 };

// One output's filters and its summed curve.
struct Output {
    std::vector<std::unique_ptr<CFilter>> filters;
    response::Curve sum {};

    Output()
    {
        for (int i = 0; i < kBands; ++i) {
            auto f = std::make_unique<CFilter>();
            f->SetItem(i);
            f->SetFreq(kCentres[static_cast<std::size_t>(i)], 0);
            f->SetQIndex(20 + i);
            f->SetGainIndex(i % 2 ? 140 : 260);
            filters.push_back(std::move(f));
        }
        for (int kind : { kHighPass, kLowPass }) {
            auto f = std::make_unique<CFilter>();
            f->SetEqBand(0);
            f->SetKind(kind);
            f->SetFamily(kLinkwitzRiley, 0);
            f->SetSlope(7, 0);
            f->SetFreq(kind == kHighPass ? 80 : 16000, 0);
            filters.push_back(std::move(f));
        }
        for (auto& f : filters)
            f->SetPlotRect(kPlot);
    }

    // What the graph does before it draws: bring every curve up to date and sum.
    void Refresh()
    {
        sum.fill(0.0);
        for (auto& f : filters) {
            f->UpdateResponse();
            const auto& r = f->GetResponse();
            for (std::size_t i = 0; i < sum.size(); ++i)
                sum[i] += r[i];
        }
        benchmark::DoNotOptimize(sum.data());
    }

    // Changes every filter so that each one must be recomputed.
    void ChangeAll(int round)
    {
        const int d = round & 1;
        for (int i = 0; i < kBands; ++i)
            filters[static_cast<std::size_t>(i)]->SetGainIndex((i % 2 ? 140 : 260) + d);
        filters[kBands]->SetFreq(80 + d, 0);
        filters[kBands + 1]->SetFreq(16000 + d, 0);
    }
};

void BM_OneOutputAllChanged(benchmark::State& state)
{
    Output out;
    int round = 0;
    for (auto _ : state) {
        out.ChangeAll(++round);
        out.Refresh();
    }
}
BENCHMARK(BM_OneOutputAllChanged)->Unit(benchmark::kMicrosecond);

void BM_TenOutputsAllChanged(benchmark::State& state)
{
    std::vector<Output> outs(kOutputs);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (Output& o : outs) {
            o.ChangeAll(round);
            o.Refresh();
        }
    }
}
BENCHMARK(BM_TenOutputsAllChanged)->Unit(benchmark::kMicrosecond);

// A handle drag: one band moves, the other 32 filters are cached.
void BM_OneOutputOneBandDragged(benchmark::State& state)
{
    Output out;
    int round = 0;
    for (auto _ : state) {
        out.filters[17]->SetGainIndex(250 + (++round & 7));
        out.Refresh();
    }
}
BENCHMARK(BM_OneOutputOneBandDragged)->Unit(benchmark::kMicrosecond);

void BM_OneOutputUnchanged(benchmark::State& state)
{
    Output out;
    for (auto _ : state)
        out.Refresh();
}
BENCHMARK(BM_OneOutputUnchanged)->Unit(benchmark::kMicrosecond);

void BM_TenOutputsUnchanged(benchmark::State& state)
{
    std::vector<Output> outs(kOutputs);
    for (auto _ : state)
        for (Output& o : outs)
            o.Refresh();
}
BENCHMARK(BM_TenOutputsUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
