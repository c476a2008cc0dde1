# Shared by the start and test commands: installs what is missing, then configures and builds.
# Safe to run again: installs nothing that is there, rebuilds only what changed.

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$project_root/build"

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

# What every build needs: the toolchain, GoogleTest, Qt 6 Widgets, and XCB for the window timer.
build_packages=(g++ cmake ninja-build libgtest-dev qt6-base-dev libxcb1-dev)

# What the end-to-end tests and the start-up measurement run on: a virtual display and a window
# manager in a D-Bus session of their own, xdotool to drive them, ImageMagick for screenshots,
# and a font for the toolkit's floor.
e2e_packages=(xvfb xauth openbox dbus-daemon xdotool x11-utils wmctrl imagemagick fonts-dejavu-core)

build_project() {
    cmake -S "$project_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build_dir"
}
