# shellcheck shell=bash
# End-to-end testing of a program in a real X window: a private Xvfb display with openbox as its
# window manager, all inside one D-Bus session of its own, driven with xdotool and looked at with
# ImageMagick. Sourced by a bash script, which then calls:
#
#   e2e_begin "$@"                       first: re-runs the script inside dbus-run-session and
#                                        starts the display and the window manager
#   e2e_launch NAME [VAR=VALUE...] -- PROGRAM [ARG...]
#                                        starts PROGRAM in a clean environment (the display's
#                                        variables, QT_QPA_PLATFORM=xcb, LANG=C.UTF-8, then the
#                                        VAR=VALUE given); its output goes to NAME.out, NAME.err
#   e2e_find_window NAME                 waits for the window of NAME's process (found by the
#                                        process id, never by caption) and remembers it
#   e2e_find_dialog NAME DIALOG          waits for a second window of NAME's process (an error
#                                        box) and remembers it under the name DIALOG
#   e2e_wait_window_gone NAME            waits until NAME's window is no longer on screen
#   e2e_window NAME                      prints that window's id
#   e2e_client_geometry NAME             prints "X Y WIDTH HEIGHT" of the client area on screen
#   e2e_frame_geometry NAME              the same for the frame the window manager drew around it
#   e2e_caption NAME                     prints the window's caption (its UTF-8 _NET_WM_NAME)
#   e2e_activate NAME                    gives the window the focus, through the window manager
#   e2e_click NAME X Y [BUTTON]          moves the pointer to client coordinates X, Y and clicks
#   e2e_type TEXT                        types TEXT (printable ASCII) into the focused window
#   e2e_key KEY...                       presses xdotool key names (Tab, Return, ctrl+a)
#   e2e_screenshot NAME FILE [client|frame]
#                                        saves what the screen shows of the window as 24-bit PNG
#   e2e_screenshot_screen FILE           saves the whole screen
#   e2e_wait_steady NAME [client|frame]  waits until the window's picture stops changing
#   e2e_pixel FILE X Y                   prints the colour at X, Y as rrggbb
#   e2e_colours FILE X Y WIDTH HEIGHT    prints each distinct colour of that area, one a line
#   e2e_close NAME                       presses Alt+F4 on the window: the window manager closes it
#   e2e_request_close NAME               asks the window manager to close it (_NET_CLOSE_WINDOW)
#   e2e_click_close_box NAME             clicks the close box of the window's title bar
#   e2e_wait_exit NAME [SECONDS]         waits for NAME's process to end; its status goes to
#                                        E2E_EXIT_STATUS (call it directly, not inside $(...))
#   e2e_expect_exit NAME CODE [SECONDS]  fails unless it ends within SECONDS with exit code CODE
#   e2e_expect_quiet NAME [out|err|both] fails unless NAME printed nothing there (default err)
#   e2e_expect_equal WHAT EXPECTED ACTUAL
#   e2e_wait_for SECONDS WHAT COMMAND [ARG...]
#                                        polls COMMAND until it succeeds; COMMAND may say in
#                                        E2E_LAST what it saw, for the failure message
#   e2e_fail MESSAGE                     ends the test as failed, showing the logs
#
# The printing functions may be called inside $(...): a failure there still ends the test. Files
# go to the private directory $E2E_DIR, removed at the end (kept when E2E_KEEP=1). Every
# wait is bounded, by E2E_WAIT_SECONDS (default 20) where a function takes no SECONDS, and the
# whole script by E2E_TIMEOUT (default 120). The script ends, by their ids, exactly the
# processes it started, and dbus-run-session ends the bus and whatever it started.

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Debian's tools only: nothing installed by hand elsewhere on a machine takes part in a test.
E2E_PATH=/usr/sbin:/usr/bin:/sbin:/bin
E2E_SCREEN=${E2E_SCREEN:-1280x1024x24}
E2E_WAIT_SECONDS=${E2E_WAIT_SECONDS:-20}
# What the buses say of themselves, not of the program: the session bus, and the accessibility
# bus that a screen reader's test starts, each naming the services they start, and the registry
# of accessible programs announcing itself.
E2E_DBUS_PREFIX='^dbus-daemon\[[0-9]+\]: (\[session uid=[0-9]+ pid=[0-9]+\] )?'
E2E_DBUS_FD_LIMIT_WARNING="${E2E_DBUS_PREFIX}org\.freedesktop\.DBus\.Error\.AccessDenied: Failed to set fd limit to [0-9]+: Operation not permitted\$"
E2E_DBUS_NOTICES=(
    "$E2E_DBUS_FD_LIMIT_WARNING"
    "${E2E_DBUS_PREFIX}Activating service name='[^']+' requested by ':[0-9.]+' \\(uid=[0-9]+ pid=[0-9]+ comm=\".*\"\\)\$"
    "${E2E_DBUS_PREFIX}Successfully activated service '[^']+'\$"
    '^SpiRegistry daemon is running with well-known name - org\.a11y\.atspi\.Registry$'
)

