#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${build_packages[@]}" "${window_packages[@]}" "${e2e_packages[@]}" "${package_packages[@]}"
ensure_locale "$window_locale"
build_project
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
