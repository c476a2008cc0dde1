#!/usr/bin/env bash
# Soak: CYCLES calculate/clear cycles of the real window through the driver, and its resident
# memory along the way. Each cycle types k, t1 and t2, presses "Рассчет" and then "Очистить";
# the texts take turns between two sets of times, so that the axis values change every cycle,
# and every tenth cycle types a k that is no number, so that the error box comes and goes too.
#
# The driver reads its commands through a pipe that this script keeps open; VmRSS is read from
# /proc at cycle WARMUP (the caches of the toolkit filled), at the end and at points between.
# Fails when any reading after the first lies more than LIMIT KiB above it, when an answer is
# not the expected one, or when the driver writes to stderr or does not exit 0.
#
# Usage: bench/soak.sh [CYCLES]
#   CYCLES defaults to 100000; SOAK_WARMUP (default 1000), SOAK_LIMIT_KIB (default 1024) and
#   SOAK_DRIVER (default: the built driver, built first) may be set. Prints a table of readings,
#   kept in docs/figures/soak.md (FIGURES_DIR for another folder: scripts/figures.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$project_root/scripts/figures.sh"

cycles=${1:-100000}
warmup=${SOAK_WARMUP:-1000}
limit=${SOAK_LIMIT_KIB:-1024}
for number in "$cycles" "$warmup" "$limit"; do
    [[ $number =~ ^[1-9][0-9]*$ ]] || { echo "soak.sh: CYCLES, SOAK_WARMUP and SOAK_LIMIT_KIB must be positive numbers" >&2; exit 1; }
done
((warmup < cycles)) || { echo "soak.sh: CYCLES must exceed SOAK_WARMUP ($warmup)" >&2; exit 1; }
driver=${SOAK_DRIVER:-}
if [ -z "$driver" ]; then
    ensure_packages "${build_packages[@]}" "${window_packages[@]}"
    build_project >/dev/null
    driver=$build_dir/tools/operator-reliability-driver
fi
[ -x "$driver" ] || { echo "soak.sh: no driver at $driver" >&2; exit 1; }

# A reading is taken once the driver has answered every command sent; a driver that answers
# nothing for this long has hung.
readonly stall_seconds=30
readonly bad_k=x

work=$(mktemp -d "${TMPDIR:-/tmp}/soak.XXXXXX")
pid=''
cleanup() {
    exec 3>&- 2>/dev/null || true
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "soak.sh: FAIL: $*" >&2
    [ -s "$work/errors" ] && { echo "--- the driver's stderr" >&2; head -c 20000 "$work/errors" >&2; }
    exit 1
}

mkfifo "$work/input"
LC_ALL=C LANG=C "$driver" <"$work/input" >"$work/answers" 2>"$work/errors" &
pid=$!
exec 3>"$work/input"
echo form >&3

# The commands of cycles FROM ... TO, to the driver.
send_cycles() {
    awk -v from="$1" -v to="$2" -v bad="$bad_k" 'BEGIN {
        for (i = from; i <= to; ++i) {
            k = i % 10 == 0 ? bad : (i % 2 ? "2" : "1")
            if (i % 2) { t1 = "5"; t2 = "5" } else { t1 = "1"; t2 = "2" }
            printf "set Edit1 %s\nset Edit2 %s\nset Edit3 %s\nclick Button1\nclick Button2\n", k, t1, t2
        }
    }' >&3
}

# The answers of "form" and of cycles 1 ... N: five a cycle, and one more where the calculation
# fails, which answers with the box and the error instead of "ok".
answers_after() {
    echo $((1 + 5 * $1 + $1 / 10))
}

wait_for_answers() {
    local expected=$1 seen last=-1 since=$SECONDS
    while :; do
        seen=$(wc -l <"$work/answers")
        ((seen < expected)) || return 0
        kill -0 "$pid" 2>/dev/null || fail "the driver ended after $seen of $expected answers"
        if ((seen != last)); then
            last=$seen
            since=$SECONDS
        fi
        ((SECONDS - since < stall_seconds)) || fail "no answer for $stall_seconds s, after $seen of $expected"
        sleep 0.05
    done
}

resident_kib() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"
}

# The warm-up's end, then nine more points to the end, evenly apart.
checkpoints=("$warmup")
for ((i = 1; i <= 9; i++)); do
    checkpoints+=($((warmup + (cycles - warmup) * i / 9)))
done

readings=()
sent=0
started=$SECONDS
for checkpoint in "${checkpoints[@]}"; do
    send_cycles $((sent + 1)) "$checkpoint"
    sent=$checkpoint
    wait_for_answers "$(answers_after "$checkpoint")"
    readings+=("$(resident_kib)")
done
seconds=$((SECONDS - started))

exec 3>&-
status=0
wait "$pid" || status=$?
pid=''
((status == 0)) || fail "the driver exited with $status"
[ ! -s "$work/errors" ] || fail "the driver wrote to stderr"

failures=$((cycles / 10))
box="box operator-reliability-driver|'$bad_k' is not a valid floating point value."
error="error EConvertError '$bad_k' is not a valid floating point value"
[ "$(grep -c -x -F ok "$work/answers")" -eq $((1 + 5 * cycles - failures)) ] || fail "not every other command answered ok"
[ "$(grep -c -x -F "$box" "$work/answers")" -eq "$failures" ] || fail "not every failed calculation showed its error box"
[ "$(grep -c -x -F "$error" "$work/answers")" -eq "$failures" ] || fail "not every failed calculation answered its error"

first=${readings[0]}
highest=$first
for reading in "${readings[@]}"; do
    ((reading <= highest)) || highest=$reading
done
growth=$((highest - first))
{
    echo "$cycles cycles in $seconds s; VmRSS of the driver:"
    echo
    echo "| cycle | VmRSS, KiB | against cycle $warmup |"
    echo "|---|---|---|"
    for i in "${!checkpoints[@]}"; do
        printf '| %d | %d | %+d KiB |\n' "${checkpoints[i]}" "${readings[i]}" $((readings[i] - first))
    done
    echo
    echo "largest growth after cycle $warmup: $growth KiB (limit $limit KiB)"
} | figures_write soak "Soak" "bench/soak.sh $cycles"
((growth <= limit)) || fail "resident memory grew by $growth KiB after cycle $warmup, more than $limit KiB"
