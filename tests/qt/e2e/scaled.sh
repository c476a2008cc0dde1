#!/usr/bin/env bash
# The program's window on a real X display at a fractional scale, against the same window painted
# on Qt's offscreen platform at that scale: every device pixel of the client area the same, but
# inside the edit boxes, where the caret blinks. The window tests show on the offscreen platform
# that every caption shows whole there and that no control covers another, so the X window shows
# the same.
#
# Usage: scaled.sh PROGRAM PICTURE SCALE   the program, tests/qt/e2e/fixture's window-picture, and
#                                          the QT_SCALE_FACTOR of both
set -euo pipefail
# Room for the window, scaled, where the layout places it.
export E2E_SCREEN=2560x1600x24
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e.sh"
e2e_begin "$@"
readonly binary=$1 picture=$2 scale=$3

# The device pixels of a logical coordinate, rounded to the nearest as Qt rounds a widget's edges.
device() { awk -v c="$1" -v s="$scale" 'BEGIN { printf "%d", int(c * s + 0.5) }'; }

# The three edit boxes, from the window's layout: 32, 20 to 153, 95 in logical pixels.
readonly boxes="$(device 32),$(device 20) $(($(device 153) - 1)),$(($(device 95) - 1))"

without_boxes() {
    timeout 20 convert "$1" -fill black -draw "rectangle $boxes" "$2" || e2e_fail "masking $1 failed"
}

# The offscreen platform on a screen as large as the display, which holds the window where the
# layout places it at that scale, as the display does.
timeout 60 env -i PATH="$E2E_PATH" HOME="$E2E_DIR/home" LANG=ru_RU.UTF-8 QT_SCALE_FACTOR="$scale" \
    QT_QPA_PLATFORM="offscreen:configfile=$(dirname "${BASH_SOURCE[0]}")/../window/large-screen.json" \
    "$picture" "$E2E_DIR/expected.png" >"$E2E_DIR/picture.out" 2>"$E2E_DIR/picture.err" ||
    e2e_fail "window-picture failed: $(cat "$E2E_DIR/picture.err")"
without_boxes "$E2E_DIR/expected.png" "$E2E_DIR/expected-masked.png"

e2e_launch app LANG=ru_RU.UTF-8 QT_SCALE_FACTOR="$scale" -- "$binary"
e2e_find_window app
read -r _ _ width height <<<"$(e2e_client_geometry app)"
e2e_expect_equal "the client size in device pixels" "$(device 707) $(device 424)" "$width $height"

shown_as_painted_offscreen() {
    e2e_screenshot app "$E2E_DIR/screen.png"
    without_boxes "$E2E_DIR/screen.png" "$E2E_DIR/screen-masked.png"
    local different
    different=$(timeout 20 compare -metric AE "$E2E_DIR/screen-masked.png" "$E2E_DIR/expected-masked.png" null: 2>&1) || true
    E2E_LAST="$different device pixels differ from the offscreen picture"
    [ "$different" = 0 ]
}
e2e_wait_for 10 "the window as painted offscreen" shown_as_painted_offscreen
e2e_click_close_box app
e2e_expect_exit app 0 10
e2e_expect_quiet app both
