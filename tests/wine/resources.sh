#!/usr/bin/env bash
# The Windows program as delivered, read from the file with icoutils' wrestool and binutils'
# objdump: a GUI program that needs no DLL beside it (it imports only the system's), with the
# icon MAINICON in every size, a version resource carrying the file version, the product
# version and the window's caption, and the manifest asking for the common controls 6 and
# declaring the program aware of the screen's resolution.
#   tests/wine/resources.sh PROGRAM.exe OBJDUMP
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: resources.sh PROGRAM.exe OBJDUMP" >&2; exit 2; }
program=$1 objdump=$2
fail() { echo "resources.sh: FAIL: $*" >&2; exit 1; }

headers=$("$objdump" -p "$program")
grep -q 'Subsystem[[:space:]]*00000002' <<<"$headers" || fail "not a GUI program"
# The system's own libraries only: no C++ runtime, libgcc or winpthread DLL to ship beside it.
system_dlls='^(KERNEL32|USER32|GDI32|COMCTL32|comdlg32|msvcrt|ADVAPI32|ole32)\.dll$'
while read -r dll; do
    [[ $dll =~ $system_dlls ]] || fail "imports $dll, which Windows does not have"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")

listing=$(wrestool -l "$program")
grep -q -- "--type=14 --name='MAINICON'" <<<"$listing" || fail "no icon group MAINICON: $listing"
icon=$(mktemp)
trap 'rm -f "$icon" "$icon.version"' EXIT
wrestool -x --type=14 --name=MAINICON "$program" >"$icon" || fail "the icon cannot be read"
icons=$(icotool -l "$icon" || true)
for size in 16 32 48 256; do
    grep -q -- "--width=$size --height=$size" <<<"$icons" || fail "no $size x $size picture in MAINICON: $icons"
done

# The strings of the version resource are UTF-16, each value after its key and a null.
wrestool -x --raw --type=16 "$program" | iconv -f UTF-16LE -t UTF-8 >"$icon.version" 2>/dev/null || true
value() { LC_ALL=C.UTF-8 grep -a -o -P "$1\\x00+\\K[^\\x00]+" "$icon.version" | head -n 1; }
[ "$(value FileVersion)" = 1.0.0.10 ] || fail "the file version is '$(value FileVersion)', not 1.0.0.10"
[ "$(value ProductVersion)" = 1.0.0.7 ] || fail "the product version is '$(value ProductVersion)', not 1.0.0.7"
[ "$(value FileDescription)" = 'Рассчет операционной способности системы' ] ||
    fail "the description is '$(value FileDescription)', not the window's caption"

manifest=$(wrestool -x --raw --type=24 "$program")
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" || fail "the manifest does not ask for the common controls 6"
grep -q '<dpiAware[^>]*>true</dpiAware>' <<<"$manifest" || fail "the manifest does not declare resolution awareness"
echo "resources.sh: $program is a GUI program with MAINICON, version 1.0.0.10 and its manifest"
