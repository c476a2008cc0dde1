#!/usr/bin/env bash
# The Windows window under Wine at a screen resolution, with two curves (k = 2 and k = 0,5 with
# t1 = t2 = 5) typed and calculated from the keyboard, saved whole, frame included, as a PNG:
#   tests/win32/session.sh tests/win32/screenshot.sh build-windows/ui/operator-reliability.exe 144 ru_RU.UTF-8 docs/windows-150.png
# The resolution is the prefix's (wine_set_dpi): 96 is 100 %, 120 is 125 %, 144 is 150 %. With
# SCREENSHOT_SCREEN=1 the whole screen is saved instead, to see the window on it; a screen of
# another size is a session of its own (tests/win32/on-screen.sh 1024x768 tests/win32/screenshot.sh ...).
# With X,Y after the file, a pixel of the chart's raster, the pointer then rests over it, and the
# picture shows the readout of the point there:
#   tests/win32/session.sh tests/win32/screenshot.sh build-windows/ui/operator-reliability.exe 144 ru_RU.UTF-8 docs/windows-readout.png 160,116
set -euo pipefail
E2E_TIMEOUT=${E2E_TIMEOUT:-120}
# shellcheck source=tests/win32/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wine_begin "$@"
[ $# -eq 4 ] || [ $# -eq 5 ] || e2e_fail "usage: screenshot.sh PROGRAM.exe DPI LANG FILE [X,Y]"
program=$1 dpi=$2 lang=$3 file=$4 point=${5:-}
separator=,
[[ $lang == ru_* ]] || separator=.

wine_set_dpi "$dpi"
trap 'status=$?; wine_set_dpi 96 || true; (exit "$status"); wine_end' EXIT
wine_launch app LANG="$lang" LC_ALL="$lang" -- "$program"
wine_find_window app
# The focus starts in the k box; Tab goes on through t1, t2 and «Рассчет», which Enter presses.
wine_type 2
wine_key Tab
wine_type 5
wine_key Tab
wine_type 5
wine_key Tab Return
# Back to k, past the locked t1 and t2, its text selected and typed over.
wine_key shift+Tab
wine_type "0${separator}5"
wine_key Tab Return
e2e_wait_steady app
if [ -n "$point" ]; then
    # The chart stands at (242, 34) of the layout, enlarged by the resolution.
    IFS=, read -r px py <<<"$point"
    WINE_CLIENT_WIDTH=$(((707 * dpi + 48) / 96)) WINE_CLIENT_HEIGHT=$(((424 * dpi + 48) / 96))
    wine_point app $(((242 + px) * dpi / 96 + 1)) $(((34 + py) * dpi / 96 + 1))
    e2e_wait_steady app
fi
if [ "${SCREENSHOT_SCREEN:-0}" = 1 ]; then
    e2e_screenshot_screen "$file"
else
    e2e_screenshot app "$file"
fi
e2e_log "saved $file"
