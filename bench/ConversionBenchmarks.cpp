// Text to number and number to text per call, over the kind of texts the window reads and
// writes: typed inputs, and the axis values t / (t1 + t2).

#include "bench/Window.h"
#include "platform/numeric/Conversions.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

// The value, hidden from the optimiser, which must assume the copy changed and so can neither
// fold the call on it nor hoist it out of the loop. DoNotOptimize on a double itself is not
// enough: with GCC 12 it lets the store of the value be dropped and a stale slot be read.
template <typename T>
T Opaque(T value)
{
    benchmark::DoNotOptimize(&value);
    benchmark::ClobberMemory();
    return value;
}

constexpr std::string_view texts[] = {
    "2,5", "1", "0,5", "33,3333333333333", "1E-5", "  12,5 ", "100", "0,625", "-2,5", "8,33333333333333",
};

void BM_StrToFloat(benchmark::State& state)
{
    for (auto _ : state) {
        for (std::string_view text : texts) {
            double value = StrToFloat(Opaque(text), U',');
            benchmark::DoNotOptimize(value);
        }
    }
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(std::size(texts)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StrToFloat);

// A mebibyte of digits, the longest way through the reading: every digit is accumulated before
// the value turns out to be beyond the range, and the error's message holds the whole text.
void BM_StrToFloatLongText(benchmark::State& state)
{
    const std::string text(Bench::LongTextBytes, '7');
    benchmark::IterationCount failures = 0;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(StrToFloat(text, U','));
        } catch (const EConvertError& error) {
            benchmark::DoNotOptimize(error.Message().data());
            ++failures;
        }
    }
    if (failures != state.iterations())
        state.SkipWithError("a mebibyte of digits was read as a number");
}
BENCHMARK(BM_StrToFloatLongText)->Unit(benchmark::kMicrosecond);

const double values[] = {
    2.5, 5, 7.5, 10, 25.0 / 3, 50.0 / 3, 25, 100.0 / 3, 0.625, 0.8333333333333334, 1e-5, 0.25,
};

void BM_FloatToStr(benchmark::State& state)
{
    for (auto _ : state) {
        for (double value : values) {
            std::string text = FloatToStrF(Opaque(value), ffGeneral, WindowNumberDigits, U',');
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(std::size(values)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloatToStr);

} // namespace
