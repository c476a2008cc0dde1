// CalculateCurve beside its floor: the 100 extended-precision exponentials it cannot avoid.

#include "model/Curve.h"
#include "platform/numeric/Checked.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace {

// t1 + t2 = 1: every point from t = 1 on takes the formula branch, so a calculation makes
// exactly 100 exponentials, the ones the floor makes.
constexpr double k = 1.0;
constexpr double t1 = 0.5;
constexpr double t2 = 0.5;

void BM_CalculateCurve(benchmark::State& state)
{
    double kIn = k, t1In = t1, t2In = t2;
    const std::uint64_t before = HeapAllocationCount();
    for (auto _ : state) {
        // Hidden from the optimiser, so that no call can be hoisted or folded.
        benchmark::DoNotOptimize(kIn);
        benchmark::DoNotOptimize(t1In);
        benchmark::DoNotOptimize(t2In);
        CalculateCurve(kIn, t1In, t2In);
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(HeapAllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CalculateCurve);

// The same 100 arguments, -k * (t / (t1 + t2) - 1) in extended precision, to the exponential
// alone.
void BM_ExplFloor(benchmark::State& state)
{
    std::array<Extended, CurvePointCount> arguments{};
    const Extended sum = Extended{t1} + t2;
    for (int t = 1; t <= CurvePointCount; ++t)
        arguments[static_cast<std::size_t>(t - 1)] = (t / sum - 1) * -Extended{k};
    for (auto _ : state) {
        for (Extended argument : arguments) {
            benchmark::DoNotOptimize(argument);
            Extended result = std::exp(argument);
            benchmark::DoNotOptimize(result);
        }
    }
}
BENCHMARK(BM_ExplFloor);

} // namespace
