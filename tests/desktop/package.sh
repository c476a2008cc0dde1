#!/usr/bin/env bash
# The Debian package, built by CPack from the build: its name, version, dependencies and files,
# and the program as the package installs it, started from a private root under Xvfb. Nothing is
# installed into the system (scripts/check-package.sh does that, on a machine set aside for it).
#
# Usage: package.sh CPACK BUILD_DIRECTORY
set -euo pipefail
# shellcheck source=tests/support/e2e.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
# shellcheck source=tests/desktop/desktop-entry.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop-entry.sh"
e2e_begin "$@"
readonly cpack=$1 build=$2

fail() { e2e_fail "$@"; }

# Field FIELD of the package's control file.
field() { dpkg-deb --field "$deb" "$1"; }

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$E2E_DIR/package" >"$E2E_DIR/cpack.log" 2>&1 ||
    fail "cpack failed"
architecture=$(dpkg --print-architecture)
readonly deb=$E2E_DIR/package/${program_name}_1.0.0.10_$architecture.deb
[ -f "$deb" ] || fail "no package $deb; cpack made: $(ls "$E2E_DIR/package")"

e2e_expect_equal "the package" "$program_name" "$(field Package)"
e2e_expect_equal "the version" 1.0.0.10 "$(field Version)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "the maintainer is '$(field Maintainer)'"
[ -n "$(field Description)" ] || fail "the package has no description"

# The libraries the program links, as dpkg-shlibdeps found them (libqt6gui6 brings the X11
# platform plugin), and the window's font.
depends=$(field Depends)
for package in libc6 libstdc++6 libgcc-s1 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation; do
    [[ ", $depends," == *", $package "[\(,]* || ", $depends," == *", $package,"* ]] ||
        fail "the dependencies lack $package: $depends"
done

dpkg-deb --extract "$deb" "$E2E_DIR/root"
check_installed_tree "$E2E_DIR/root/usr"
# Stripped: the package carries no debugging sections.
file_sections=$(LC_ALL=C readelf -S "$E2E_DIR/root/usr/bin/$program_name")
[[ $file_sections != *.debug_info* ]] || fail "the packaged program is not stripped"

# The packaged program starts, shows its window with its icon, and closes cleanly.
e2e_launch app LANG=ru_RU.UTF-8 -- "$E2E_DIR/root/usr/bin/$program_name"
e2e_find_window app
e2e_expect_equal "the caption" "$window_caption" "$(e2e_caption app)"
window=$(e2e_window app)
e2e_expect_equal "the window class" "WM_CLASS = \"$program_name\", \"$program_name\"" \
    "$(timeout 5 xprop -notype -id "$window" WM_CLASS)"
icons=$(timeout 10 xprop -len 1000000 -notype -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u)
for size in "${icon_sizes[@]}"; do
    grep -qxF "Icon ($size x $size)" <<<"$icons" || fail "the window's icon has no $size x $size picture: $icons"
done
e2e_click_close_box app
e2e_expect_exit app 0 10
e2e_expect_quiet app both
