#!/usr/bin/env bash
# Starts PROGRAM.exe under Wine and ends it as soon as its window is on the screen: one start-up,
# for timing the whole from outside. Prints the microseconds from the start to the window being
# viewable, as bench/window-map-timer measures them (it listens to the X server, no polling).
# Runs inside tests/win32/session.sh, and needs the Linux build's window-map-timer
# (WINDOW_MAP_TIMER, by default build/bench/window-map-timer).
#   tests/win32/session.sh tests/win32/open-window.sh build-windows/ui/operator-reliability.exe
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
timer=${WINDOW_MAP_TIMER:-$here/../../build/bench/window-map-timer}
[ $# -eq 1 ] || { echo "usage: tests/win32/open-window.sh PROGRAM.exe" >&2; exit 2; }
[ -n "${WINE_SESSION_DIR:-}" ] || { echo "open-window.sh: run it inside tests/win32/session.sh" >&2; exit 2; }
[ -x "$timer" ] || { echo "open-window.sh: no window-map-timer at $timer (build the Linux tree first)" >&2; exit 2; }

exec {answer}< <(exec "$timer" "$here/run.sh" "$1" </dev/null)
timer_pid=$!
line=''
read -r -t 20 line <&"$answer" || true
exec {answer}<&-
read -r pid _ microseconds <<<"$line"
if [[ ! ${pid:-} =~ ^[0-9]+$ ]]; then
    echo "open-window.sh: no window of $1 within 20 s" >&2
    kill -TERM "$timer_pid" 2>/dev/null || true
    exit 1
fi
# The program is the timer's child: ending it ends the timer.
kill -TERM "$pid" 2>/dev/null || true
wait "$timer_pid" 2>/dev/null || true
echo "$microseconds"
