#!/usr/bin/env bash
# Runs COMMAND in a Wine session of its own (tests/win32/session.sh) whose display is WIDTHxHEIGHT
# pixels: a screen of another size than the shared session's 1280 x 1024, which Xvfb cannot
# change once it runs. The session is independent of the one it may be started from.
#   tests/win32/on-screen.sh 1024x768 tests/win32/at-dpi.sh 120 COMMAND [ARG...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: on-screen.sh WIDTHxHEIGHT COMMAND [ARG...]" >&2; exit 2; }
size=$1
shift
unset WINE_SESSION_DIR WINE_OWNS_SESSION WINE_TIMED WINEPREFIX DISPLAY XAUTHORITY
export E2E_SCREEN=${size}x24 WINE_SESSION_TIMEOUT=${WINE_SESSION_TIMEOUT:-170}
exec bash "$(dirname "${BASH_SOURCE[0]}")/session.sh" "$@"
