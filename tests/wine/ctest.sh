#!/usr/bin/env bash
# Runs ctest on a Windows build tree, every test under Wine in one fresh prefix on one private
# display (tests/wine/lib.sh), booted for this run and ended with it.
#   tests/wine/ctest.sh BUILD_DIR [CTEST_ARGUMENT...]
set -euo pipefail
E2E_TIMEOUT=${WINE_CTEST_TIMEOUT:-1500}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wine_begin "$@"
build=$1
shift
ctest --test-dir "$build" "$@"
