#!/usr/bin/env bash
# Runs COMMAND with the prefix's screen resolution at DPI (wine_set_dpi: 96 is 100 %, 144 is
# 150 %), inside the session of tests/win32/session.sh, and sets it back to 96 afterwards. Every
# Wine program started meanwhile gets DPI, so a test run through it runs alone.
#   tests/win32/at-dpi.sh 144 COMMAND [ARG...]
set -euo pipefail
# shellcheck source=tests/win32/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -ge 2 ] || { echo "usage: at-dpi.sh DPI COMMAND [ARG...]" >&2; exit 2; }
[ -n "${WINEPREFIX:-}" ] || { echo "at-dpi.sh: run it inside tests/win32/session.sh" >&2; exit 2; }
dpi=$1
shift
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/at-dpi.XXXXXX")
trap 'status=$?; wine_set_dpi 96 || status=1; rm -rf "$E2E_DIR"; exit "$status"' EXIT
wine_set_dpi "$dpi"
"$@"
