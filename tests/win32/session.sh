#!/usr/bin/env bash
# Runs COMMAND inside one Wine session: a private Xvfb display and a fresh 64-bit prefix booted
# for it (tests/win32/lib.sh), whose variables COMMAND inherits, ended with it. For ctest on the
# Windows build tree, every test under Wine:
#   tests/win32/session.sh ctest --test-dir build-windows -j 8
# WINE_SESSION_TIMEOUT bounds the whole (seconds, default 1500).
set -euo pipefail
E2E_TIMEOUT=${WINE_SESSION_TIMEOUT:-1500}
# shellcheck source=tests/win32/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -gt 0 ] || { echo "usage: tests/win32/session.sh COMMAND [ARG...]" >&2; exit 2; }
wine_begin "$@"
# One locale for every program that names none: each Wine program that starts in another one
# rewrites the user's locale in the prefix, under the feet of those running (tests that need
# their own locale run alone).
export LANG=C.UTF-8
unset LC_ALL LC_NUMERIC LC_CTYPE LC_MESSAGES
"$@"
