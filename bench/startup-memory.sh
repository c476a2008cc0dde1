#!/usr/bin/env bash
# Start-up time and resident memory of the program beside the toolkit's floor (bench/minimal-window),
# each started RUNS times under the same private Xvfb display and openbox, in alternating order.
#
# Start-up is the time from just before the exec to the moment the program's window is viewable
# (mapped, in a frame the window manager has mapped): bench/window-map-timer listens to the X
# server's structure events instead of polling, so the figure is late only by one event's
# delivery (tens of microseconds) on a CLOCK_MONOTONIC clock. Memory is VmRSS from /proc once the
# window is viewable and has had STARTUP_SETTLE seconds (default 1) to paint and go idle. Each
# run ends with Alt+F4 and must exit 0 without a word on stderr. The figures are kept in
# docs/figures/startup-memory.md (scripts/figures.sh).
#
# Usage: bench/startup-memory.sh [PROGRAM [RUNS]]
#   PROGRAM defaults to the built operator-reliability, or, while there is none, to the floor
#   itself; RUNS to 11.
set -euo pipefail
# The figures are written and sorted with "." as the decimal point, whatever the caller's locale;
# the programs measured start in an environment of their own.
export LC_ALL=C
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$project_root/scripts/figures.sh"

floor=$build_dir/bench/minimal-window
timer=$build_dir/bench/window-map-timer
program=${1:-$build_dir/ui/operator-reliability}
[ -n "${1:-}" ] || [ -x "$program" ] || program=$floor
runs=${2:-11}
settle=${STARTUP_SETTLE:-1}
if [ -z "${E2E_SESSION:-}" ]; then
    [[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "startup-memory.sh: RUNS must be a positive number" >&2; exit 1; }
    [[ $settle =~ ^[0-9]+$ ]] || { echo "startup-memory.sh: STARTUP_SETTLE must be whole seconds" >&2; exit 1; }
    ensure_packages "${build_packages[@]}" "${e2e_packages[@]}"
    build_project >/dev/null
    [ -x "$program" ] || { echo "startup-memory.sh: no program at $program" >&2; exit 1; }
fi

E2E_TIMEOUT=$((60 + runs * 2 * (settle + 5)))
source "$project_root/tests/support/e2e.sh"
e2e_begin "$@"

# Runs BINARY once; appends its start-up (microseconds) and resident memory (KiB) to the arrays
# named by the second and third arguments.
measure() {
    local binary=$1
    local -n startups=$2 residents=$3
    local name=run$((++run_count)) line pid window microseconds
    e2e_launch "$name" -- "$timer" "$binary"
    e2e_wait_for "$E2E_WAIT_SECONDS" "the window of $binary" test -s "$E2E_DIR/$name.out"
    read -r pid window microseconds <"$E2E_DIR/$name.out"
    E2E_WINDOW[$name]=$window
    sleep "$settle"
    line=$(grep '^VmRSS:' "/proc/$pid/status") || e2e_fail "no VmRSS for $binary"
    read -r _ kib _ <<<"$line"
    e2e_close "$name"
    e2e_expect_exit "$name" 0
    e2e_expect_quiet "$name" err
    startups+=("$microseconds")
    residents+=("$kib")
}

median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

extremes() {
    printf '%s\n' "$@" | sort -n | awk 'NR == 1 { low = $1 } { high = $1 } END { print low, high }'
}

run_count=0
program_startup=() program_resident=() floor_startup=() floor_resident=()
# One run of each first, not counted: it brings the libraries and fonts into the page cache.
warm_startup=() warm_resident=()
measure "$program" warm_startup warm_resident
measure "$floor" warm_startup warm_resident
# Alternating which goes first cancels a drift of the machine between the two.
for ((i = 0; i < runs; i++)); do
    if ((i % 2 == 0)); then
        measure "$program" program_startup program_resident
        measure "$floor" floor_startup floor_resident
    else
        measure "$floor" floor_startup floor_resident
        measure "$program" program_startup program_resident
    fi
done

# Each run of the program against the floor's run beside it: on a machine whose load changes from
# one second to the next, the ratio of a pair is steadier than the ratio of two medians.
pair_ratios=()
for ((i = 0; i < runs; i++)); do
    pair_ratios+=("$(awk -v p="${program_startup[i]}" -v f="${floor_startup[i]}" 'BEGIN { printf "%.4f", p / f }')")
done
pair_ratio=$(median "${pair_ratios[@]}")
read -r pair_low pair_high <<<"$(extremes "${pair_ratios[@]}")"

ps=$(median "${program_startup[@]}") fs=$(median "${floor_startup[@]}")
pr=$(median "${program_resident[@]}") fr=$(median "${floor_resident[@]}")
read -r ps_low ps_high <<<"$(extremes "${program_startup[@]}")"
read -r fs_low fs_high <<<"$(extremes "${floor_startup[@]}")"
read -r pr_low pr_high <<<"$(extremes "${program_resident[@]}")"
read -r fr_low fr_high <<<"$(extremes "${floor_resident[@]}")"

awk -v runs="$runs" -v settle="$settle" -v program="$(basename "$program")" \
    -v ps="$ps" -v fs="$fs" -v pr="$pr" -v fr="$fr" \
    -v ps_low="$ps_low" -v ps_high="$ps_high" -v fs_low="$fs_low" -v fs_high="$fs_high" \
    -v pr_low="$pr_low" -v pr_high="$pr_high" -v fr_low="$fr_low" -v fr_high="$fr_high" \
    -v pair="$pair_ratio" -v pair_low="$pair_low" -v pair_high="$pair_high" '
function row(name, s, s_low, s_high, r, r_low, r_high) {
    printf "| %s | %.1f (%.1f–%.1f) | %.1f (%.1f–%.1f) |\n", name, s / 1000, s_low / 1000, s_high / 1000,
        r / 1024, r_low / 1024, r_high / 1024
}
BEGIN {
    printf "Start-up from exec to the window viewable, and VmRSS %d s later: medians of %d runs each\n\n", settle, runs
    print "| | start-up, ms (min–max) | resident, MiB (min–max) |"
    print "|---|---|---|"
    row(program, ps, ps_low, ps_high, pr, pr_low, pr_high)
    row("minimal-window (floor)", fs, fs_low, fs_high, fr, fr_low, fr_high)
    difference = sprintf("%+.1f", (pr - fr) / 1024)
    if (difference == "-0.0") difference = "+0.0"
    printf "| against the floor | %.3f× (goal ≤ 1.15×) | %s MiB, %.3f× (goal ≤ +4 MiB) |\n", ps / fs, difference, pr / fr
    printf "| pair by pair, the median | %.3f× (%.3f–%.3f) | |\n", pair, pair_low, pair_high
}' | figures_write startup-memory "Start-up and memory" "bench/startup-memory.sh ${program#"$project_root"/} $runs"
