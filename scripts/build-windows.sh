#!/usr/bin/env bash
# Builds the Windows edition into build-windows/: operator-reliability.exe, the driver, their
# tests, and the zip for people who only want to run it. Installs what it needs first.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${windows_packages[@]}"
# shellcheck disable=SC2119 # no options: the tree as the tests build it
build_windows
