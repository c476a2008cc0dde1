#!/usr/bin/env bash
# How long a run of the tests takes on two cores (taskset -c 0,1, as a small machine has them),
# and how many tests each stage passed, kept in docs/figures/test-WHAT.md (scripts/figures.sh),
# which docs/testing.md shows. The build trees are used as they stand: the figures say which
# existed before the run, since a tree built from nothing takes most of the time.
#
# Usage: bench/test-times.sh quick|all|windows|web
#   quick    scripts/test.sh quick: the Linux tree alone, built and its tests run
#   all      scripts/test.sh: every tree
#   windows  scripts/test-windows.sh: the Windows tree, its tests under Wine
#   web      scripts/web.sh test: the site, its tests in the three engines
set -euo pipefail
# The command runs in the caller's locale, as scripts/test.sh would: Chromium, for one, names its
# downloads in it. Only the figures are read and written in C's.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$project_root/scripts/figures.sh"

case ${1:-} in
    quick) command=(scripts/test.sh quick) ;;
    all) command=(scripts/test.sh) ;;
    windows) command=(scripts/test-windows.sh) ;;
    web) command=(scripts/web.sh test) ;;
    *) echo "usage: bench/test-times.sh quick|all|windows|web" >&2; exit 2 ;;
esac
what=$1

trees=()
for dir in "$build_dir" "$soft_dir" "$aarch64_dir" "$wasm_dir" "$sanitize_dir" "$fuzz_dir" "$windows_dir" "$web_dir"; do
    [ -f "$dir/build.ninja" ] && trees+=("${dir#"$project_root"/}/")
done

log=$(mktemp "${TMPDIR:-/tmp}/test-times.XXXXXX")
trap 'rm -f "$log"' EXIT
started=$(date +%s.%N)
status=0
(cd "$project_root" && taskset -c 0,1 "${command[@]}") 2>&1 | tee "$log" || status=$?
ended=$(date +%s.%N)
((status == 0)) || { echo "test-times.sh: ${command[*]} failed ($status): no figures written" >&2; exit "$status"; }

# Each ctest run's summary, and each engine's of the browser tests, in the order they ran.
summaries=$(LC_ALL=C awk '
    /^The browser tests in / { engine = $NF }
    /tests passed, [0-9]+ tests? failed out of [0-9]+/ { print "| ctest | " $0 " |" }
    /^# (tests|pass|fail|skipped) [0-9]+$/ { counts[engine] = counts[engine] (counts[engine] == "" ? "" : ", ") $3 " " $2 }
    /^# duration_ms / { printf "| node --test, %s | %s, in %.0f s |\n", engine, counts[engine], $3 / 1000; counts[engine] = "" }
' "$log")

{
    printf '| | |\n|---|---|\n'
    printf '| the run, on cores 0 and 1 | %s |\n' "$(LC_ALL=C awk -v s="$started" -v e="$ended" 'BEGIN {
        t = e - s; printf "%d min %d s", t / 60, t % 60 }')"
    printf '| build trees that existed before it | %s |\n' "${trees[*]:-none}"
    printf '%s\n' "$summaries"
} | figures_write "test-$what" "The tests' time on two cores: ${command[*]}" "bench/test-times.sh $what"
