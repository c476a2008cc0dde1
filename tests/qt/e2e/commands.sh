#!/usr/bin/env bash
# The program's commands in a real window, as a person uses them in a Russian locale: click into
# the boxes, type, press the buttons, and look at the chart.
#
# Usage: commands.sh PATH   the program, operator-reliability
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e.sh"
e2e_begin "$@"
readonly binary=$1

# The middles of the boxes and buttons, from the window's layout (left + width / 2, top +
# height / 2), and the chart's place in the client area.
readonly k_box='92 30' t1_box='92 58' t2_box='92 84'
readonly calculate='92 116' clear='581 340' exit_button='580 388'
readonly chart_left=242 chart_top=34 chart_area='242 34 401 201'

# A box's whole text replaced by TEXT, typed.
type_into() {
    local x y
    read -r x y <<<"$1"
    e2e_click app "$x" "$y"
    e2e_key ctrl+a BackSpace
    [ -z "$2" ] || e2e_type "$2"
}

press() {
    local x y
    read -r x y <<<"$1"
    e2e_click app "$x" "$y"
}

chart_shot() {
    local x y w h
    read -r x y w h <<<"$chart_area"
    e2e_screenshot app "$E2E_DIR/screen.png"
    convert "$E2E_DIR/screen.png" -crop "${w}x${h}+${x}+${y}" +repage "$1"
}

# The chart pixel at X, Y is COLOUR (rrggbb); for e2e_wait_for.
chart_pixel_is() {
    e2e_screenshot app "$E2E_DIR/screen.png"
    local seen
    seen=$(e2e_pixel "$E2E_DIR/screen.png" $((chart_left + $1)) $((chart_top + $2)))
    E2E_LAST="($1, $2) of the chart is $seen"
    [ "$seen" = "$3" ]
}

# The chart shows the picture of FILE again.
chart_is() {
    chart_shot "$E2E_DIR/now.png"
    local different
    different=$(compare -metric AE "$1" "$E2E_DIR/now.png" null: 2>&1) || true
    E2E_LAST="$different pixels differ"
    [ "$different" = 0 ]
}

e2e_launch app LANG=ru_RU.UTF-8 -- "$binary"
e2e_find_window app
e2e_wait_steady app
chart_shot "$E2E_DIR/empty-grid.png"

# k = 2, t1 = t2 = 5: point 20 of the curve lands on (80, 30), 200 * (1 - e^-2) = 172.9 up from
# the baseline at 202, and point 50 on (200, 2).
type_into "$k_box" 2
type_into "$t1_box" 5
type_into "$t2_box" 5
press "$calculate"
e2e_wait_for 10 "the black curve through (80, 30)" chart_pixel_is 80 30 000000
e2e_wait_for 10 "the black curve through (200, 2)" chart_pixel_is 200 2 000000

# A second k over it: k = 0,5 puts point 20 on (80, 124), 200 * (1 - e^-0.5) = 78.7 up, in green;
# the black curve stays.
type_into "$k_box" 0,5
press "$calculate"
e2e_wait_for 10 "the green curve through (80, 124)" chart_pixel_is 80 124 008000
e2e_wait_for 10 "the black curve still through (80, 30)" chart_pixel_is 80 30 000000

press "$clear"
e2e_wait_for 10 "the empty grid again" chart_is "$E2E_DIR/empty-grid.png"

# An empty k: the error box, captioned with the application's title, over the window.
press "$calculate"
e2e_find_dialog app box
e2e_expect_equal "the error box's caption" "$(basename "$binary")" "$(e2e_caption box)"
e2e_activate box
e2e_key Return
e2e_wait_window_gone box

press "$exit_button"
e2e_expect_exit app 0 10
e2e_expect_quiet app both
