#!/usr/bin/env bash
# Builds the Debian package, installs it into this machine's system with apt-get as a user
# would, starts the installed program under Xvfb (the end-to-end tests of the window and of its
# commands and the screen reader's, run on /usr/bin/operator-reliability), and removes the
# package again.
#
# It changes the system: run it on a machine set aside for it (CI, a container), not on a
# developer's own. It refuses to run where the package is installed already.
#
# Usage: scripts/check-package.sh
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

readonly package_name=operator-reliability
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

if dpkg-query -W -f='${db:Status-Status}' "$package_name" 2>/dev/null | grep -qx installed; then
    echo "check-package.sh: $package_name is installed already; remove it first" >&2
    exit 1
fi
ensure_packages "${build_packages[@]}" "${window_packages[@]}" "${e2e_packages[@]}" "${package_packages[@]}"
ensure_locale "$window_locale"
build_project

work=$(mktemp -d "${TMPDIR:-/tmp}/check-package.XXXXXX")
# apt-get reads the package as its own unprivileged user.
chmod 755 "$work"
remove_package() {
    if dpkg-query -W -f='${db:Status-Status}' "$package_name" 2>/dev/null | grep -qx installed; then
        echo "Removing $package_name" >&2
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$package_name" >"$work/apt.log" 2>&1 ||
            { cat "$work/apt.log" >&2; echo "check-package.sh: removing $package_name failed" >&2; }
    fi
    rm -rf "$work"
}
trap remove_package EXIT

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
deb=$(find "$work" -maxdepth 1 -name "${package_name}_*.deb")
[ -n "$deb" ] || { echo "check-package.sh: cpack made no package" >&2; exit 1; }
echo "Installing $(basename "$deb")" >&2
# apt-get reads ./ as a file to install, not a package name, and pulls in its dependencies.
(cd "$work" && "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$(basename "$deb")") \
    >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
dpkg-query -W -f='${Package} ${Version} ${db:Status-Status}\n' "$package_name"

installed=/usr/bin/$package_name
[ -x "$installed" ] || { echo "check-package.sh: no $installed after installing" >&2; exit 1; }
(
    # shellcheck source=tests/desktop/desktop-entry.sh
    source "$project_root/tests/desktop/desktop-entry.sh"
    fail() { echo "check-package.sh: FAIL: $*" >&2; exit 1; }
    check_installed_tree /usr
)
bash "$project_root/tests/qt/e2e/window.sh" main "$installed"
bash "$project_root/tests/qt/e2e/commands.sh" "$installed"
bash "$project_root/tests/qt/e2e/accessibility.sh" "$installed"
echo "check-package.sh: $(basename "$deb") installs, starts, calculates and closes cleanly" >&2
