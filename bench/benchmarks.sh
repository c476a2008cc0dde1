#!/usr/bin/env bash
# Runs operator-reliability-bench from a Release build and prints the table of docs/performance.md,
# which it keeps in docs/figures/benchmarks.md (scripts/figures.sh): the median of each figure
# beside its limit and its floor, all from the same run.
#
# The run is pinned to one core and its repetitions are interleaved at random, so that the load
# of a shared machine falls on a figure and its floor alike. The window's benchmarks run on Qt's
# offscreen platform; the whole run takes a few minutes.
#
# Usage: bench/benchmarks.sh [REPETITIONS]
#   REPETITIONS defaults to 5; BENCH_CPU names the core (default: the last one); the JSON of
#   the run is kept in build-release/benchmarks.json, and that of the software extended type's
#   build (build-release-soft/, no window) in build-release-soft/benchmarks.json.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$project_root/scripts/figures.sh"

repetitions=${1:-5}
[[ $repetitions =~ ^[1-9][0-9]*$ ]] || { echo "benchmarks.sh: REPETITIONS must be a positive number" >&2; exit 1; }
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
release_dir=$project_root/build-release
results=$release_dir/benchmarks.json
soft_release_dir=$project_root/build-release-soft
soft_results=$soft_release_dir/benchmarks.json

ensure_packages "${build_packages[@]}"
cmake -S "$project_root" -B "$release_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$release_dir" --target operator-reliability-bench >/dev/null
cmake -S "$project_root" -B "$soft_release_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DOPERATOR_RELIABILITY_BACKEND=None -DOPERATOR_RELIABILITY_SOFT_EXTENDED=ON >/dev/null
cmake --build "$soft_release_dir" --target operator-reliability-bench >/dev/null

taskset -c "$cpu" "$release_dir/bench/operator-reliability-bench" \
    --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_format=json >"$results"
# The software type's curve right after, on the same core, with the same floors.
taskset -c "$cpu" "$soft_release_dir/bench/operator-reliability-bench" \
    --benchmark_filter='BM_(CalculateCurve|ExplFloor|Exp)$' \
    --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_format=json >"$soft_results"

