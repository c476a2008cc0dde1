# Shared by the start and test commands: installs what is missing, then configures and builds.
# Safe to run again: installs nothing that is there, rebuilds only what changed.

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$project_root/build"
sanitize_dir="$project_root/build-sanitize"
fuzz_dir="$project_root/build-fuzz"
soft_dir="$project_root/build-soft"

# Installs the Debian packages of the arguments that are not installed yet.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Generates a locale of Debian's locales package, such as ru_RU.UTF-8, unless it is there.
# The line in /etc/locale.gen is enabled too, so that a later locale-gen keeps the locale.
ensure_locale() {
    local name=$1
    local charset=${name#*.}
    # locale -a lists ru_RU.UTF-8 as ru_RU.utf8.
    local listed="${name%%.*}.$(printf '%s' "$charset" | tr '[:upper:]' '[:lower:]' | tr -d -)"
    if locale -a 2>/dev/null | grep -qxF "$listed"; then
        return 0
    fi
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Generating the $name locale" >&2
    if grep -qE "^# *$name $charset\$" /etc/locale.gen 2>/dev/null; then
        "${sudo[@]}" sed -i -E "s/^# *($name $charset)\$/\1/" /etc/locale.gen
    elif ! grep -qE "^$name $charset\$" /etc/locale.gen 2>/dev/null; then
        printf '%s %s\n' "$name" "$charset" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo[@]}" locale-gen --keep-existing >/dev/null
}

# What every build needs: the compiler, the build tools, GoogleTest, Google Benchmark, Qt 6
# Widgets, XCB for the window timer, rsvg-convert, which renders the icon's sizes, and zlib, the
# independent reader of the PNG files in the tests.
build_packages=(g++ cmake ninja-build libgtest-dev libbenchmark-dev qt6-base-dev libxcb1-dev librsvg2-bin zlib1g-dev libfast-float-dev)

# What the window needs to show its Russian texts: sans fonts with Cyrillic that stand in for
# the font the layout asks for, Qt's own Russian texts (the boxes' context menus), and the
# Russian UTF-8 locale.
window_packages=(fonts-liberation fonts-dejavu-core qt6-translations-l10n locales)
window_locale=ru_RU.UTF-8

# What the end-to-end tests and the start-up measurement run on: a virtual display and a window
# manager in a D-Bus session of their own, xdotool to drive them, xclip to paste through the
# clipboard, ImageMagick for screenshots,
# a font for the toolkit's floor, AT-SPI with its Python binding to read the window as a screen
# reader does, and poppler's tools to read a printed page back.
e2e_packages=(xvfb xauth openbox dbus-daemon xdotool xclip x11-utils wmctrl imagemagick fonts-dejavu-core
              at-spi2-core python3-pyatspi poppler-utils)

# What building and checking the Debian package needs: dpkg-shlibdeps for its dependencies, file,
# with which CPack finds the binaries to ask it about, and desktop-file-validate.
package_packages=(dpkg-dev file desktop-file-utils appstream)

# What the differential tests compare the extended arithmetic with: MPFR (test-only).
numeric_test_packages=(libmpfr-dev python3-mpmath)

# What the cross builds need: for 64-bit ARM Debian's cross compiler and qemu's user-mode
# emulator, for WebAssembly Emscripten and Node; for both, GoogleTest's sources, which they
# build for their processor.
aarch64_packages=(g++-aarch64-linux-gnu qemu-user googletest cmake ninja-build libfast-float-dev)
wasm_packages=(emscripten nodejs googletest cmake ninja-build libfast-float-dev)
aarch64_dir="$project_root/build-aarch64"
wasm_dir="$project_root/build-wasm"
# Debian's Emscripten finds its Node modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# What the fuzz build needs besides: clang with its libFuzzer and sanitizer runtimes.
fuzz_packages=(clang libclang-rt-14-dev)

# Configures and builds one tree: its directory, then options for cmake.
build_tree() {
    local dir=$1
    shift
    cmake -S "$project_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir"
}

build_project() {
    build_tree "$build_dir"
}

