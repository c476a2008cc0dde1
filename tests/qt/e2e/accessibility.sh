#!/usr/bin/env bash
# The program as a screen reader uses it, in a Russian locale: AT-SPI on the session's own
# D-Bus finds the three boxes and three buttons by name, types into the boxes, presses the
# calculate button, reads the four axis values and the chart's description, and presses exit.
#
# Usage: accessibility.sh PATH   the program, operator-reliability
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e.sh"
e2e_begin "$@"
readonly binary=$1 checker=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/accessibility.py

# Before the program starts, as a screen reader is running before the programs it reads.
timeout 20 python3 "$checker" enable || e2e_fail "assistive technology could not be enabled on the session"
e2e_launch app LANG=ru_RU.UTF-8 -- "$binary"
e2e_find_window app
timeout 60 python3 "$checker" check "$(e2e_pid app)" || e2e_fail "the accessibility checks failed"
e2e_expect_exit app 0 10
e2e_expect_quiet app both
