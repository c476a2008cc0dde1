#pragma once

// The program's main window for the benchmarks that need it, on the toolkit's headless
// platform. The benchmark executable's own main starts the toolkit before any benchmark runs.

#include <benchmark/benchmark.h>

#include <cstddef>

class TForm1;

namespace Bench {

// A mebibyte: what the long-text benchmarks paste or read.
inline constexpr std::size_t LongTextBytes = std::size_t{1} << 20;

// The main window, created at the first call and shown and exposed, then cleared as
// «Очистить» clears it, so that every benchmark starts from the same empty chart, whatever the
// ones before it did; null, with the benchmark marked as failed, when it does not come up.
TForm1* ClearedWindow(benchmark::State& state);

} // namespace Bench
