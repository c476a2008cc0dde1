#!/usr/bin/env bash
# Bad input through a real X window, in a Russian locale: a mebibyte pasted into the k box,
# pasted control characters, characters beyond ASCII and typed markup each give the error box,
# whose OK brings the window back; the separator alone and a single digit are numbers and give
# none; and a good calculation still draws its curve afterwards. Every paste goes through the X
# clipboard, served by xclip, and is copied back out of the box to show what the box holds.
# What the X selection does not carry (NUL, lone surrogates) is tested in process
# (tests/qt/window/BadInputTest.cpp), where the box's text is read as well.
#
# Usage: bad-input.sh PATH   the program, operator-reliability
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e.sh"
e2e_begin "$@"
readonly binary=$1
command -v xclip >/dev/null || e2e_fail "missing xclip: scripts/test.sh installs the end-to-end packages"

# The middles of the boxes and buttons, from the window's layout, and the chart's place.
readonly k_box='92 30' t1_box='92 58' t2_box='92 84'
readonly calculate='92 116' clear='581 340' exit_button='580 388'
readonly chart_left=242 chart_top=34
# Label16, the first axis value, blank until a calculation writes it.
readonly first_axis_value='339 240 15 13'
# As much of a text as a line edit holds.
readonly box_capacity=32767

click_at() {
    local x y
    read -r x y <<<"$1"
    e2e_click app "$x" "$y"
}

clipboard_holds() {
    local seen
    seen=$(timeout 10 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null | wc -c) || seen=0
    E2E_LAST="the clipboard holds $seen bytes"
    timeout 10 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null | cmp -s - "$1"
}

# FILE's bytes on the clipboard, served by an xclip of ours until the window takes it over.
clipboard_put() {
    xclip -quiet -selection clipboard -t UTF8_STRING -i "$1" >>"$E2E_DIR/xclip.log" 2>&1 &
    E2E_HELPER_PIDS+=($!)
    e2e_wait_for "$E2E_WAIT_SECONDS" "the clipboard to hold $(basename "$1")" clipboard_holds "$1"
}

# The k box's whole text replaced by FILE's bytes, pasted; then copied back out of the box,
# which must give EXPECTED's bytes (FILE's, unless given).
paste_into_k() {
    local file=$1 expected=${2:-$1}
    clipboard_put "$file"
    click_at "$k_box"
    e2e_key ctrl+a ctrl+v
    e2e_key ctrl+a ctrl+c
    e2e_wait_for "$E2E_WAIT_SECONDS" "the k box to hold $(basename "$expected")" clipboard_holds "$expected"
}

type_into() {
    click_at "$1"
    e2e_key ctrl+a BackSpace
    [ -z "$2" ] || e2e_type "$2"
}

# "Рассчет" shows the error box over the window; Return, its OK, closes it.
expect_error_box() {
    click_at "$calculate"
    e2e_find_dialog app box
    e2e_expect_equal "the error box's caption" "$(basename "$binary")" "$(e2e_caption box)"
    e2e_activate box
    e2e_key Return
    e2e_wait_window_gone box
}

only_the_window() {
    local windows
    windows=$(e2e_visible_window_of "$(e2e_pid app)") || windows=''
    [ "$(grep -c . <<<"$windows")" -eq 1 ]
}

dark_pixels_in() {
    local x y w h
    read -r x y w h <<<"$1"
    e2e_screenshot app "$E2E_DIR/screen.png"
    E2E_LAST=$(e2e_colours "$E2E_DIR/screen.png" "$x" "$y" "$w" "$h" | tr '\n' ' ')
    e2e_colours "$E2E_DIR/screen.png" "$x" "$y" "$w" "$h" | grep -q -v -x -E 'ffffff|[c-f][0-9a-f][c-f][0-9a-f][c-f][0-9a-f]'
}

chart_pixel() {
    e2e_screenshot app "$E2E_DIR/screen.png"
    e2e_pixel "$E2E_DIR/screen.png" $((chart_left + $1)) $((chart_top + $2))
}

chart_pixel_is_not() {
    local seen
    seen=$(chart_pixel "$1" "$2")
    E2E_LAST="($1, $2) of the chart is $seen"
    [ "$seen" != "$3" ]
}

chart_pixel_is() {
    local seen
    seen=$(chart_pixel "$1" "$2")
    E2E_LAST="($1, $2) of the chart is $seen"
    [ "$seen" = "$3" ]
}

e2e_launch app LANG=ru_RU.UTF-8 -- "$binary"
e2e_find_window app
e2e_wait_steady app
type_into "$t1_box" 5
type_into "$t2_box" 5

# A mebibyte of digits: the box keeps its first 32767, no number in the extended range.
head -c $((1 << 20)) /dev/zero | tr '\0' 7 >"$E2E_DIR/mebibyte"
head -c "$box_capacity" "$E2E_DIR/mebibyte" >"$E2E_DIR/held"
paste_into_k "$E2E_DIR/mebibyte" "$E2E_DIR/held"
expect_error_box

# Control characters (none of them a space), a copied line with its line break, and
# characters beyond ASCII that look like parts of a number but are none.
pasted=(
    '5\t' '\t5' '2,5\n' '\r\n5' '\033[1m5' '5\177' '\001\002\003'
    '\302\2405'         # a no-break space before the digit
    '\357\274\225'      # a fullwidth digit five
    '2\331\2535'        # the Arabic decimal separator
)
for i in "${!pasted[@]}"; do
    printf "${pasted[i]}" >"$E2E_DIR/pasted-$i"
    paste_into_k "$E2E_DIR/pasted-$i"
    expect_error_box
done

# Markup, typed: text like any other.
type_into "$k_box" '<b>x</b>'
expect_error_box
type_into "$k_box" '<img src=x onerror=alert(1)>'
expect_error_box

# The separator alone is the number 0: a flat curve below the chart and no box, and the axis
# values are written.
printf , >"$E2E_DIR/separator"
paste_into_k "$E2E_DIR/separator"
click_at "$calculate"
e2e_wait_for 10 "the axis values after k = ','" dark_pixels_in "$first_axis_value"
e2e_expect_equal "the windows after k = ','" yes "$(only_the_window && echo yes || echo no)"

# A single digit: k = 7 climbs to y = 3 by t = 20 and stays there, so the segment to t = 21
# passes through (82, 3), which the grid leaves white.
e2e_expect_equal "(82, 3) before k = 7" ffffff "$(chart_pixel 82 3)"
printf 7 >"$E2E_DIR/digit"
paste_into_k "$E2E_DIR/digit"
click_at "$calculate"
e2e_wait_for 10 "the curve of k = 7 through (82, 3)" chart_pixel_is_not 82 3 ffffff
e2e_expect_equal "the windows after k = 7" yes "$(only_the_window && echo yes || echo no)"

# The window works as before: after a clear, k = 2, t1 = t2 = 5 draws its black curve through
# (80, 30), as in commands.sh.
click_at "$clear"
type_into "$k_box" 2
type_into "$t1_box" 5
type_into "$t2_box" 5
click_at "$calculate"
e2e_wait_for 10 "the black curve through (80, 30)" chart_pixel_is 80 30 000000

click_at "$exit_button"
e2e_expect_exit app 0 10
e2e_expect_quiet app both