declare -A E2E_PID=() E2E_WINDOW=()
E2E_HELPER_PIDS=()

e2e_log() {
    printf '%s: %s\n' "$(basename "$0")" "$*" >&2
}

e2e_fail() {
    e2e_log "FAIL: $*"
    local log
    for log in "$E2E_DIR"/*.out "$E2E_DIR"/*.err "$E2E_DIR"/*.log; do
        [ -s "$log" ] || continue
        printf -- '--- %s\n' "$(basename "$log")" >&2
        head -c 20000 "$log" >&2
    done
    # Inside $(...) an exit would end only the subshell: the script itself is told to stop.
    [ "$BASHPID" = "$$" ] || kill -USR1 "$$"
    exit 1
}

e2e_begin() {
    if [ -z "${E2E_SESSION:-}" ]; then
        export PATH=$E2E_PATH
        local tool
        for tool in dbus-run-session Xvfb xauth openbox xdotool xwininfo xprop wmctrl import convert identify; do
            command -v "$tool" >/dev/null ||
                { e2e_log "missing $tool: scripts/test.sh installs the end-to-end packages"; exit 1; }
        done
        # timeout signals its whole process group, so even a stuck test leaves nothing behind; a
        # signal to this shell is passed on to it, since that group no longer has the terminal.
        # As root without CAP_SYS_RESOURCE (in a container), dbus-daemon warns that it cannot
        # raise its limit of open files; that line, like the buses' other notices, says nothing
        # about the program.
        # The services the buses start write to the session's output as well as its errors.
        local status=0 filter filter_pid out_filter out_filter_pid session notice patterns=()
        for notice in "${E2E_DBUS_NOTICES[@]}"; do patterns+=(-e "$notice"); done
        exec {filter}> >(grep --line-buffered -v -E "${patterns[@]}" >&2)
        filter_pid=$!
        exec {out_filter}> >(grep --line-buffered -v -E "${patterns[@]}")
        out_filter_pid=$!
        timeout --kill-after=10 "${E2E_TIMEOUT:-120}" \
            dbus-run-session -- env E2E_SESSION=1 bash "$0" "$@" \
            >&"$out_filter" 2>&"$filter" {filter}>&- {out_filter}>&- &
        session=$!
        trap 'kill -TERM "$session" 2>/dev/null || true' HUP INT TERM
        # A trapped signal interrupts the wait; the session still has to clean up.
        wait "$session" || status=$?
        while kill -0 "$session" 2>/dev/null; do
            status=0
            wait "$session" || status=$?
        done
        exec {filter}>&- {out_filter}>&-
        wait "$filter_pid" || true
        wait "$out_filter_pid" || true
        [ "$status" -ne 124 ] || e2e_log "FAIL: not done within E2E_TIMEOUT=${E2E_TIMEOUT:-120} s"
        exit "$status"
    fi
    export PATH=$E2E_PATH
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { e2e_log "no D-Bus session"; exit 1; }
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
    trap e2e_end EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 1' USR1
    mkdir -m 0700 "$E2E_DIR/runtime" "$E2E_DIR/home"
    e2e_start_display
    e2e_start_window_manager
}

# Ends what the script started, newest first, and waits until each has gone.
e2e_end() {
    local status=$?
    local pids=("${E2E_PID[@]}") pid i tries
    for ((i = ${#E2E_HELPER_PIDS[@]} - 1; i >= 0; i--)); do
        pids+=("${E2E_HELPER_PIDS[i]}")
    done
    for pid in "${pids[@]}"; do
        kill -0 "$pid" 2>/dev/null || continue
        kill -TERM "$pid" 2>/dev/null || true
        tries=0
        while kill -0 "$pid" 2>/dev/null && ((tries++ < 100)); do sleep 0.05; done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ "${E2E_KEEP:-0}" = 1 ]; then
        e2e_log "files kept in $E2E_DIR"
    else
        rm -rf "$E2E_DIR"
    fi
    exit "$status"
}

# Polls until COMMAND succeeds; after SECONDS fails naming WHAT and, when COMMAND set it,
# E2E_LAST: what it saw the last time.
e2e_wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    E2E_LAST=''
    until "$@"; do
        ((SECONDS < deadline)) || e2e_fail "timed out after $seconds s waiting for $what${E2E_LAST:+: $E2E_LAST}"
        sleep 0.02
    done
}

e2e_start_display() {
    # The cookie keeps the display ours. The server takes every cookie of its file, whatever
    # display the entry names; clients look theirs up by the number, known only once it runs.
    local cookie
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    (umask 077 && : >"$E2E_DIR/server.auth" && : >"$E2E_DIR/Xauthority")
    xauth -q -f "$E2E_DIR/server.auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
    # -displayfd picks a free display and writes its number once it accepts connections. Two
    # servers starting at once can pick the same number, and the one that loses the display's
    # lock ends ("Server is already active for display"): that one is started again.
    local number='' attempt
    for attempt in 1 2 3 4 5; do
        rm -f "$E2E_DIR/displayfd"
        mkfifo "$E2E_DIR/displayfd"
        Xvfb -displayfd 3 -screen 0 "$E2E_SCREEN" -nolisten tcp -noreset -auth "$E2E_DIR/server.auth" \
            3>"$E2E_DIR/displayfd" >"$E2E_DIR/xvfb.log" 2>&1 &
        E2E_HELPER_PIDS+=($!)
        number=''
        read -r -t "$E2E_WAIT_SECONDS" number <"$E2E_DIR/displayfd" || true
        [[ $number =~ ^[0-9]+$ ]] && break
        grep -q 'already active' "$E2E_DIR/xvfb.log" ||
            e2e_fail "Xvfb did not start within $E2E_WAIT_SECONDS s: $(tail -n 3 "$E2E_DIR/xvfb.log")"
        e2e_log "Xvfb lost its display to another server (attempt $attempt); starting it again"
    done
    [[ $number =~ ^[0-9]+$ ]] || e2e_fail "Xvfb reported display '$number'"
    export DISPLAY=:$number XAUTHORITY=$E2E_DIR/Xauthority
    xauth -q add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
}

e2e_window_manager_ready() {
    local check
    check=$(timeout 5 xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
    [[ $check =~ (0x[0-9a-f]+) ]] || return 1
    [[ $(timeout 5 xprop -id "${BASH_REMATCH[1]}" -notype _NET_WM_NAME 2>/dev/null) == *'"Openbox"'* ]]
}

e2e_start_window_manager() {
    HOME=$E2E_DIR/home XDG_CONFIG_HOME=$E2E_DIR/home/.config XDG_RUNTIME_DIR=$E2E_DIR/runtime \
        openbox --sm-disable --config-file "$E2E_LIB_DIR/openbox.xml" >"$E2E_DIR/openbox.log" 2>&1 &
    E2E_HELPER_PIDS+=($!)
    e2e_wait_for "$E2E_WAIT_SECONDS" "openbox to manage the screen" e2e_window_manager_ready
}

e2e_launch() {
    local name=$1
    shift
    local assignments=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        assignments+=("$1")
        shift
    done
    if [ "${1:-}" != -- ] || [ $# -lt 2 ]; then
        e2e_fail "usage: e2e_launch NAME [VAR=VALUE...] -- PROGRAM [ARG...]"
    fi
    shift
    [ -z "${E2E_PID[$name]:-}" ] || e2e_fail "$name was launched already"
    # A clean environment: no setting of the caller (QT_QPA_PLATFORM=offscreen, a theme, a
    # debugging variable) reaches the program unless the test names it.
    env -i PATH="$E2E_PATH" HOME="$E2E_DIR/home" DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" \
        XDG_RUNTIME_DIR="$E2E_DIR/runtime" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "${assignments[@]}" "$@" \
        >"$E2E_DIR/$name.out" 2>"$E2E_DIR/$name.err" </dev/null &
    E2E_PID[$name]=$!
}

e2e_need_process() {
    [ -n "${E2E_PID[$1]:-}" ] || e2e_fail "$1 is not running under the test"
}

e2e_pid() {
    e2e_need_process "$1"
    printf '%s\n' "${E2E_PID[$1]}"
}

e2e_visible_window_of() {
    local windows
    windows=$(timeout 5 xdotool search --onlyvisible --pid "$1" 2>/dev/null) || return 1
    [ -n "$windows" ] || return 1
    printf '%s\n' "$windows"
}

e2e_find_window() {
    local name=$1
    e2e_need_process "$name"
    local pid=${E2E_PID[$name]}
    local deadline=$((SECONDS + E2E_WAIT_SECONDS)) windows
    until windows=$(e2e_visible_window_of "$pid"); do
        if ! kill -0 "$pid" 2>/dev/null; then
            local status=0
            wait "$pid" || status=$?
            unset 'E2E_PID[$name]'
            e2e_fail "$name ended with status $status before showing a window"
        fi
        ((SECONDS < deadline)) || e2e_fail "no window of $name within $E2E_WAIT_SECONDS s"
        sleep 0.02
    done
    local count
    count=$(wc -l <<<"$windows")
    [ "$count" -eq 1 ] || e2e_fail "$name shows $count windows, not one: $(tr '\n' ' ' <<<"$windows")"
    E2E_WINDOW[$name]=$windows
}

# Waits for a second window of NAME's process, its dialog, to be shown, and remembers it as
# DIALOG, a name the window functions take like any other.
e2e_find_dialog() {
    local name=$1 dialog=$2
    e2e_need_window "$name"
    local pid=${E2E_PID[$name]} main=${E2E_WINDOW[$name]} deadline=$((SECONDS + E2E_WAIT_SECONDS))
    local windows others
    while :; do
        windows=$(e2e_visible_window_of "$pid") || windows=''
        others=$(grep -v -x -F "$main" <<<"$windows" || true)
        [ -z "$others" ] || break
        kill -0 "$pid" 2>/dev/null || e2e_fail "$name ended before showing a dialog"
        ((SECONDS < deadline)) || e2e_fail "no dialog of $name within $E2E_WAIT_SECONDS s"
        sleep 0.02
    done
    [ "$(wc -l <<<"$others")" -eq 1 ] || e2e_fail "$name shows more than one dialog: $(tr '\n' ' ' <<<"$others")"
    E2E_WINDOW[$dialog]=$others
}

e2e_window_off_screen() {
    [[ $(timeout 5 xwininfo -id "$1" 2>/dev/null) != *'Map State: IsViewable'* ]]
}

# Waits until NAME's window is no longer on screen (closed, hidden or destroyed).
e2e_wait_window_gone() {
    e2e_need_window "$1"
    e2e_wait_for "$E2E_WAIT_SECONDS" "the window of $1 to go" e2e_window_off_screen "${E2E_WINDOW[$1]}"
}

e2e_need_window() {
    [ -n "${E2E_WINDOW[$1]:-}" ] || e2e_fail "the window of $1 was not found yet"
}

e2e_window() {
    e2e_need_window "$1"
    printf '%s\n' "${E2E_WINDOW[$1]}"
}

# Both set E2E_GEOMETRY to (x y width height) on the screen, and print it.
e2e_client_geometry() {
    e2e_need_window "$1"
    local info
    info=$(timeout 5 xwininfo -id "${E2E_WINDOW[$1]}") || e2e_fail "xwininfo failed on the window of $1"
    [[ $info =~ Absolute\ upper-left\ X:\ +(-?[0-9]+).*Absolute\ upper-left\ Y:\ +(-?[0-9]+).*Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] ||
        e2e_fail "xwininfo gave no geometry for the window of $1"
    E2E_GEOMETRY=("${BASH_REMATCH[@]:1:4}")
    echo "${E2E_GEOMETRY[*]}"
}

e2e_frame_geometry() {
    e2e_client_geometry "$1" >/dev/null
    local extents
    extents=$(timeout 5 xprop -id "${E2E_WINDOW[$1]}" -notype _NET_FRAME_EXTENTS) ||
        e2e_fail "xprop failed on the window of $1"
    [[ $extents =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]] ||
        e2e_fail "the window of $1 has no frame: $extents"
    local left=${BASH_REMATCH[1]} right=${BASH_REMATCH[2]} top=${BASH_REMATCH[3]} bottom=${BASH_REMATCH[4]}
    local x=${E2E_GEOMETRY[0]} y=${E2E_GEOMETRY[1]} w=${E2E_GEOMETRY[2]} h=${E2E_GEOMETRY[3]}
    E2E_GEOMETRY=($((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom)))
    echo "${E2E_GEOMETRY[*]}"
}

# The caption's bytes are read in hexadecimal, so that no locale takes part in decoding them.
e2e_caption() {
    e2e_need_window "$1"
    local property
    property=$(timeout 5 xprop -id "${E2E_WINDOW[$1]}" -notype -f _NET_WM_NAME 8x _NET_WM_NAME) ||
        e2e_fail "xprop failed on the window of $1"
    [[ $property == '_NET_WM_NAME = '* ]] || e2e_fail "the window of $1 has no _NET_WM_NAME: $property"
    local byte escaped=''
    for byte in ${property#*= }; do
        byte=${byte%,}
        [[ $byte =~ ^0x[0-9a-f]{1,2}$ ]] || e2e_fail "unexpected byte '$byte' in the caption of $1"
        escaped+="\\x${byte#0x}"
    done
    printf '%b\n' "$escaped"
}

e2e_activate() {
    e2e_need_window "$1"
    timeout 5 xdotool windowactivate --sync "${E2E_WINDOW[$1]}" ||
        e2e_fail "the window of $1 could not be activated"
}

# The pointer really moves there (XTEST), so the click reaches whatever a person would hit.
e2e_pointer_at() {
    local location
    location=$(xdotool getmouselocation --shell 2>/dev/null) || return 1
    grep -qx "X=$1" <<<"$location" && grep -qx "Y=$2" <<<"$location"
}

e2e_click() {
    e2e_need_window "$1"
    local left top
    read -r left top _ _ <<<"$(e2e_client_geometry "$1")"
    # Moved, then seen where it should be, before the click: xdotool's own --sync waits for a
    # motion event, which never comes when the pointer already stands there.
    timeout 5 xdotool mousemove --window "${E2E_WINDOW[$1]}" "$2" "$3" ||
        e2e_fail "moving the pointer over $1 to $2, $3 failed"
    e2e_wait_for 5 "the pointer over $1 at $2, $3" e2e_pointer_at $((left + $2)) $((top + $3))
    timeout 5 xdotool click "${4:-1}" || e2e_fail "clicking $1 at $2, $3 failed"
}

# Only what the display's US keyboard map has keys for: xdotool types any other character by
# remapping a spare key just before pressing it, and the program may read the key by the old map.
e2e_type() {
    local LC_ALL=C
    [[ $1 =~ ^[\ -~]*$ ]] || e2e_fail "e2e_type types printable ASCII only, not '$1'"
    timeout 30 xdotool type --delay 20 -- "$1" || e2e_fail "typing '$1' failed"
}

e2e_key() {
    timeout 10 xdotool key --clearmodifiers --delay 20 -- "$@" || e2e_fail "pressing $* failed"
}

# A crop of the screen rather than a copy of the window: it shows what a person sees, a dialog
# on top included.
e2e_screenshot() {
    local name=$1 file=$2 part=${3:-client}
    case $part in
    client) e2e_client_geometry "$name" >/dev/null ;;
    frame) e2e_frame_geometry "$name" >/dev/null ;;
    *) e2e_fail "e2e_screenshot: '$part' is neither client nor frame" ;;
    esac
    local x=${E2E_GEOMETRY[0]} y=${E2E_GEOMETRY[1]} w=${E2E_GEOMETRY[2]} h=${E2E_GEOMETRY[3]}
    # -strip leaves out the time stamps, so that the same picture gives the same file.
    timeout 20 import -window root -crop "${w}x${h}+${x}+${y}" +repage -strip "PNG24:$file" ||
        e2e_fail "the screenshot of $name failed"
}

e2e_screenshot_screen() {
    timeout 20 import -window root -strip "PNG24:$1" || e2e_fail "the screenshot of the screen failed"
}

e2e_same_picture_twice() {
    e2e_screenshot "$1" "$E2E_DIR/steady.png" "$2"
    local signature
    signature=$(timeout 10 identify -format '%#' "$E2E_DIR/steady.png") || e2e_fail "identify failed"
    [ "$signature" = "${E2E_STEADY_SIGNATURE:-}" ] && return 0
    E2E_STEADY_SIGNATURE=$signature
    sleep 0.2
    return 1
}

# Waits until two screenshots 0.2 s apart show the same picture: the window has painted.
e2e_wait_steady() {
    E2E_STEADY_SIGNATURE=''
    e2e_wait_for "$E2E_WAIT_SECONDS" "the window of $1 to stop changing" e2e_same_picture_twice "$1" "${2:-client}"
}

e2e_pixel() {
    local colour
    colour=$(timeout 10 convert "$1" -format "%[hex:p{$2,$3}]" info:) ||
        e2e_fail "reading pixel $2, $3 of $1 failed"
    [[ $colour =~ ^[0-9A-Fa-f]{6}$ ]] || e2e_fail "pixel $2, $3 of $1 reads '$colour'"
    echo "${colour,,}"
}

e2e_colours() {
    local file=$1 x=$2 y=$3 w=$4 h=$5 listing
    listing=$(timeout 20 convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 -unique-colors txt:-) ||
        e2e_fail "reading the colours of $file failed"
    # After a header line "# ImageMagick pixel enumeration: ...", rows read
    # "0,0: (255,255,255)  #FFFFFF  white".
    awk 'NR > 1 { sub(/^#/, "", $3); print tolower($3) }' <<<"$listing"
}

e2e_close() {
    e2e_activate "$1"
    e2e_key alt+F4
}

e2e_request_close() {
    e2e_need_window "$1"
    timeout 5 wmctrl -i -c "${E2E_WINDOW[$1]}" || e2e_fail "the close request to $1 failed"
}

# The theme of openbox.xml puts the close box at the right end of the title bar, about one
# title height wide.
e2e_click_close_box() {
    e2e_frame_geometry "$1" >/dev/null
    local fx=${E2E_GEOMETRY[0]} fy=${E2E_GEOMETRY[1]} fw=${E2E_GEOMETRY[2]}
    e2e_client_geometry "$1" >/dev/null
    local border=$((E2E_GEOMETRY[0] - fx))
    local title=$((E2E_GEOMETRY[1] - fy - border))
    local x=$((fx + fw - border - title / 2)) y=$((fy + border + title / 2))
    timeout 5 xdotool mousemove --sync "$x" "$y" click 1 || e2e_fail "clicking the close box of $1 failed"
}

e2e_wait_exit() {
    local name=$1 seconds=${2:-$E2E_WAIT_SECONDS}
    e2e_need_process "$name"
    [ "$BASHPID" = "$$" ] || e2e_fail "e2e_wait_exit must run in the test's own shell, not in \$(...)"
    local pid=${E2E_PID[$name]} deadline=$((SECONDS + seconds))
    # The shell collects its children as they end, so kill -0 fails as soon as this one has.
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || e2e_fail "$name did not end within $seconds s"
        sleep 0.02
    done
    E2E_EXIT_STATUS=0
    wait "$pid" || E2E_EXIT_STATUS=$?
    unset 'E2E_PID[$name]'
}

e2e_expect_exit() {
    e2e_wait_exit "$1" "${3:-$E2E_WAIT_SECONDS}"
    e2e_expect_equal "the exit status of $1" "$2" "$E2E_EXIT_STATUS"
}

e2e_expect_quiet() {
    local name=$1 which=${2:-err} stream
    case $which in
    out | err) ;;
    both) e2e_expect_quiet "$name" out; e2e_expect_quiet "$name" err; return ;;
    *) e2e_fail "e2e_expect_quiet: '$which' is not out, err or both" ;;
    esac
    stream=$E2E_DIR/$name.$which
    [ ! -s "$stream" ] || e2e_fail "$name wrote to std$which"
}

e2e_expect_equal() {
    [ "$2" = "$3" ] || e2e_fail "$1: expected '$2', got '$3'"
}
