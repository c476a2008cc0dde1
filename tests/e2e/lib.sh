# shellcheck shell=bash
# The X display harness is tests/support/e2e.sh, which every edition's end-to-end tests share;
# this name stays only until tests/wine/lib.sh sources that file itself.
# shellcheck source=tests/support/e2e.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
