// CalculateCurve beside its floor, the 100 extended-precision exponentials it cannot avoid: the
// C library's, which the program once called, and its own.

#include "model/Curve.h"
#include "platform/numeric/Checked.h"
#include "platform/numeric/Exponential.h"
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

// The same 100 arguments, -k * (t / (t1 + t2) - 1), to the C library's long double exp alone:
// the floor the program had when it called it.
void BM_ExplFloor(benchmark::State& state)
{
    std::array<long double, CurvePointCount> arguments{};
    const long double sum = static_cast<long double>(t1) + t2;
    for (int t = 1; t <= CurvePointCount; ++t)
        arguments[static_cast<std::size_t>(t - 1)] = (t / sum - 1) * -static_cast<long double>(k);
    for (auto _ : state) {
        for (long double argument : arguments) {
            benchmark::DoNotOptimize(argument);
            long double result = std::exp(argument);
            benchmark::DoNotOptimize(result);
        }
    }
}
BENCHMARK(BM_ExplFloor);

// The same 100 arguments to the program's own exponential, correctly rounded.
void BM_Exp(benchmark::State& state)
{
    std::array<Extended, CurvePointCount> arguments{};
    const Extended sum = Extended{t1} + t2;
    for (int t = 1; t <= CurvePointCount; ++t)
        arguments[static_cast<std::size_t>(t - 1)] = (t / sum - 1) * -Extended{k};
    for (auto _ : state) {
        for (Extended argument : arguments) {
            benchmark::DoNotOptimize(argument);
            Extended result = Exp(argument);
            benchmark::DoNotOptimize(result);
        }
    }
}
BENCHMARK(BM_Exp);

} // namespace
