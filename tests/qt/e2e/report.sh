#!/usr/bin/env bash
# Results out for a report, through the real X clipboard, and the focus after a clear, in a
# Russian locale: after a curve, Ctrl+Shift+C puts its table on the clipboard, read back with
# xclip; after «Очистить», what is typed lands in the k box.
#
# Usage: report.sh PATH   the program, operator-reliability
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e.sh"
e2e_begin "$@"
readonly binary=$1
command -v xclip >/dev/null || e2e_fail "missing xclip: scripts/test.sh installs the end-to-end packages"

# The middles of the boxes and buttons, from the window's layout.
readonly k_box='92 30' t1_box='92 58' t2_box='92 84'
readonly calculate='92 116' clear='581 340'

type_into() {
    local x y
    read -r x y <<<"$1"
    e2e_click app "$x" "$y"
    e2e_key ctrl+a BackSpace
    e2e_type "$2"
}

press() {
    local x y
    read -r x y <<<"$1"
    e2e_click app "$x" "$y"
}

# The clipboard's text into FILE, as another program pastes it; true once it holds something
# other than what the test put there.
clipboard_to() {
    timeout 10 xclip -o -selection clipboard -t UTF8_STRING >"$1" 2>/dev/null || return 1
    E2E_LAST="the clipboard holds $(wc -l <"$1") lines: $(head -c 60 "$1" | tr '\n\t' '|>')"
    ! cmp -s "$1" "$E2E_DIR/placeholder"
}

e2e_launch app LANG=ru_RU.UTF-8 -- "$binary"
e2e_find_window app
e2e_wait_steady app

# Something of our own on the clipboard first, so that a copy that does not happen shows.
printf 'placeholder' >"$E2E_DIR/placeholder"
timeout 10 xclip -selection clipboard -i "$E2E_DIR/placeholder" </dev/null
e2e_wait_for 10 "the placeholder on the clipboard" cmp -s <(timeout 5 xclip -o -selection clipboard) "$E2E_DIR/placeholder"

# k = 2, t1 = t2 = 5: point 20 has U = 1 - e^-2, t/(t1 + t2) = 2.
type_into "$k_box" 2
type_into "$t1_box" 5
type_into "$t2_box" 5
press "$calculate"
e2e_wait_steady app
e2e_key ctrl+shift+c
e2e_wait_for 10 "the table on the clipboard" clipboard_to "$E2E_DIR/table.tsv"
e2e_expect_equal "the table's rows, with the times and the header" 102 "$(wc -l <"$E2E_DIR/table.tsv")"
e2e_expect_equal "the times" "$(printf 't1 = 5\tt2 = 5')" "$(sed -n 1p "$E2E_DIR/table.tsv")"
e2e_expect_equal "the header" "$(printf 't\tt/(t1+t2)\tU (k = 2)')" "$(sed -n 2p "$E2E_DIR/table.tsv")"
e2e_expect_equal "the row of t = 20" "$(printf '20\t2\t0,864664716763387')" "$(sed -n 22p "$E2E_DIR/table.tsv")"
e2e_expect_equal "the row of t = 100" "$(printf '100\t10\t0,99999998477002')" "$(sed -n 102p "$E2E_DIR/table.tsv")"

# «Очистить», then k, t1 and t2 typed with Tab between them and no click: the first lands in the
# k box. k = 7,5 with t1 = t2 = 5 makes point 20 U = 1 - e^-7.5 = 0.99944...; typed from t1 on,
# the times would be 7,5 and 5 and point 20 would not stand at t/(t1 + t2) = 2.
press "$clear"
e2e_wait_steady app
e2e_type 7,5
e2e_key Tab
e2e_type 5
e2e_key Tab
e2e_type 5
press "$calculate"
e2e_wait_steady app
printf 'placeholder' >"$E2E_DIR/placeholder"
timeout 10 xclip -selection clipboard -i "$E2E_DIR/placeholder" </dev/null
e2e_key ctrl+shift+c
e2e_wait_for 10 "the second table on the clipboard" clipboard_to "$E2E_DIR/after-clear.tsv"
row=$(sed -n 22p "$E2E_DIR/after-clear.tsv")
[[ $row == "$(printf '20	2	0,99944')"* ]] ||
    e2e_fail "after the clear, k typed first: the row of t = 20 reads '$row'"

e2e_click_close_box app
e2e_expect_exit app 0 10
e2e_expect_quiet app both
