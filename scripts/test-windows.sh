#!/usr/bin/env bash
# The Windows edition's part of the tests: builds it (scripts/build-windows.sh) and runs its
# tests under Wine, in one prefix and one virtual display booted for the run: the Qt-free
# suites and the golden driver scripts, the Win32 window test and the end-to-end test in a
# Russian and an English locale, and the delivered program's resources. The end-to-end test
# compares the window's chart with the Linux build's rasters, so the Linux tree is built first.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${build_packages[@]}" "${windows_packages[@]}" "${wine_packages[@]}"
ensure_locale "$window_locale"
build_project >/dev/null
build_windows -DOPERATOR_RELIABILITY_LINUX_DRIVER="$build_dir/tools/operator-reliability-driver"
"$project_root/tests/win32/session.sh" ctest --test-dir "$windows_dir" --output-on-failure -j "$(nproc)"
