#!/usr/bin/env bash
# Takes the picture of the program's window that the README shows: the window with its title
# bar, as openbox frames it on a private Xvfb display.
#
# Usage: scripts/screenshot.sh [PROGRAM [PNG]]
#   PROGRAM defaults to the built operator-reliability, PNG to docs/window.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

program=${1:-$build_dir/ui/operator-reliability}
output=${2:-$project_root/docs/window.png}
if [ -z "${E2E_SESSION:-}" ]; then
    ensure_packages "${build_packages[@]}" "${e2e_packages[@]}"
    build_project >/dev/null
    [ -x "$program" ] || { echo "screenshot.sh: no program at $program" >&2; exit 1; }
    mkdir -p "$(dirname "$output")"
fi

source "$project_root/tests/e2e/lib.sh"
e2e_begin "$@"
e2e_launch app -- "$program"
e2e_find_window app
e2e_wait_steady app frame
e2e_screenshot app "$E2E_DIR/window.png" frame
e2e_click_close_box app
e2e_expect_exit app 0
e2e_expect_quiet app err
cp "$E2E_DIR/window.png" "$output"
echo "$output"
