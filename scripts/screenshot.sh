#!/usr/bin/env bash
# Takes the pictures of the program's window that the README shows, as openbox frames it on a
# private Xvfb display in a Russian locale: the window as it opens, and with three curves.
#
# Usage: scripts/screenshot.sh [PROGRAM [DIRECTORY]]
#   PROGRAM defaults to the built operator-reliability, DIRECTORY to docs/; the pictures are
#   window.png and curves.png.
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

source "$project_root/tests/e2e/lib.sh"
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

e2e_click_close_box app
e2e_expect_exit app 0
e2e_expect_quiet app err
cp "$E2E_DIR/window.png" "$E2E_DIR/curves.png" "$output/"
echo "$output/window.png $output/curves.png"
