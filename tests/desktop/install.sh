#!/usr/bin/env bash
# `cmake --install` of the build into a private prefix: the executable in bin/, the desktop entry
# in share/applications/, accepted by desktop-file-validate, its AppStream metainfo in
# share/metainfo/, accepted by appstreamcli, the icon as SVG and in every PNG
# size in share/icons/hicolor/, and nothing else.
#
# Usage: install.sh BUILD_DIRECTORY
set -euo pipefail
# shellcheck source=tests/desktop/desktop-entry.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop-entry.sh"

fail() {
    echo "install.sh: FAIL: $*" >&2
    exit 1
}

build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"
check_installed_tree "$prefix"

expected=$( (echo "bin/$program_name"
    echo "share/applications/$program_name.desktop"
    echo "share/metainfo/$appstream_id.metainfo.xml"
    echo "share/icons/hicolor/scalable/apps/$program_name.svg"
    for size in "${icon_sizes[@]}"; do echo "share/icons/hicolor/${size}x${size}/apps/$program_name.png"; done) | sort)
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ from the expected ones: $(diff <(echo "$expected") <(echo "$installed") | tr '\n' ' ')"
