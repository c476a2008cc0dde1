#!/usr/bin/env bash
# Feeds every golden script that needs no window, the generated one included, to each driver
# given and compares their answers byte for byte: the builds for different processors and with
# either extended type must answer alike. A driver is its command, words split at spaces
# ("qemu-aarch64 /abs/build-aarch64/tools/operator-reliability-driver"), with absolute paths, since
# each runs in a folder of its own for the files it writes.
#
# Usage: tests/driver/compare-transcripts.sh DRIVER...
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -ge 2 ] || { echo "usage: compare-transcripts.sh DRIVER DRIVER..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
scripts=0
for script in "$here"/*.script; do
    grep -qx form "$script" && continue
    name=$(basename "$script" .script)
    scripts=$((scripts + 1))
    index=0
    for driver in "$@"; do
        index=$((index + 1))
        mkdir -p "$work/$index"
        # shellcheck disable=SC2086 # the driver's words are meant to split
        (cd "$work/$index" && LC_ALL=C $driver <"$script" >"$name.answers")
        if [ "$index" -gt 1 ] && ! cmp -s "$work/1/$name.answers" "$work/$index/$name.answers"; then
            echo "compare-transcripts.sh: $name: '$driver' answers otherwise than '$1':" >&2
            diff "$work/1/$name.answers" "$work/$index/$name.answers" | head -20 >&2
            status=1
        fi
    done
    # The rasters the scripts write, too.
    for raster in "$work"/1/*.ppm; do
        [ -e "$raster" ] || continue
        for other in "$work"/*/"$(basename "$raster")"; do
            cmp -s "$raster" "$other" || { echo "compare-transcripts.sh: $name: $other differs" >&2; status=1; }
        done
    done
done
lines=$(cat "$work"/1/*.answers | wc -l)
echo "compare-transcripts.sh: $scripts scripts, $lines answer lines, $# drivers: $([ $status -eq 0 ] && echo identical || echo DIFFERENT)"
exit $status
