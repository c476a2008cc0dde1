#!/usr/bin/env bash
# Builds the layers below the window, their tests and the driver for another processor: 64-bit
# ARM (run under qemu-aarch64) or WebAssembly (run under Node). Installs what it needs first.
#
# Usage: scripts/build-cross.sh aarch64|wasm
#   aarch64  into build-aarch64/, the driver as tools/operator-reliability-driver
#   wasm     into build-wasm/, the driver as tools/operator-reliability-driver.js beside its .wasm
# Then `ctest --test-dir build-aarch64` (or build-wasm) runs the tests through the emulator.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

case ${1:-} in
aarch64)
    ensure_packages "${aarch64_packages[@]}"
    dir=$aarch64_dir
    toolchain=$project_root/cmake/toolchains/aarch64-linux-gnu.cmake
    ;;
wasm)
    ensure_packages "${wasm_packages[@]}"
    dir=$wasm_dir
    toolchain=$project_root/cmake/toolchains/wasm32-emscripten.cmake
    ;;
*)
    echo "usage: scripts/build-cross.sh aarch64|wasm" >&2
    exit 2
    ;;
esac

cmake -S "$project_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DOPERATOR_RELIABILITY_BACKEND=None >/dev/null
cmake --build "$dir"
