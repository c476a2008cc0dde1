# Shared by the start and test commands: installs what is missing, then configures and builds.
# Safe to run again: installs nothing that is there, rebuilds only what changed.

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$project_root/build"
sanitize_dir="$project_root/build-sanitize"
fuzz_dir="$project_root/build-fuzz"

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

# What every build needs.
build_packages=(g++ cmake ninja-build libgtest-dev libbenchmark-dev)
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
