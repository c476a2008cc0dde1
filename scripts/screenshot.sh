#!/usr/bin/env bash
# Takes the pictures of the program's window that the README shows, as openbox frames it on a
# private Xvfb display in a Russian locale: the window as it opens, with three curves, with the
# readout of a point, the tooltips of a locked box and of an axis value, and the chart as Ctrl+S
# saves it.
#
# Usage: scripts/screenshot.sh [PROGRAM [DIRECTORY]]
#   PROGRAM defaults to the built operator-reliability, DIRECTORY to docs/; the pictures are
#   window.png, curves.png, readout.png, tooltip-locked.png, tooltip-value.png and saved-chart.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

program=${1:-$build_dir/ui/operator-reliability}
output=${2:-$project_root/docs}
if [ -z "${E2E_SESSION:-}" ]; then
    ensure_packages "${build_packages[@]}" "${window_packages[@]}" "${e2e_packages[@]}"
    ensure_locale "$window_locale"
    build_project >/dev/null
    [ -x "$program" ] || { echo "screenshot.sh: no program at $program" >&2; exit 1; }
    mkdir -p "$output"
fi

source "$project_root/tests/support/e2e.sh"
e2e_begin "$@"

# A box's whole text replaced, at the middle of the box as the layout places it.
type_into() {
    e2e_click app "$1" "$2"
    e2e_key ctrl+a BackSpace
    e2e_type "$3"
}

e2e_launch app LANG=ru_RU.UTF-8 -- "$program"
e2e_find_window app
e2e_wait_steady app frame
e2e_screenshot app "$E2E_DIR/window.png" frame

# Three operators of different qualification, with the same times t1 = 2 and t2 = 3.
type_into 92 58 2
type_into 92 84 3
for k in 0,5 1 2; do
    type_into 92 30 "$k"
    e2e_click app 92 116
done
e2e_wait_steady app frame
e2e_screenshot app "$E2E_DIR/curves.png" frame

# The readout of the point under the pointer, t = 40 (x = 160 of the chart at 242, 34).
timeout 5 xdotool mousemove --window "$(e2e_window app)" 402 150 || e2e_fail "moving the pointer failed"
sleep 1
e2e_screenshot app "$E2E_DIR/readout.png" frame

# A tooltip is a window of its own, below the pointer: the window with room under it.
tooltip_shot() {
    timeout 5 xdotool mousemove --window "$(e2e_window app)" "$1" "$2" || e2e_fail "moving the pointer failed"
    sleep 1.5
    local x y w h
    read -r x y w h <<<"$(e2e_frame_geometry app)"
    timeout 20 import -window root -crop "$((w + 130))x$((h + 40))+${x}+${y}" +repage -strip "PNG24:$3" ||
        e2e_fail "the screenshot of the tooltip failed"
}
tooltip_shot 92 58 "$E2E_DIR/tooltip-locked.png"  # the locked t1 box

# Ctrl+S, and the file dialog answered with a path typed in it.
timeout 5 xdotool mousemove --window "$(e2e_window app)" 400 300
e2e_activate app
e2e_key ctrl+s
e2e_find_dialog app save
e2e_activate save
e2e_key ctrl+a
e2e_type "$E2E_DIR/saved-chart.png"
e2e_key Return
e2e_wait_window_gone save
e2e_wait_for 10 "the saved picture" test -s "$E2E_DIR/saved-chart.png"

# t1 + t2 = 3 puts 100 / 3 under the last grid line, cut at the window's edge: its tooltip.
e2e_click app 581 340
type_into 92 58 1
type_into 92 84 2
type_into 92 30 1
e2e_click app 92 116
e2e_wait_steady app frame
tooltip_shot 665 246 "$E2E_DIR/tooltip-value.png"

e2e_click_close_box app
e2e_expect_exit app 0
e2e_expect_quiet app err
pictures=(window.png curves.png readout.png tooltip-locked.png tooltip-value.png saved-chart.png)
for picture in "${pictures[@]}"; do
    cp "$E2E_DIR/$picture" "$output/"
done
printf "$output/%s\n" "${pictures[@]}"
