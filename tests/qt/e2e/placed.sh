#!/usr/bin/env bash
# The program's window on a real X display of a given size at a given scale, under a window
# manager: wholly on the screen, frame included; at the scale that fits (the screen's, or the
# largest quarter below it), its client area that many device pixels for each of the layout's;
# at the layout's corner where the window fits there, and otherwise moved in no further than
# the screen's edge.
#
# Usage: placed.sh PROGRAM WIDTHxHEIGHT SCALE EXPECTED   the program, the screen in device pixels,
#                                                        QT_SCALE_FACTOR, the scale it must take
# With E2E_SHOT=FILE the whole screen is saved there, to look at.
set -euo pipefail
export E2E_SCREEN=${2:-1280x1024}x24
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e.sh"
e2e_begin "$@"
readonly binary=$1 screen=$2 scale=$3 expected=$4
readonly screen_width=${screen%x*} screen_height=${screen#*x}

# Qt's device pixels for a logical length, and the window's logical length at the zoom.
device() { awk -v c="$1" -v s="$scale" 'BEGIN { printf "%d", int(c * s + 0.5) }'; }
zoomed() { awk -v c="$1" -v e="$expected" -v s="$scale" 'BEGIN { printf "%d", int(c * e / s + 0.5) }'; }

e2e_launch app LANG=ru_RU.UTF-8 QT_SCALE_FACTOR="$scale" -- "$binary"
e2e_find_window app
e2e_wait_steady app frame
read -r _ _ width height <<<"$(e2e_client_geometry app)"
e2e_expect_equal "the client size in device pixels" "$(device "$(zoomed 707)") $(device "$(zoomed 424)")" "$width $height"

read -r x y frame_width frame_height <<<"$(e2e_frame_geometry app)"
e2e_log "the frame at $x, $y, $frame_width x $frame_height on $screen"
((x >= 0 && y >= 0 && x + frame_width <= screen_width && y + frame_height <= screen_height)) ||
    e2e_fail "the window ($x, $y, $frame_width x $frame_height) leaves the screen of $screen"
# Where it was to go: the layout's corner, or against the edge it would have crossed. Qt rounds
# logical pixels to device ones, a pixel either way.
near() { (($1 - $2 <= 2 && $2 - $1 <= 2)); }
corner_x=$(device 181) corner_y=$(device 108)
if ((corner_x + frame_width <= screen_width)); then
    near "$x" "$corner_x" || e2e_fail "the window is at x = $x, not at the layout's $corner_x"
else
    near "$((x + frame_width))" "$screen_width" || e2e_fail "the window is moved in too far: x = $x"
fi
if ((corner_y + frame_height <= screen_height)); then
    near "$y" "$corner_y" || e2e_fail "the window is at y = $y, not at the layout's $corner_y"
else
    near "$((y + frame_height))" "$screen_height" || e2e_fail "the window is moved up too far: y = $y"
fi
[ -z "${E2E_SHOT:-}" ] || e2e_screenshot_screen "$E2E_SHOT"

e2e_click_close_box app
e2e_expect_exit app 0 10
e2e_expect_quiet app both
