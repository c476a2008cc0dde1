#!/usr/bin/env bash
# The Windows program end to end under Wine, as a person uses it: k, t1 and t2 typed, "Рассчет"
# clicked, the chart on the screen compared pixel for pixel with the Linux build's raster for
# the same inputs; a second curve with k typed in the locale's decimal notation; the pointer
# resting on the locked t1 box and its tooltip; Ctrl+Shift+C and both curves' table on the
# clipboard; Ctrl+S, the Save As dialog answered and the picture written; Ctrl+P and the box that
# says there is no printer; "Очистить" and typing going into the k box, whose text an error box
# then shows, its caption, text and button read from it through the system; "Выход" and exit
# code 0; and once more, the window's close box and exit code 0.
#   tests/win32/e2e.sh PROGRAM.exe BOX_READER.exe TIP_READER.exe CLIPBOARD_READER.exe LINUX_DRIVER LANG SEPARATOR
# LINUX_DRIVER is the Linux build's operator-reliability-driver, run with LANG as well; the
# readers are tests/win32/fixture/*Reader.cpp, which read the box, the tooltip and the clipboard
# from outside the program, as other programs do.
set -euo pipefail
E2E_TIMEOUT=${E2E_TIMEOUT:-120}
# shellcheck source=tests/win32/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
wine_begin "$@"
[ $# -eq 7 ] || e2e_fail "usage: e2e.sh PROGRAM.exe BOX_READER.exe TIP_READER.exe CLIPBOARD_READER.exe LINUX_DRIVER LANG SEPARATOR"
program=$1 box_reader=$2 tip_reader=$3 clipboard_reader=$4 driver=$5 lang=$6 separator=$7

# The layout's client area, and the controls clicked, at their centres.
WINE_CLIENT_WIDTH=707 WINE_CLIENT_HEIGHT=424
edit1=(92 30) edit2=(92 58) button1=(92 116) button2=(581 340) button3=(580 388)
# A spot of the window's plain face, under no control and no tooltip.
plain=(400 300)
chart=(242 34 401 201)
half=0${separator}5

# The Linux build's rasters for the same commands, in the same locale.
LC_ALL=$lang LANG=$lang "$driver" >"$E2E_DIR/driver.out" 2>"$E2E_DIR/driver.err" <<EOF
form
set Edit1 2
set Edit2 5
set Edit3 5
click Button1
form-raster $E2E_DIR/one-curve.ppm
set Edit1 $half
click Button1
form-raster $E2E_DIR/two-curves.ppm
EOF
[ "$(grep -cvx ok "$E2E_DIR/driver.out")" -eq 0 ] || e2e_fail "the Linux driver answered: $(tr '\n' ' ' <"$E2E_DIR/driver.out")"

# Waits until the chart on the screen is the raster of FILE, and fails naming the number of
# pixels that differ when it does not get there.
chart_is() {
    wine_screenshot_client app "$E2E_DIR/shown.png"
    convert "$E2E_DIR/shown.png" -crop "${chart[2]}x${chart[3]}+${chart[0]}+${chart[1]}" +repage -depth 8 \
        "rgb:$E2E_DIR/shown.rgb"
    convert "$1" -depth 8 "rgb:$E2E_DIR/expected.rgb"
    if cmp -s "$E2E_DIR/shown.rgb" "$E2E_DIR/expected.rgb"; then
        return 0
    fi
    E2E_LAST="$(compare -metric AE "$E2E_DIR/shown.png[${chart[2]}x${chart[3]}+${chart[0]}+${chart[1]}]" "$1" null: 2>&1 || true) pixels differ"
    return 1
}

wine_launch app LANG="$lang" LC_ALL="$lang" -- "$program"
wine_find_window app
e2e_expect_equal "the caption" "Рассчет операционной способности системы" "$(e2e_caption app)"

# The focus starts in the k box; Tab goes on to t1 and t2.
wine_type 2
wine_key Tab
wine_type 5
wine_key Tab
wine_type 5
wine_click app "${button1[@]}"
e2e_wait_for 10 "the first curve on the screen as on Linux" chart_is "$E2E_DIR/one-curve.ppm"

# k typed again, in the locale's notation: a second curve, green, over the first.
wine_click app "${edit1[@]}"
wine_key End BackSpace
wine_type "$half"
wine_click app "${button1[@]}"
e2e_wait_for 10 "both curves on the screen as on Linux" chart_is "$E2E_DIR/two-curves.ppm"
e2e_screenshot app "$E2E_DIR/two-curves.png"

# The pointer resting on the locked t1 box: the box, disabled, gets no mouse input, and still
# its tooltip says why it is locked. The pointer then leaves it for the window's plain face.
tooltip_says() {
    E2E_LAST=$("$WINE_RUN" "$tip_reader" 2>&1 </dev/null | tr -d '\r') || return 1
    [ "$E2E_LAST" = "$1" ]
}
no_tooltip() { ! "$WINE_RUN" "$tip_reader" >/dev/null 2>&1 </dev/null; }
wine_point app "${edit2[@]}"
e2e_wait_for 10 "the tooltip of the locked t1 box" tooltip_says "t1 и t2 не меняются до нажатия «Очистить»"
# The window, frame included, with the tooltip over it below the pointer.
read -r wx wy ww wh <<<"$(e2e_client_geometry app)"
timeout 20 import -window root -crop "${ww}x${wh}+$wx+$wy" +repage -strip "PNG24:$E2E_DIR/tooltip-locked.png" ||
    e2e_fail "the screenshot of the tooltip failed"
wine_point app "${plain[@]}"
e2e_wait_for 10 "the tooltip to go" no_tooltip

# Ctrl+Shift+C: both curves' table on the clipboard, as another program pastes it: t1 and t2 as
# the boxes show them, a header naming each curve's k, and a row for each t, ended as Windows
# ends lines. At t = 20, t/(t1 + t2) = 2 and U = 1 - exp(-k * (2 - 1)).
wine_key ctrl+shift+c
"$WINE_RUN" "$clipboard_reader" </dev/null >"$E2E_DIR/clipboard.txt" 2>"$E2E_DIR/clipboard-reader.err" ||
    e2e_fail "clipboard-reader failed: $(cat "$E2E_DIR/clipboard-reader.err")"
e2e_expect_equal "the table's lines ended by CR LF" 102 "$(grep -c $'\r$' "$E2E_DIR/clipboard.txt")"
tr -d '\r' <"$E2E_DIR/clipboard.txt" >"$E2E_DIR/table.txt"
e2e_expect_equal "the table's t1 and t2" $'t1 = 5\tt2 = 5' "$(head -n 1 "$E2E_DIR/table.txt")"
e2e_expect_equal "the table's header" $'t\tt/(t1+t2)\tU (k = 2)\tU (k = '"$half"')' "$(sed -n 2p "$E2E_DIR/table.txt")"
e2e_expect_equal "the table's row of t = 20" \
    $'20\t2\t0'"${separator}"$'864664716763387\t0'"${separator}"'393469340287367' "$(sed -n 22p "$E2E_DIR/table.txt")"

# Ctrl+S: the system's Save As dialog, the picture's name typed over the one offered, Enter; the
# chart for a report written as a PNG: as wide as the t axis's title needs (the last axis value,
# 10, is short), its legend two curves and the times, 16 pixels a row from y = 248.
wine_key ctrl+s
e2e_find_dialog app save
e2e_expect_equal "the dialog's caption" "Сохранить как" "$(e2e_caption save)"
saved="Z:${E2E_DIR//\//\\}\\saved-chart.png"
wine_key End shift+Home BackSpace
wine_type "$saved"
wine_key Return
e2e_wait_window_gone save
e2e_wait_for 10 "the saved picture" test -s "$E2E_DIR/saved-chart.png"
e2e_expect_equal "the saved picture" "PNG 469 300" "$(identify -format '%m %w %h' "$E2E_DIR/saved-chart.png")"

# Ctrl+P: Wine has no printer, and the error box says so.
wine_key ctrl+p
e2e_find_dialog app box
"$WINE_RUN" "$box_reader" 2>"$E2E_DIR/box-reader.err" </dev/null | tr -d '\r' >"$E2E_DIR/box.txt" ||
    e2e_fail "box-reader failed: $(cat "$E2E_DIR/box-reader.err")"
e2e_expect_equal "what the box for printing shows" "operator-reliability|Не установлен ни один принтер: печатать не на чем." \
    "$(head -n 1 "$E2E_DIR/box.txt")"
wine_key Return
e2e_wait_window_gone box

# Cleared: the focus is back in the k box, where typing goes; calculated, the error box shows
# what was typed there.
wine_click app "${button2[@]}"
wine_type x
wine_click app "${button1[@]}"
e2e_find_dialog app box
e2e_expect_equal "the box's caption" "operator-reliability" "$(e2e_caption box)"
# The part of the screen that shows both the window and the box over it.
read -r wx wy ww wh <<<"$(e2e_client_geometry app)"
read -r bx by bw bh <<<"$(e2e_client_geometry box)"
left=$((wx < bx ? wx : bx)) top=$((wy < by ? wy : by))
right=$((wx + ww > bx + bw ? wx + ww : bx + bw)) bottom=$((wy + wh > by + bh ? wy + wh : by + bh))
timeout 20 import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage -strip \
    "PNG24:$E2E_DIR/error-box.png" || e2e_fail "the screenshot of the box failed"
# A Windows program's lines end in "\r\n".
"$WINE_RUN" "$box_reader" 2>"$E2E_DIR/box-reader.err" </dev/null | tr -d '\r' >"$E2E_DIR/box.txt" ||
    e2e_fail "box-reader failed: $(cat "$E2E_DIR/box-reader.err")"
e2e_expect_equal "what the box shows" "operator-reliability|'x' is not a valid floating point value." \
    "$(head -n 1 "$E2E_DIR/box.txt")"
# One button, OK in the system's language.
e2e_expect_equal "the box's buttons" 1 "$(tail -n +2 "$E2E_DIR/box.txt" | wc -l)"
wine_key Return
e2e_wait_window_gone box

# The window takes input again: "Выход" ends the program with 0.
wine_click app "${button3[@]}"
e2e_expect_exit app 0
e2e_expect_quiet app both

# The close box of the frame that Wine draws, at the right end of its caption, ends it the same way.
wine_launch closed LANG="$lang" LC_ALL="$lang" -- "$program"
wine_find_window closed
e2e_client_geometry closed >/dev/null
read -r x y w _ <<<"${E2E_GEOMETRY[*]}"
wine_client_origin closed >/dev/null
border=$((WINE_ORIGIN[0] - x)) caption=$((WINE_ORIGIN[1] - y - (WINE_ORIGIN[0] - x)))
timeout 5 xdotool mousemove $((x + w - border - caption / 2 - 2)) $((y + border + caption / 2)) click 1 ||
    e2e_fail "clicking the close box failed"
e2e_expect_exit closed 0
e2e_expect_quiet closed both

# WINE_SCREENSHOTS=DIR keeps the pictures of the window, frame included, as docs/ shows them.
if [ -n "${WINE_SCREENSHOTS:-}" ]; then
    mkdir -p "$WINE_SCREENSHOTS"
    cp "$E2E_DIR/two-curves.png" "$E2E_DIR/tooltip-locked.png" "$E2E_DIR/saved-chart.png" "$E2E_DIR/error-box.png" \
        "$WINE_SCREENSHOTS/"
fi