# Google Benchmark writes one key a line, an object per repetition and per aggregate. A figure is
# the median of its repetitions, with their spread, the lowest to the highest.
awk -v repetitions="$repetitions" -v cpu="$cpu" -v soft="$soft_results" '
function ns(time, unit) { return time * scale[unit] }
function require(name) {
    if (!(name in median)) {
        print "benchmarks.sh: no median of " name " in the run" > "/dev/stderr"
        failed = 1
        exit 1
    }
}
function nanoseconds(name) { require(name); return median[name] }
function show(t) {
    if (t >= 1e6) return sprintf("%.1f ms", t / 1e6)
    if (t >= 1e4) return sprintf("%.1f µs", t / 1e3)
    if (t >= 100) return sprintf("%.0f ns", t)
    return sprintf("%.1f ns", t)
}
# The median, then the spread of the repetitions in the same unit.
function figure(name,    low, high) {
    require(name)
    low = lowest[name]; high = highest[name]
    return show(median[name]) " (" show(low) " – " show(high) ")"
}
function verdict(met) { return met ? "met" : "**missed**" }
BEGIN { scale["ns"] = 1; scale["us"] = 1e3; scale["ms"] = 1e6; scale["s"] = 1e9 }
/^ *\{/ { delete field; next }
/^ *"[a-z_]+": / {
    line = $0
    sub(/^ *"/, "", line); key = line; sub(/".*/, "", key)
    sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line)
    field[key] = line
    next
}
/^ *\}/ {
    if (!("run_name" in field)) next
    name = field["run_name"]
    if (FILENAME == soft)
        name = "soft:" name
    if (field["run_type"] == "iteration") {
        t = ns(field["real_time"], field["time_unit"])
        if (!(name in lowest) || t < lowest[name]) lowest[name] = t
        if (!(name in highest) || t > highest[name]) highest[name] = t
    } else if (field["aggregate_name"] == "median") {
        median[name] = ns(field["real_time"], field["time_unit"])
        for (k in field) value[name, k] = field[k]
    }
    delete field
}
END {
    if (failed) exit 1
    frame = 1e9 / 60
    budget = 0.02 * frame
    curve = nanoseconds("BM_CalculateCurve"); expl = nanoseconds("BM_ExplFloor")
    repaint = nanoseconds("BM_RepaintFloor")
    printf "Medians of %d repetitions on core %d (Release build), the spread of the repetitions in brackets:\n\n", repetitions, cpu
    print "| figure | limit | median (lowest – highest) | against the limit |"
    print "|---|---|---|---|"
    printf "| `BM_CalculateCurve`, 100 points | 1.3 × its floor | %s | %.2f × floor: %s |\n", figure("BM_CalculateCurve"), curve / expl, verdict(curve <= 1.3 * expl)
    printf "| `BM_ExplFloor`: the same 100 `expl` alone | | %s | 1 |\n", figure("BM_ExplFloor")
    ownExp = nanoseconds("BM_Exp")
    printf "| `BM_Exp`: the same 100 arguments to the own exponential | the floor | %s | %.2f × floor: %s |\n", figure("BM_Exp"), ownExp / expl, verdict(ownExp <= expl)
    softCurve = nanoseconds("soft:BM_CalculateCurve"); softExpl = nanoseconds("soft:BM_ExplFloor")
    printf "| `BM_CalculateCurve`, software extended type | 3 × the hardware one; 1.3 × its floor | %s | %.2f × hardware: %s; %.2f × floor (%s): %s |\n", figure("soft:BM_CalculateCurve"), softCurve / curve, verdict(softCurve <= 3 * curve), softCurve / softExpl, show(softExpl), verdict(softCurve <= 1.3 * softExpl)
    printf "| `BM_Exp`, software extended type | | %s | |\n", figure("soft:BM_Exp")
    split("Add Multiply Divide", operations, " ")
    for (i = 1; i <= 3; ++i) {
        softOperation = value["BM_Soft" operations[i], "per_operation"] * 1e9
        hardwareOperation = value["BM_Hardware" operations[i], "per_operation"] * 1e9
        printf "| %s per operation: software (`BM_Soft%s`) | 5 × the x87 unit (`BM_Hardware%s`, %s) | %s | %.2f × hardware: %s |\n",
            tolower(operations[i]), operations[i], operations[i], show(hardwareOperation), show(softOperation),
            softOperation / hardwareOperation, verdict(softOperation <= 5 * hardwareOperation)
    }
    printf "| heap allocations per `CalculateCurve` | none | %g | %s |\n", value["BM_CalculateCurve", "allocations"], verdict(value["BM_CalculateCurve", "allocations"] + 0 == 0)
    printf "| `BM_PlotCurve` on the grid | | %s | |\n", figure("BM_PlotCurve")
    printf "| heap allocations per `PlotCurve` | none | %g | %s |\n", value["BM_PlotCurve", "allocations"], verdict(value["BM_PlotCurve", "allocations"] + 0 == 0)
    printf "| text to number, per call (`BM_StrToFloat`) | | %s | |\n", show(value["BM_StrToFloat", "per_call"] * 1e9)
    printf "| number to text, per call (`BM_FloatToStr`) | | %s | |\n", show(value["BM_FloatToStr", "per_call"] * 1e9)
    printf "| text to number of a mebibyte of digits (`BM_StrToFloatLongText`) | | %s | |\n", figure("BM_StrToFloatLongText")
    n = split("BM_CalculateCommand BM_CalculateCommandAfterManyClicks BM_CalculateCommandNewTimes BM_CalculateCommandRepeated", commands, " ")
    for (i = 1; i <= n; ++i) {
        command = nanoseconds(commands[i])
        printf "| `%s` | 2 × its floor; %.0f µs, 2%% of a 60 Hz frame | %s | %.2f × floor: %s; %.2f × %.0f µs: %s |\n",
            commands[i], budget / 1e3, figure(commands[i]), command / repaint, verdict(command <= 2 * repaint),
            command / budget, budget / 1e3, verdict(command <= budget)
    }
    fresh = nanoseconds("BM_CalculateCommand"); used = nanoseconds("BM_CalculateCommandAfterManyClicks")
    printf "| `BM_CalculateCommandAfterManyClicks` against `BM_CalculateCommand` | within 10 %% | %.2f × | %s |\n", used / fresh, verdict(used <= 1.1 * fresh && used >= fresh / 1.1)
    move = nanoseconds("BM_ReadoutMove")
    printf "| `BM_ReadoutMove`: the readout moved to the next point over three curves | `BM_CalculateCommand` | %s | %.2f × `BM_CalculateCommand`: %s |\n", figure("BM_ReadoutMove"), move / fresh, verdict(move <= fresh)
    printf "| `BM_RepaintFloor`: one repaint of the picture alone | | %s | 1 |\n", figure("BM_RepaintFloor")
    printf "| `BM_CalculateCommandLongText`: a mebibyte pasted into the k box, to its error box | | %s | the box holds %d characters |\n",
        figure("BM_CalculateCommandLongText"), value["BM_CalculateCommandLongText", "box_chars"]
}' "$results" "$soft_results" |
    figures_write benchmarks "Benchmarks" "BENCH_CPU=$cpu bench/benchmarks.sh $repetitions"
