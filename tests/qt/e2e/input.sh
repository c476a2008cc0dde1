#!/usr/bin/env bash
# The harness's input reaches a window as a person's would: a click at client coordinates lands
# on the control laid out there, typed text arrives exactly, Tab moves the focus, and a modal
# error box is found beside its window and answered from the keyboard.
#
# Usage: input.sh PATH   tests/qt/e2e/fixture's e2e-input-window
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e.sh"
e2e_begin "$@"

# Centres of the fixture's first edit box and its button, in client coordinates.
readonly first_box='92 30'
readonly button='92 116'
readonly first_text='2,5' second_text='<b>x</b> ~!"'

e2e_launch app -- "$1"
e2e_find_window app

# With the first box empty the button shows the error box, and Return is its OK.
# shellcheck disable=SC2086 # x and y
e2e_click app $button
e2e_find_dialog app box
e2e_expect_equal "the error box's caption" 'Ошибка' "$(e2e_caption box)"
e2e_key Return
e2e_wait_window_gone box

# Twice on the same spot: the second click finds the pointer already there.
# shellcheck disable=SC2086 # x and y
e2e_click app $first_box
# shellcheck disable=SC2086 # x and y
e2e_click app $first_box
e2e_type "$first_text"
e2e_key Tab
e2e_type "$second_text"
# shellcheck disable=SC2086 # x and y
e2e_click app $button
e2e_expect_exit app 0
e2e_expect_quiet app err
e2e_expect_equal "what the window received" "$first_text|$second_text" "$(cat "$E2E_DIR/app.out")"
