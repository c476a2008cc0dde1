// PlotCurve on a grid, with the heap allocations it makes.

#include "chart/Chart.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PlotCurve(benchmark::State& state)
{
    // k = 2, t1 = t2 = 5: the flat stretch below the raster up to t = 10, then a curve that
    // climbs to the top, so every kind of segment (clipped away, steep, flat) is drawn.
    CalculateCurve(2, 5, 5);
    TRaster raster(ChartWidth, ChartHeight);
    TCanvas canvas(raster);
    DrawGrid(canvas);
    // The canvas paints every pixel a segment covers without reading it, so drawing the same
    // curve again costs what drawing it on the fresh grid did.
    const std::uint64_t before = HeapAllocationCount();
    for (auto _ : state) {
        PlotCurve(canvas);
        benchmark::DoNotOptimize(raster.Bits());
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(HeapAllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlotCurve);

} // namespace
