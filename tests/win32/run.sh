#!/bin/sh
# The emulator of the Windows build (CMAKE_CROSSCOMPILING_EMULATOR): runs PROGRAM.exe [ARG...]
# under Wine in the prefix that tests/win32/lib.sh booted for this run, whose variables the
# caller exports. It never makes a prefix of its own: without one it fails and says how to get
# one, so that no test quietly boots ~/.wine.
if [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX/drive_c/windows" ]; then
    echo "tests/win32/run.sh: no booted Wine prefix in WINEPREFIX; run the tests inside tests/win32/session.sh" >&2
    exit 125
fi
# The 64-bit loader itself: Debian's wine script would warn, on every run, that there is no
# 32-bit Wine, which a 64-bit program does not need.
exec /usr/lib/wine/wine64 "$@"
