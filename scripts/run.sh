#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${build_packages[@]}" "${window_packages[@]}"
ensure_locale "$window_locale"
build_project
exec "$build_dir/ui/operator-reliability"
