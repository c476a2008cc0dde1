#!/usr/bin/env bash
# The Windows edition's figures, kept in docs/figures/windows.md (scripts/figures.sh): the sizes
# of what a person downloads (the stripped program and the zip), and its start-up under Wine, from
# the start to the window viewable, beside the yardstick's (tests/win32/fixture/ProbeWindow.cpp,
# a plain Win32 window with the same kinds of controls), RUNS starts of each, alternating, in the
# Russian locale, in one Wine session whose desktop and RPC service are held up. Under Wine, not
# Windows: its times are Wine's.
#
# Usage: bench/windows-figures.sh [RUNS]   RUNS defaults to 21
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$project_root/scripts/figures.sh"

runs=${1:-21}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "windows-figures.sh: RUNS must be a positive number" >&2; exit 1; }
program=$windows_dir/ui/operator-reliability.exe
probe=$windows_dir/tests/win32/probe-window.exe
download=$windows_dir/operator-reliability-windows

if [ -z "${WINE_SESSION_DIR:-}" ]; then
    ensure_packages "${build_packages[@]}" "${e2e_packages[@]}" "${windows_packages[@]}" "${wine_packages[@]}"
    ensure_locale "$window_locale"
    build_project >/dev/null
    # shellcheck disable=SC2119 # no options: the tree as the tests build it
    build_windows >/dev/null
    exec "$project_root/tests/win32/session.sh" bash "$0" "$@"
fi

median() {
    printf '%s\n' "$@" | LC_ALL=C sort -n | LC_ALL=C awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

extremes() {
    printf '%s\n' "$@" | LC_ALL=C sort -n | LC_ALL=C awk 'NR == 1 { low = $1 } { high = $1 } END { print low, high }'
}

start() {
    LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 "$project_root/tests/win32/open-window.sh" "$1"
}

# One start of each first, not counted: Wine's own files into the page cache.
start "$program" >/dev/null
start "$probe" >/dev/null
program_starts=() probe_starts=()
for ((i = 0; i < runs; i++)); do
    if ((i % 2 == 0)); then
        program_starts+=("$(start "$program")")
        probe_starts+=("$(start "$probe")")
    else
        probe_starts+=("$(start "$probe")")
        program_starts+=("$(start "$program")")
    fi
done
read -r program_low program_high <<<"$(extremes "${program_starts[@]}")"
read -r probe_low probe_high <<<"$(extremes "${probe_starts[@]}")"

bytes() { stat -c %s "$1" | sed -E ':a; s/([0-9])([0-9]{3})($| )/\1 \2\3/; ta'; }

{
    printf '| what | figure |\n|---|---|\n'
    printf '| `operator-reliability.exe`, stripped, as in the zip | %s bytes |\n' "$(bytes "$download/operator-reliability.exe")"
    printf '| `operator-reliability-windows.zip` | %s bytes |\n' "$(bytes "$download.zip")"
    LC_ALL=C awk -v runs="$runs" -v p="$(median "${program_starts[@]}")" -v pl="$program_low" -v ph="$program_high" \
        -v f="$(median "${probe_starts[@]}")" -v fl="$probe_low" -v fh="$probe_high" 'BEGIN {
        printf "| start to the window viewable under Wine, median of %d (lowest – highest) | %.3f s (%.3f – %.3f) |\n",
            runs, p / 1e6, pl / 1e6, ph / 1e6
        printf "| the yardstick, `probe-window.exe`, alternating with it | %.3f s (%.3f – %.3f) |\n", f / 1e6, fl / 1e6, fh / 1e6
        printf "| against the yardstick | %.2f× |\n", p / f
    }'
} | figures_write windows "The Windows edition" "bench/windows-figures.sh $runs"
