#!/usr/bin/env bash
# Keeps Wine's RPC service running while the tests that need it run, inside the session of
# tests/wine/session.sh (fixture/RpcssHolder.cpp says why): ctest's fixture wine_rpcss.
#   tests/wine/hold-rpcss.sh start STATE_DIR rpcss-holder.exe
#   tests/wine/hold-rpcss.sh stop STATE_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -ge 2 ] || { echo "usage: hold-rpcss.sh start|stop STATE_DIR [rpcss-holder.exe]" >&2; exit 2; }
action=$1 state=$2
case $action in
start)
    [ $# -eq 3 ] || { echo "usage: hold-rpcss.sh start STATE_DIR rpcss-holder.exe" >&2; exit 2; }
    mkdir -p "$state"
    rm -f "$state/held"
    # In a session of its own and with no descriptor of ctest's, which would otherwise wait for it.
    setsid "$here/run.sh" "$3" </dev/null >"$state/held" 2>"$state/holder.err" &
    echo $! >"$state/pid"
    for _ in $(seq 600); do
        if grep -q '^held' "$state/held" 2>/dev/null; then
            exit 0
        fi
        kill -0 "$(cat "$state/pid")" 2>/dev/null || break
        sleep 0.1
    done
    echo "hold-rpcss.sh: the holder did not connect to rpcss: $(cat "$state/holder.err" 2>/dev/null)" >&2
    exit 1
    ;;
stop)
    [ -f "$state/pid" ] || exit 0
    pid=$(cat "$state/pid")
    # The holder's whole session: the loader and what it started.
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
    rm -f "$state/pid"
    ;;
*)
    echo "hold-rpcss.sh: no action $action" >&2
    exit 2
    ;;
esac
