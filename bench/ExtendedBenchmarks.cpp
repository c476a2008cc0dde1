// The extended type's add, multiply and divide per operation: the software one (Float80.h)
// beside the x87 unit's long double, on the same operands in one run, wherever the processor
// has one; elsewhere the software one alone.

#include "platform/numeric/Extended.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cfloat>
#include <cstring>

namespace {

// Independent pairs of the magnitudes a curve meets, so that each operation is measured with
// its loads and stores but not behind the one before it.
constexpr int PairCount = 64;

struct Pairs {
    std::array<Float80::Bits, PairCount> soft[2];
    std::array<long double, PairCount> hardware[2];
};

const Pairs& Operands()
{
    static const Pairs pairs = [] {
        Pairs made{};
        std::uint64_t state = 12345;
        for (int i = 0; i < PairCount; ++i) {
            for (int side = 0; side < 2; ++side) {
                state = state * 6364136223846793005 + 1442695040888963407;
                const double value = 0.01 + static_cast<double>(state >> 11) * 0x1p-53 * 100;
                made.soft[side][static_cast<std::size_t>(i)] = Float80::FromDouble(value);
                made.hardware[side][static_cast<std::size_t>(i)] = value;
            }
        }
        return made;
    }();
    return pairs;
}

void PerOperation(benchmark::State& state)
{
    state.counters["per_operation"] = benchmark::Counter(
        PairCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <Float80::Bits (*Operation)(Float80::Bits, Float80::Bits)>
void Soft(benchmark::State& state)
{
    const Pairs& pairs = Operands();
    std::array<Float80::Bits, PairCount> results{};
    for (auto _ : state) {
        for (std::size_t i = 0; i < PairCount; ++i)
            results[i] = Operation(pairs.soft[0][i], pairs.soft[1][i]);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    PerOperation(state);
}
BENCHMARK(Soft<Float80::Add>)->Name("BM_SoftAdd");
BENCHMARK(Soft<Float80::Multiply>)->Name("BM_SoftMultiply");
BENCHMARK(Soft<Float80::Divide>)->Name("BM_SoftDivide");

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

enum class Operation { Add, Multiply, Divide };

template <Operation operation>
void Hardware(benchmark::State& state)
{
    const Pairs& pairs = Operands();
    std::array<long double, PairCount> results{};
    for (auto _ : state) {
        for (std::size_t i = 0; i < PairCount; ++i) {
            const long double a = pairs.hardware[0][i], b = pairs.hardware[1][i];
            results[i] = operation == Operation::Add ? a + b : operation == Operation::Multiply ? a * b : a / b;
        }
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    PerOperation(state);
}
BENCHMARK(Hardware<Operation::Add>)->Name("BM_HardwareAdd");
BENCHMARK(Hardware<Operation::Multiply>)->Name("BM_HardwareMultiply");
BENCHMARK(Hardware<Operation::Divide>)->Name("BM_HardwareDivide");

#endif

} // namespace
