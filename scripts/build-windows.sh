#!/usr/bin/env bash
# Builds the Windows edition into build-windows/: operator-reliability.exe, the driver, their
# tests, and the zip for people who only want to run it. Installs what it needs first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${windows_packages[@]}"
build_windows
