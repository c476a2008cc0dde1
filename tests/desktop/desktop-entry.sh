# shellcheck shell=bash
# Checks of an installed tree shared by install.sh and package.sh: the executable, the desktop
# entry and the icon where desktops look for them. Sourced; the caller defines fail MESSAGE.
#
#   check_installed_tree ROOT   ROOT is the prefix, /usr of a package or an install's prefix

readonly program_name=operator-reliability
readonly window_caption='Рассчет операционной способности системы'
readonly icon_sizes=(16 32 48 64 128 256)
readonly appstream_id=io.github.operator_reliability.OperatorReliability

# The one hint desktop-file-validate gives: Education and Science are both main categories, and
# the program is both, so menus that sort by main category may list it under each.
readonly known_hint='hint: value "Education;Science;" for key "Categories" in group "Desktop Entry" contains more than one main category; application might appear more than once in the application menu'

# The value of KEY in the entry, empty when it has none.
entry_value() {
    local key=${2//[/\\[}
    key=${key//]/\\]}
    sed -n "s/^$key=//p" "$1"
}

# "WIDTH HEIGHT" of a PNG, from its header: the IHDR chunk's two big-endian 32-bit numbers.
png_size() {
    local signature
    signature=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [ "$signature" = 89504e470d0a1a0a ] || { echo "not a PNG"; return; }
    local bytes
    read -r -a bytes <<<"$(od -An -tu1 -j16 -N8 "$1")"
    echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3])) $(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}

check_installed_tree() {
    local root=$1
    local binary=$root/bin/$program_name entry=$root/share/applications/$program_name.desktop
    [ -x "$binary" ] || fail "no executable $binary"
    [ -f "$entry" ] || fail "no desktop entry $entry"

    local report line
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the entry: $report"
    while IFS= read -r line; do
        [ -z "$line" ] || [ "${line#"$entry: "}" = "$known_hint" ] || fail "desktop-file-validate: $line"
    done <<<"$report"

    [ "$(entry_value "$entry" 'Name[ru]')" = "$window_caption" ] ||
        fail "the Russian name is '$(entry_value "$entry" 'Name[ru]')', not the window caption"
    [ -n "$(entry_value "$entry" Name)" ] || fail "the entry has no Name"
    [ "$(entry_value "$entry" Categories)" = 'Education;Science;' ] ||
        fail "the categories are '$(entry_value "$entry" Categories)'"
    # Exec names the installed program, and Icon the icon's file name in the theme.
    [ "$(entry_value "$entry" Exec)" = "$program_name" ] || fail "Exec is '$(entry_value "$entry" Exec)'"
    local icon
    icon=$(entry_value "$entry" Icon)
    [ "$icon" = "$program_name" ] || fail "Icon is '$icon'"
    [ "$(entry_value "$entry" StartupWMClass)" = "$program_name" ] ||
        fail "StartupWMClass is '$(entry_value "$entry" StartupWMClass)'"

    # What software centres read: valid AppStream, launching this entry, of this version.
    local metainfo=$root/share/metainfo/$appstream_id.metainfo.xml
    [ -f "$metainfo" ] || fail "no metainfo $metainfo"
    report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli rejects the metainfo: $report"
    grep -q "<launchable type=\"desktop-id\">$program_name.desktop</launchable>" "$metainfo" ||
        fail "the metainfo launches no $program_name.desktop"
    grep -q '<release version="[0-9.]*"' "$metainfo" || fail "the metainfo names no release"

    local svg=$root/share/icons/hicolor/scalable/apps/$icon.svg size png
    [ -f "$svg" ] || fail "no scalable icon $svg"
    grep -q '<svg' "$svg" || fail "$svg is no SVG"
    for size in "${icon_sizes[@]}"; do
        png=$root/share/icons/hicolor/${size}x${size}/apps/$icon.png
        [ -f "$png" ] || fail "no $size x $size icon $png"
        [ "$(png_size "$png")" = "$size $size" ] || fail "$png is $(png_size "$png"), not $size x $size"
    done
}
