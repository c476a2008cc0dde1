#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${build_packages[@]}"
build_project
echo "Built. The window is not there yet: this build has the calculation and its driver," >&2
echo "$build_dir/tools/operator-reliability-driver, but no window to start." >&2
