#!/usr/bin/env bash
# Builds everything and runs every test: the suite, the suite again under the sanitizers, each
# fuzz target for a bounded time on its seed corpus, and the Windows edition under Wine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${build_packages[@]}" "${window_packages[@]}" "${e2e_packages[@]}" "${package_packages[@]}" \
    "${fuzz_packages[@]}"
ensure_locale "$window_locale"
build_project
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"

export_sanitizer_options
build_tree "$sanitize_dir" -DOPERATOR_RELIABILITY_SANITIZE=ON
ctest --test-dir "$sanitize_dir" --output-on-failure -j "$(nproc)"

build_tree "$fuzz_dir" -DOPERATOR_RELIABILITY_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
ctest --test-dir "$fuzz_dir" --output-on-failure -j "$(nproc)"

"$project_root/scripts/test-windows.sh"

# The web edition: the site built with Emscripten, then its tests in headless Chromium.
ensure_packages "${web_packages[@]}" "${web_test_packages[@]}"
ensure_node
build_web
install_web_test_packages
run_web_tests
