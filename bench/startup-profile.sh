#!/usr/bin/env bash
# What the program does at start beyond the toolkit's floor (bench/minimal-window), counted in
# instructions: each runs once under callgrind in a private Xvfb display with openbox, inside a
# D-Bus session of its own, from exec until its window is on the screen and it has been idle for
# STARTUP_IDLE seconds (default 3), when it is ended. Instructions do not change with the load of a
# shared machine, as start-up times do (bench/startup-memory.sh). Prints, in millions, the total
# and the parts that the program's start-up spends most in, beside the floor's; the callgrind files
# stay in the run's directory when E2E_KEEP=1, for callgrind_annotate. The figures are kept in
# docs/figures/startup-profile.md (scripts/figures.sh).
#
# Usage: bench/startup-profile.sh [PROGRAM]   PROGRAM defaults to the built operator-reliability
set -euo pipefail
export LC_ALL=C
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$project_root/scripts/figures.sh"

floor=$build_dir/bench/minimal-window
program=${1:-$build_dir/ui/operator-reliability}
idle=${STARTUP_IDLE:-3}
if [ -z "${E2E_SESSION:-}" ]; then
    [[ $idle =~ ^[0-9]+$ ]] || { echo "startup-profile.sh: STARTUP_IDLE must be whole seconds" >&2; exit 1; }
    ensure_packages "${build_packages[@]}" "${e2e_packages[@]}" valgrind
    build_project >/dev/null
    [ -x "$program" ] || { echo "startup-profile.sh: no program at $program" >&2; exit 1; }
fi

# A program starts some fifty times slower under callgrind.
E2E_TIMEOUT=600
E2E_WAIT_SECONDS=120
source "$project_root/tests/support/e2e.sh"
e2e_begin "$@"

# Runs BINARY under callgrind into NAME.callgrind, ended once its window has been idle.
profile() {
    local name=$1 binary=$2
    e2e_launch "$name" -- valgrind --tool=callgrind --callgrind-out-file="$E2E_DIR/$name.callgrind" "$binary"
    e2e_find_window "$name"
    sleep "$idle"
    kill -TERM "$(e2e_pid "$name")"
    e2e_wait_exit "$name" 60
    [ -s "$E2E_DIR/$name.callgrind" ] || e2e_fail "callgrind wrote nothing for $binary"
}

# Each function's inclusive count, as callgrind_annotate lists them.
annotate() {
    timeout 120 callgrind_annotate --threshold=100 --inclusive=yes "$1" >"$1.txt" 2>/dev/null ||
        e2e_fail "callgrind_annotate failed on $1"
}

# The inclusive count of FUNCTION (callgrind_annotate's name for it, without the object; a leading
# "*" matches the rest anywhere in the name) in FILE's listing.
inclusive() {
    awk -v wanted="$2" '{
            line = $0
            sub(/ \[[^]]*\]$/, "", line)
            count = $1; gsub(/,/, "", count)
            if (count !~ /^[0-9]+$/) next
            sub(/^ *[0-9,]+ +(\([ 0-9.]+%\) +)?/, "", line)
            if (line == wanted || (substr(wanted, 1, 1) == "*" && index(line, substr(wanted, 2)) > 0)) { print count; exit }
        }' "$1.txt"
}

profile program "$program"
profile floor "$floor"
annotate "$E2E_DIR/program.callgrind"
annotate "$E2E_DIR/floor.callgrind"

# A row of the table: its label, and the function whose inclusive count it shows.
row() {
    local label=$1 function=$2 p f
    p=$(inclusive "$E2E_DIR/program.callgrind" "$function") f=$(inclusive "$E2E_DIR/floor.callgrind" "$function")
    printf '| %s | %.1f | %.1f |\n' "$label" "$(awk -v n="${p:-0}" 'BEGIN { print n / 1e6 }')" \
        "$(awk -v n="${f:-0}" 'BEGIN { print n / 1e6 }')"
}

{
    printf 'Instructions from exec to the window shown and idle, millions (callgrind, xcb under Xvfb)\n\n'
    printf '| | %s | minimal-window (floor) |\n|---|---|---|\n' "$(basename "$program")"
    #   label                              function, as callgrind_annotate names it
    row "total"                            "PROGRAM TOTALS"
    row "font matching"                    "???:QFontDatabasePrivate::findFont(QFontDef const&, int, bool)"
    row "  of it, the font database"       "???:QFontconfigDatabase::populateFontDatabase()"
    row "  of it, fallback lists"          "???:QFontconfigDatabase::fallbacksForFamily(QString const&, QFont::Style, QFont::StyleHint, QChar::Script) const"
    row "  of it, font engines"            "???:QFontDatabasePrivate::loadEngine(int, QFontDef const&, QtFontFamily*, QtFontFoundry*, QtFontStyle*, QtFontSize*)"
    row "text layout"                      "???:QTextLine::layout_helper(int)"
    row "painting the window"              "???:QWidgetRepaintManager::paintAndFlush()"
    row "the icon's PNG files decoded"     "???:QIcon::addFile(QString const&, QSize const&, QIcon::Mode, QIcon::State)"
    row "the icon to the X server"         "???:QXcbWindow::setWindowIcon(QIcon const&)"
    row "the captions' pixels (TextInk)"   "*TextInk::TextInk(QtBackend::PaintedText const&, double, QRect const*)"
    row "dynamic linking"                  "./elf/./elf/rtld.c:_dl_start"
} | figures_write startup-profile "The start-up's profile" "bench/startup-profile.sh ${program#"$project_root"/}"
