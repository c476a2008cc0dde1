#!/usr/bin/env bash
# Builds everything and runs every test: the suite; the layers below the window with the
# software extended type on x86, cross-built for aarch64 and for WebAssembly, and the driver's
# answers of all four compared byte for byte; the suite again under the sanitizers; each fuzz
# target for a bounded time on its seed corpus; the Windows edition under Wine; and the web
# edition in three browsers.
#
#   scripts/test.sh         everything, as CI runs it
#   scripts/test.sh quick   the inner loop: the Linux edition's tree (build/) alone, built and its
#                           tests run, the end-to-end tests under Xvfb included
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

case "${1:-}" in
    "") ;;
    quick)
        ensure_packages "${build_packages[@]}" "${window_packages[@]}" "${e2e_packages[@]}" "${package_packages[@]}" \
            "${numeric_test_packages[@]}"
        ensure_locale "$window_locale"
        build_project
        exec ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" ;;
    *) echo "Usage: scripts/test.sh [quick]" >&2; exit 2 ;;
esac

ensure_packages "${build_packages[@]}" "${window_packages[@]}" "${e2e_packages[@]}" "${package_packages[@]}" \
    "${fuzz_packages[@]}" "${numeric_test_packages[@]}"
ensure_locale "$window_locale"
build_project
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" -LE differential
# The differential tests print how many cases they compared.
ctest --test-dir "$build_dir" --output-on-failure -L differential --verbose |
    grep -E "cases|arguments|texts,|doubles,|largest error|tests passed|tests failed"

# The same bits everywhere: the software type on x86, then aarch64 under qemu and WebAssembly
# under Node, each with its tests, and the four drivers' answers compared.
build_tree "$soft_dir" -DOPERATOR_RELIABILITY_BACKEND=None -DOPERATOR_RELIABILITY_SOFT_EXTENDED=ON
ctest --test-dir "$soft_dir" --output-on-failure -j "$(nproc)"
"$project_root/scripts/build-cross.sh" aarch64
ctest --test-dir "$aarch64_dir" --output-on-failure -j "$(nproc)"
"$project_root/scripts/build-cross.sh" wasm
ctest --test-dir "$wasm_dir" --output-on-failure -j "$(nproc)"
"$project_root/tests/driver/compare-transcripts.sh" \
    "$build_dir/tools/operator-reliability-driver" \
    "$soft_dir/tools/operator-reliability-driver" \
    "qemu-aarch64 $aarch64_dir/tools/operator-reliability-driver" \
    "node --no-experimental-fetch $wasm_dir/tools/operator-reliability-driver.js"

export_sanitizer_options
build_tree "$sanitize_dir" -DOPERATOR_RELIABILITY_SANITIZE=ON
ctest --test-dir "$sanitize_dir" --output-on-failure -j "$(nproc)"

build_tree "$fuzz_dir" -DOPERATOR_RELIABILITY_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
ctest --test-dir "$fuzz_dir" --output-on-failure -j "$(nproc)"

"$project_root/scripts/test-windows.sh"

# The web edition: the site built with Emscripten, then its tests in headless Chromium, headless
# Firefox ESR and WebKitGTK.
"$project_root/scripts/web.sh" test