# For the sanitizer and fuzz trees, when they are built (tests are listed by running them) and
# run: every report fatal, leaks included; suppressed only what the files name.
export_sanitizer_options() {
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    export LSAN_OPTIONS="suppressions=$project_root/lsan.supp"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$project_root/ubsan.supp"
}

# --- The Windows edition ---------------------------------------------------------------------
# Cross-built with MinGW-w64 (its posix flavour, whose C++ library has threads for GoogleTest),
# GoogleTest from Debian's sources, zlib for the PNG tests, rsvg-convert and icoutils for the
# icon (icoutils also reads the resources back in a test).
windows_dir="$project_root/build-windows"
windows_packages=(g++-mingw-w64-x86-64-posix cmake ninja-build googletest libz-mingw-w64-dev librsvg2-bin icoutils libfast-float-dev)
# What running it under Wine in a virtual display needs: 64-bit Wine with Debian's Windows fonts,
# Xvfb, xdotool and ImageMagick to drive and look at it, and the Russian locale (without it Wine
# falls back to English and its "." separator).
wine_packages=(wine wine64 fonts-wine xvfb xauth xdotool x11-utils imagemagick icoutils locales)

build_windows() {
    build_tree "$windows_dir" -DCMAKE_TOOLCHAIN_FILE="$project_root/cmake/toolchains/mingw-w64-x86_64.cmake" \
        -DOPERATOR_RELIABILITY_BACKEND=Win32 "$@"
}

# --- The web edition ---------------------------------------------------------------------------
# Debian's Emscripten builds the program for the page; rsvg-convert, which the program's build
# asks for whatever the edition, also renders the site's icons. Node.js with its own npm is the
# machine's: Debian's npm package would conflict with it.
web_packages=(cmake ninja-build emscripten librsvg2-bin)
# The browser tests run in three engines: Debian's Chromium and Firefox ESR, headless, and
# WebKitGTK's MiniBrowser under its WebDriver on a virtual display, drawing with Mesa's software
# OpenGL (which WebKitGTK only recommends); the page's named fonts; the Russian locale, from which
# WebKitGTK takes a Russian page's language.
web_test_packages=(chromium firefox-esr webkit2gtk-driver xvfb libgl1-mesa-dri fonts-liberation fonts-dejavu-core
                   locales)
web_engines=(chromium firefox webkit)
web_dir="$project_root/build-web"
web_site_dir="$web_dir/site"

# Node.js and npm come with the machine; say so plainly where they are missing.
ensure_node() {
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
        echo "The web edition needs Node.js with its npm (node and npm on PATH)." >&2
        return 1
    fi
}

# Configures and builds the site into build-web/site/. Emscripten's own tools are Node
# programs that look for their modules where Debian puts them.
build_web() {
    NODE_PATH=/usr/share/nodejs emcmake cmake -S "$project_root" -B "$web_dir" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DOPERATOR_RELIABILITY_BACKEND=Web >/dev/null
    NODE_PATH=/usr/share/nodejs cmake --build "$web_dir"
}

# The browser tests' own packages, as package-lock.json pins them; puppeteer-core drives the
# system's Chromium and never downloads a browser.
install_web_test_packages() {
    (cd "$project_root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}

# The browser tests against the built site, with the Linux driver of build/ for the reference
# rasters and messages: in each engine of the arguments (all three without), one after the
# other, each with as many test files at once as there are processors, but WebKitGTK's four
# at most: with fourteen of its browsers at once, a service worker found its cache emptied in
# 45 runs of the offline file out of 140; with four, in none of 40, and its suite takes no longer.
run_web_tests() {
    local engines=("$@")
    [ ${#engines[@]} -eq 0 ] && engines=("${web_engines[@]}")
    local engine files
    for engine in "${engines[@]}"; do
        echo "The browser tests in $engine" >&2
        files=$(nproc)
        [ "$engine" = webkit ] && [ "$files" -gt 4 ] && files=4
        (cd "$project_root/tests/web" &&
            OPERATOR_RELIABILITY_ENGINE="$engine" \
            OPERATOR_RELIABILITY_SITE="$web_site_dir" \
            OPERATOR_RELIABILITY_DRIVER="$build_dir/tools/operator-reliability-driver" \
            node --test --test-concurrency="$files" ./*.test.mjs)
    done
}
