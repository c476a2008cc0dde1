#!/usr/bin/env bash
# The Windows program as delivered, read from the file with icoutils' wrestool and binutils'
# objdump: a GUI program that needs no DLL beside it (it imports only the system's), with the
# icon MAINICON in every size Windows asks for, a version resource carrying the project's
# version as both the file's and the product's and the window's caption, and the manifest asking
# for the common controls 6 and declaring the program aware of each monitor's resolution (and of
# the system's, where only that is known); and the zip's read-me as Windows' Notepad reads it.
#   tests/win32/resources.sh PROGRAM.exe OBJDUMP VERSION DOWNLOAD.zip
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: resources.sh PROGRAM.exe OBJDUMP VERSION DOWNLOAD.zip" >&2; exit 2; }
program=$1 objdump=$2 version=$3 download=$4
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
for size in 16 20 24 32 40 48 64 256; do
    grep -q -- "--width=$size --height=$size" <<<"$icons" || fail "no $size x $size picture in MAINICON: $icons"
done

# The strings of the version resource are UTF-16, each value after its key and a null.
wrestool -x --raw --type=16 "$program" | iconv -f UTF-16LE -t UTF-8 >"$icon.version" 2>/dev/null || true
value() { LC_ALL=C.UTF-8 grep -a -o -P "$1\\x00+\\K[^\\x00]+" "$icon.version" | head -n 1; }
[ "$(value FileVersion)" = "$version" ] || fail "the file version is '$(value FileVersion)', not $version"
[ "$(value ProductVersion)" = "$version" ] || fail "the product version is '$(value ProductVersion)', not $version"
# The fixed part of the resource, which Explorer's properties show, says the same: the four words
# of VS_FIXEDFILEINFO after its signature, file version then product version, as hexadecimal.
IFS=. read -r major minor patch build <<<"$version"
words=$(printf '%04x%04x%04x%04x' "$minor" "$major" "$build" "$patch")
fixed=$(wrestool -x --raw --type=16 "$program" | od -An -tx1 -v | tr -d ' \n')
signature=bd04effe00000100
[[ $fixed =~ $signature(.{16})(.{16}) ]] || fail "no fixed version information"
expected=$(sed -E 's/(..)(..)/\2\1/g' <<<"$words")
[ "${BASH_REMATCH[1]}" = "$expected" ] || fail "the fixed file version is ${BASH_REMATCH[1]}, not $version"
[ "${BASH_REMATCH[2]}" = "$expected" ] || fail "the fixed product version is ${BASH_REMATCH[2]}, not $version"
[ "$(value FileDescription)" = 'Рассчет операционной способности системы' ] ||
    fail "the description is '$(value FileDescription)', not the window's caption"

manifest=$(wrestool -x --raw --type=24 "$program")
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" || fail "the manifest does not ask for the common controls 6"
grep -q '<dpiAwareness[^>]*>PerMonitorV2, PerMonitor</dpiAwareness>' <<<"$manifest" ||
    fail "the manifest does not declare awareness of each monitor's resolution (PerMonitorV2)"
grep -q '<dpiAware[^>]*>true</dpiAware>' <<<"$manifest" || fail "the manifest does not declare the system-aware fallback"

# The read-me: UTF-8 with a byte-order mark, every line ended by CR LF, the Russian text whole.
unpacked=$(mktemp -d)
trap 'rm -rf "$icon" "$icon.version" "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$download") || fail "$download cannot be unpacked"
readme=$unpacked/operator-reliability-windows/ReadMe.txt
[ -f "$readme" ] || fail "no ReadMe.txt in $download"
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "ReadMe.txt does not begin with a byte-order mark"
lines=$(tr -cd '\n' <"$readme" | wc -c)
crlf=$(grep -c $'\r$' "$readme" || true)
[ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] || fail "ReadMe.txt has $lines lines, $crlf of them ended by CR LF"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "ReadMe.txt is not UTF-8"
grep -q 'Рассчет операционной способности системы' "$readme" || fail "ReadMe.txt lacks its Russian title"
echo "resources.sh: $program is a GUI program with MAINICON in 8 sizes, version $version and its manifest; the read-me is Windows text"
