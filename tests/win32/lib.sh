# shellcheck shell=bash
# Windows programs of the Windows build under Wine, on a private Xvfb display with no window
# manager: Wine draws the windows' frames itself. Sourced by a bash script, which then calls:
#
#   wine_begin "$@"                      first: re-runs the script under a time limit, starts the
#                                        display and boots a fresh prefix (both once, shared with
#                                        every script run inside, such as ctest's tests)
#   wine_launch NAME [VAR=VALUE...] -- PROGRAM.exe [ARG...]
#                                        starts PROGRAM under Wine with LANG=C.UTF-8 unless a
#                                        VAR=VALUE says otherwise; output to NAME.out, NAME.err
#   wine_find_window NAME                waits for NAME's window and remembers it, as
#                                        e2e_find_window does
#   wine_client_origin NAME              prints "X Y": the client area's top-left on the screen
#   wine_point NAME X Y                  moves the pointer to client coordinates X, Y and leaves
#                                        it resting there
#   wine_click NAME X Y                  clicks at client coordinates X, Y
#   wine_type TEXT                       types printable ASCII into the focused window
#   wine_key KEY...                      presses xdotool key names
#   wine_screenshot_client NAME FILE     saves the client area as a 24-bit PNG
#   wine_set_dpi DPI                     sets the prefix's screen resolution (pixels per inch) for
#                                        every program started from then on
#
# and the display functions of tests/support/e2e.sh that take a window name (e2e_window,
# e2e_find_dialog, e2e_wait_window_gone, e2e_screenshot_screen, e2e_pixel, e2e_wait_for,
# e2e_expect_exit, e2e_expect_quiet, e2e_expect_equal, e2e_fail). Files go to $E2E_DIR.
#
# Wine's pitfalls here, each handled once in wine_begin: the fonts of Debian's fonts-wine are
# seen only once copied into the prefix's windows/Fonts (without them there is no MS Sans
# Serif); with no window manager Wine must draw the frame (X11 Driver\Decorated = N) and manage
# the windows itself (Managed = N), or every window that closes waits 2 s for a window manager
# to acknowledge it; a
# persistent wineserver and one program run before the tests spare each later start the wait
# for the server; Wine's own notes stay off the output (WINEDEBUG=-all), and it installs no
# .NET or HTML engine (WINEDLLOVERRIDES). The prefix and the server are ended with the run.
# Wine's desktop process and RPC service each start on demand and end when unused, and each start
# costs seconds and rewrites the prefix's locale: fixture/RpcssHolder.cpp, built for the session,
# keeps them up for the whole of it (wine_hold).

WINE_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/support/e2e.sh
source "$WINE_LIB_DIR/../support/e2e.sh"

WINE_FONTS=/usr/share/wine/fonts
WINE_RUN=$WINE_LIB_DIR/run.sh
WINE_SERVER=/usr/lib/wine/wineserver64

wine_begin() {
    export PATH=$E2E_PATH
    if [ -z "${WINE_TIMED:-}" ]; then
        local tool
        for tool in Xvfb xauth xdotool xwininfo xprop import convert identify wineboot "$WINE_SERVER" x86_64-w64-mingw32-g++-posix; do
            command -v "$tool" >/dev/null ||
                { e2e_log "missing $tool: scripts/test-windows.sh installs what the Wine tests need"; exit 1; }
        done
        # timeout signals its whole process group, so a stuck run leaves nothing behind.
        local status=0
        timeout --kill-after=10 "${E2E_TIMEOUT:-120}" env WINE_TIMED=1 bash "$0" "$@" &
        local child=$!
        trap 'kill -TERM "$child" 2>/dev/null || true' HUP INT TERM
        wait "$child" || status=$?
        while kill -0 "$child" 2>/dev/null; do
            status=0
            wait "$child" || status=$?
        done
        [ "$status" -ne 124 ] || e2e_log "FAIL: not done within E2E_TIMEOUT=${E2E_TIMEOUT:-120} s"
        exit "$status"
    fi
    trap wine_end EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 1' USR1
    if [ -z "${WINE_SESSION_DIR:-}" ]; then
        wine_begin_session
    fi
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/wine-test.XXXXXX")
}

