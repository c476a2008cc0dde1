#!/usr/bin/env bash
# A program's window on a real X display with a window manager: it appears, has its size and
# looks as it should, a close through the window manager ends it with 0, and it prints nothing.
#
# Usage: window.sh minimal PATH       the toolkit's floor, bench/minimal-window
#        window.sh main PATH          the program, operator-reliability
#        window.sh main-scaled PATH   the program on a screen scaled by 2
set -euo pipefail
# A screen scaled by 2 needs room for a window twice the size, where the layout places it.
[ "${1:-}" != main-scaled ] || export E2E_SCREEN=2560x1600x24
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e.sh"
e2e_begin "$@"

# Whether one of the colours (rrggbb) is dark enough to be text.
dark_colour_among() {
    local colour
    for colour in "$@"; do
        # Each channel below a quarter of full scale: text, not background or anti-aliasing haze.
        ((0x${colour:0:2} < 0x40 && 0x${colour:2:2} < 0x40 && 0x${colour:4:2} < 0x40)) && return 0
    done
    return 1
}

# The minimal window: one label at the top left of a plain 707 x 424 client area.
readonly minimal_size='707 424'
readonly minimal_label_area='0 0 60 20'

minimal_window_drawn() {
    local shot=$E2E_DIR/minimal.png
    e2e_screenshot app "$shot"
    local below_label
    below_label=$(e2e_colours "$shot" 0 20 707 404)
    if [ "$(wc -l <<<"$below_label")" -ne 1 ]; then
        E2E_LAST="the area below the label has $(wc -l <<<"$below_label") colours, not one"
        return 1
    fi
    local x y w h
    read -r x y w h <<<"$minimal_label_area"
    # shellcheck disable=SC2046 # one colour a word
    if ! dark_colour_among $(e2e_colours "$shot" "$x" "$y" "$w" "$h"); then
        E2E_LAST="no dark text in the label's area on a background of $below_label"
        return 1
    fi
}

check_minimal_window() {
    local binary=$1 close width height
    # The caption comes from the command line so that a Cyrillic one is read back byte for byte.
    local caption='Рассчет операционной способности системы'
    for close in alt+F4 close-box close-request; do
        e2e_launch app -- "$binary" -qwindowtitle "$caption"
        e2e_find_window app
        read -r _ _ width height <<<"$(e2e_client_geometry app)"
        e2e_expect_equal "the client size" "$minimal_size" "$width $height"
        e2e_expect_equal "the caption" "$caption" "$(e2e_caption app)"
        e2e_wait_for 10 "the label and the background on screen" minimal_window_drawn
        case $close in
        alt+F4) e2e_close app ;;
        close-box) e2e_click_close_box app ;;
        close-request) e2e_request_close app ;;
        esac
        e2e_expect_exit app 0 10
        e2e_expect_quiet app both
    done
}

# The program's window as the design lays it out.
readonly main_caption='Рассчет операционной способности системы'
readonly main_size='707 424'
# The chart picture: 401 x 201 at (242, 34) of the client area, showing the empty grid: white,
# the grey lines and the black ones under the axis values.
readonly chart_area='242 34 401 201'
readonly chart_colours='ffffff 808080 000000'

main_window_drawn() {
    local shot=$E2E_DIR/main.png x y w h
    read -r x y w h <<<"$chart_area"
    e2e_screenshot app "$shot"
    local colours
    colours=$(e2e_colours "$shot" "$x" "$y" "$w" "$h" | sort | tr '\n' ' ')
    if [ "$colours" != "$(tr ' ' '\n' <<<"$chart_colours" | sort | tr '\n' ' ')" ]; then
        E2E_LAST="the chart area shows $colours"
        return 1
    fi
    # One pixel beyond each edge is the form, which pins the picture where the layout puts it.
    local outside
    for outside in "$((x - 1)) $((y + h / 2))" "$((x + w)) $((y + h / 2))" \
        "$((x + w / 2)) $((y - 1))" "$((x + w / 2)) $((y + h))"; do
        # shellcheck disable=SC2086 # x and y
        if [ "$(e2e_pixel "$shot" $outside)" = ffffff ]; then
            E2E_LAST="the white reaches beyond the chart, at ($outside)"
            return 1
        fi
    done
}

check_main_window() {
    local binary=$1 width height
    e2e_launch app -- "$binary"
    e2e_find_window app
    e2e_expect_equal "the caption" "$main_caption" "$(e2e_caption app)"
    read -r _ _ width height <<<"$(e2e_client_geometry app)"
    e2e_expect_equal "the client size" "$main_size" "$width $height"
    e2e_wait_for 10 "the white chart on screen" main_window_drawn
    e2e_click_close_box app
    e2e_expect_exit app 0 10
    e2e_expect_quiet app err
}

# On a screen scaled by 2 the client area is twice the size in device pixels, and the chart
# shows each raster pixel as a block of 2 x 2: sampling one pixel of each block and blowing the
# result up again gives back the same picture.
scaled_chart_is_blocks() {
    local shot=$E2E_DIR/scaled.png x y w h
    read -r x y w h <<<"$chart_area"
    e2e_screenshot app "$shot"
    timeout 20 convert "$shot" -crop "$((2 * w))x$((2 * h))+$((2 * x))+$((2 * y))" +repage "$E2E_DIR/chart.png"
    local size
    size=$(timeout 10 identify -format '%w %h' "$E2E_DIR/chart.png")
    e2e_expect_equal "the chart's size in device pixels" "$((2 * w)) $((2 * h))" "$size"
    local colours
    colours=$(e2e_colours "$E2E_DIR/chart.png" 0 0 $((2 * w)) $((2 * h)) | sort | tr '\n' ' ')
    if [ "$colours" != "$(tr ' ' '\n' <<<"$chart_colours" | sort | tr '\n' ' ')" ]; then
        E2E_LAST="the chart area shows $colours"
        return 1
    fi
    timeout 20 convert "$E2E_DIR/chart.png" -sample 50% -sample 200% "$E2E_DIR/blocks.png"
    local different
    different=$(timeout 20 compare -metric AE "$E2E_DIR/chart.png" "$E2E_DIR/blocks.png" null: 2>&1) || true
    E2E_LAST="$different device pixels differ from their block"
    [ "$different" = 0 ]
}

check_scaled_main_window() {
    local binary=$1 width height
    e2e_launch app QT_SCALE_FACTOR=2 -- "$binary"
    e2e_find_window app
    read -r _ _ width height <<<"$(e2e_client_geometry app)"
    e2e_expect_equal "the client size in device pixels" "$((2 * 707)) $((2 * 424))" "$width $height"
    e2e_wait_for 10 "the chart drawn in sharp 2 x 2 blocks" scaled_chart_is_blocks
    e2e_click_close_box app
    e2e_expect_exit app 0 10
    e2e_expect_quiet app both
}

case ${1:-} in
minimal) check_minimal_window "$2" ;;
main) check_main_window "$2" ;;
main-scaled) check_scaled_main_window "$2" ;;
*) e2e_fail "usage: window.sh minimal|main|main-scaled PATH" ;;
esac