# The display and the prefix, for this script and every one it runs.
wine_begin_session() {
    WINE_SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/wine-session.XXXXXX")
    WINE_OWNS_SESSION=1
    # Until the test's own directory exists, the session's logs are the ones a failure shows.
    E2E_DIR=$WINE_SESSION_DIR
    e2e_start_display
    export WINE_SESSION_DIR DISPLAY XAUTHORITY
    export WINEPREFIX=$WINE_SESSION_DIR/prefix WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES='mscoree,mshtml=' WINELOADER=/usr/lib/wine/wine64 WINESERVER=$WINE_SERVER
    # Wine keeps what it writes of its own beside the prefix, not in the user's home.
    export HOME=$WINE_SESSION_DIR/home XDG_CACHE_HOME=$WINE_SESSION_DIR/home/.cache
    mkdir -m 0700 "$HOME"
    # A persistent server first: the boot and every program after it find it running. (Debian's
    # wineserver script would add -p0, a server that ends as soon as its last program does.)
    mkdir "$WINEPREFIX"
    timeout 20 "$WINE_SERVER" -p || e2e_fail "wineserver -p failed"
    WINE_SERVER_STARTED=1
    timeout 120 wineboot -i >"$WINE_SESSION_DIR/wineboot.log" 2>&1 || e2e_fail "wineboot -i failed"
    cp "$WINE_FONTS"/* "$WINEPREFIX/drive_c/windows/Fonts/" || e2e_fail "copying Wine's fonts failed"
    local value
    for value in Decorated Managed; do
        timeout 60 "$WINE_RUN" reg add 'HKCU\Software\Wine\X11 Driver' /v "$value" /t REG_SZ /d N /f \
            >>"$WINE_SESSION_DIR/reg.log" 2>&1 || e2e_fail "setting $value = N failed"
    done
    timeout 60 "$WINE_RUN" cmd /c exit 0 || e2e_fail "the first program under Wine failed"
    # Built here, from its source, with the Windows build's compiler: the session needs it
    # whatever tree it runs.
    local holder=$WINE_SESSION_DIR/rpcss-holder.exe
    timeout 60 x86_64-w64-mingw32-g++-posix -O1 -static -o "$holder" "$WINE_LIB_DIR/fixture/RpcssHolder.cpp" -lole32 \
        >"$WINE_SESSION_DIR/holder-build.log" 2>&1 || e2e_fail "building the rpcss holder failed"
    wine_hold "$holder" "$WINE_SESSION_DIR/holder"
}

# Starts PROGRAM (fixture/RpcssHolder.cpp, which says why), which keeps Wine's desktop process and
# RPC service up for as long as it runs, and waits until it says so; the session's end ends it.
# Its output and process id go to STATE_DIR.
wine_hold() {
    local program=$1 state=$2 tries
    mkdir -p "$state"
    # In a session of its own and with none of the caller's descriptors, which ctest would wait for.
    setsid "$WINE_RUN" "$program" </dev/null >"$state/held" 2>"$state/holder.err" &
    echo $! >"$state/pid"
    E2E_HELPER_PIDS+=($!)
    for ((tries = 0; tries < 600; tries++)); do
        if grep -q '^held' "$state/held" 2>/dev/null; then
            return 0
        fi
        kill -0 "$(cat "$state/pid")" 2>/dev/null || break
        sleep 0.1
    done
    e2e_fail "$program did not hold Wine's services: $(cat "$state/holder.err" 2>/dev/null)"
}

wine_end() {
    local status=$?
    local pid i
    # The programs first, then the server, which ends what they left (explorer, services), then
    # the display.
    for pid in "${E2E_PID[@]}"; do
        wine_stop "$pid"
    done
    if [ -n "${WINE_SERVER_STARTED:-}" ]; then
        timeout 20 "$WINE_SERVER" -k 2>/dev/null || true
        timeout 20 "$WINE_SERVER" -w 2>/dev/null || true
    fi
    for ((i = ${#E2E_HELPER_PIDS[@]} - 1; i >= 0; i--)); do
        wine_stop "${E2E_HELPER_PIDS[i]}"
    done
    if [ "${E2E_KEEP:-0}" = 1 ]; then
        e2e_log "files kept in $E2E_DIR${WINE_OWNS_SESSION:+ and $WINE_SESSION_DIR}"
    else
        [ "$E2E_DIR" = "${WINE_SESSION_DIR:-}" ] || rm -rf "$E2E_DIR"
        [ -z "${WINE_OWNS_SESSION:-}" ] || rm -rf "$WINE_SESSION_DIR"
    fi
    exit "$status"
}

wine_stop() {
    local pid=$1 tries=0
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null && ((tries++ < 100)); do sleep 0.05; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

wine_launch() {
    local name=$1
    shift
    local assignments=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        assignments+=("$1")
        shift
    done
    if [ "${1:-}" != -- ] || [ $# -lt 2 ]; then
        e2e_fail "usage: wine_launch NAME [VAR=VALUE...] -- PROGRAM.exe [ARG...]"
    fi
    shift
    [ -z "${E2E_PID[$name]:-}" ] || e2e_fail "$name was launched already"
    # A clean environment but for the display and the prefix: the locale is the test's choice.
    env -i PATH="$E2E_PATH" HOME="$HOME" XDG_CACHE_HOME="$XDG_CACHE_HOME" DISPLAY="$DISPLAY" \
        XAUTHORITY="$XAUTHORITY" WINEPREFIX="$WINEPREFIX" WINEARCH="$WINEARCH" WINEDEBUG="$WINEDEBUG" \
        WINEDLLOVERRIDES="$WINEDLLOVERRIDES" WINELOADER="$WINELOADER" LANG=C.UTF-8 "${assignments[@]}" \
        "$WINE_RUN" "$@" >"$E2E_DIR/$name.out" 2>"$E2E_DIR/$name.err" </dev/null &
    E2E_PID[$name]=$!
}

# Wine's top-level X window is the whole window, frame included, which Wine draws. The frame is
# as wide on the left, right and bottom; the caption adds the rest at the top.
wine_client_origin() {
    local name=$1 client_width=${2:-} client_height=${3:-}
    e2e_client_geometry "$name" >/dev/null
    local x=${E2E_GEOMETRY[0]} y=${E2E_GEOMETRY[1]} w=${E2E_GEOMETRY[2]} h=${E2E_GEOMETRY[3]}
    : "${client_width:=${WINE_CLIENT_WIDTH:?the client width is unknown}}"
    : "${client_height:=${WINE_CLIENT_HEIGHT:?the client height is unknown}}"
    local border=$(((w - client_width) / 2))
    ((border >= 0 && w - client_width == 2 * border)) ||
        e2e_fail "the window of $name is $w wide: no even frame around $client_width"
    local caption=$((h - client_height - 2 * border))
    ((caption >= 0)) || e2e_fail "the window of $name is $h high, less than its client area"
    WINE_ORIGIN=($((x + border)) $((y + border + caption)))
    echo "${WINE_ORIGIN[*]}"
}

wine_find_window() {
    e2e_find_window "$1"
}

wine_point() {
    local name=$1 x=$2 y=$3
    wine_client_origin "$name" >/dev/null
    local sx=$((WINE_ORIGIN[0] + x)) sy=$((WINE_ORIGIN[1] + y))
    timeout 5 xdotool mousemove "$sx" "$sy" || e2e_fail "moving the pointer to $sx, $sy failed"
    e2e_wait_for 5 "the pointer at $sx, $sy" e2e_pointer_at "$sx" "$sy"
}

wine_click() {
    wine_point "$@"
    timeout 5 xdotool click 1 || e2e_fail "clicking $1 at $2, $3 failed"
}

# xdotool with a UTF-8 locale of its own, whatever the program's: it reads its arguments in it.
wine_type() {
    [[ $1 =~ ^[\ -~]*$ ]] || e2e_fail "wine_type types printable ASCII only, not '$1'"
    LC_ALL=C.UTF-8 timeout 30 xdotool type --delay 30 -- "$1" || e2e_fail "typing '$1' failed"
}

wine_key() {
    LC_ALL=C.UTF-8 timeout 10 xdotool key --delay 30 -- "$@" || e2e_fail "pressing $* failed"
}

# The resolution Wine gives every monitor, read by each program as it starts (HKCU\Control
# Panel\Desktop\LogPixels: 96 is 100 %, 120 is 125 %, 144 is 150 %, 192 is 200 %).
wine_set_dpi() {
    [[ $1 =~ ^[0-9]+$ ]] || e2e_fail "wine_set_dpi: '$1' is no resolution"
    timeout 60 "$WINE_RUN" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >>"$E2E_DIR/reg.log" 2>&1 || e2e_fail "setting LogPixels = $1 failed"
}

wine_screenshot_client() {
    local name=$1 file=$2
    wine_client_origin "$name" >/dev/null
    timeout 20 import -window root -crop "${WINE_CLIENT_WIDTH}x${WINE_CLIENT_HEIGHT}+${WINE_ORIGIN[0]}+${WINE_ORIGIN[1]}" \
        +repage -strip "PNG24:$file" || e2e_fail "the screenshot of $name failed"
}
