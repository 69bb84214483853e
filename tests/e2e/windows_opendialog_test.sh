#!/usr/bin/env bash
# End to end on Windows: the deployed program under wine opens the system's own
# dialog from "Ouvrir image". A file selected in its list is previewed in the
# pane right of the list, pixel for pixel; confirming it loads the picture; the
# next time the dialog offers it again and previews it, and selecting another
# file then cancelling changes nothing.
# Usage: windows_opendialog_test.sh BUILD_DIR WINERUN
set -euo pipefail

. "$(dirname "$0")/windowsdeployed.sh" "$1" "$2"
. "$(dirname "$0")/filedialog.sh"

pictures=$work/images
mkdir -p "$pictures"
convert -size 64x48 xc:'#ff00ff' "BMP3:$pictures/magenta.bmp"
convert -size 40x30 xc:'#00ff00' "BMP3:$pictures/a-verte.bmp"

# The colour at the top-left of the picture area, where the picture lies.
picture_colour() {
    shot "$work/window.png"
    pixel "$work/window.png" $((origin_x + 2 + 20)) $((origin_y + 3 + 20))
}
# How many pixels of colour $1 the dialog shows left of its pane (its list and
# controls) and in the pane, the right third of the dialog: sets `left` and
# `pane`.
count_in_dialog() {
    local width height
    import -window "$dialog" "$work/dialog.png" 2>/dev/null || return 1
    width=$(identify -format %w "$work/dialog.png") && height=$(identify -format %h "$work/dialog.png") || return 1
    count() { convert "$work/dialog.png" -crop "$1" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:int(mean*w*h+0.5)]' info:; }
    left=$(count "$((width * 2 / 3))x$height+0+0" "$1") &&
        pane=$(count "$((width - width * 2 / 3))x$height+$((width * 2 / 3))+0" "$1")
}
# The pane shows the whole picture of colour $1 and $2 pixels, one for one,
# and nothing of it lies left of the pane.
previews() {
    count_in_dialog "$1" || return 1
    seen="$pane pixels of $1 in the pane, $left left of it"
    [ "$pane" -eq "$2" ] && [ "$left" -eq 0 ]
}
# Selects, in the dialog's list, the file whose name starts with $1: a click
# on the empty part of the list gives it the focus, the key selects.
select_in_list() {
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove $((X + WIDTH * 45 / 100)) $((Y + HEIGHT * 60 / 100)) click 1
    xdotool type --delay 5 "$1"
}

# With nothing confirmed yet, the dialog opens where the program runs.
cd "$pictures"
start_program "$winerun" --deployed "$work/deploy/scopelune.exe"
poll painted || fail "the window was never painted"
empty_colour=$(picture_colour)

open_dialog
select_in_list m
poll previews '#FF00FF' $((64 * 48)) || fail "the pane did not preview magenta.bmp: $seen"
shot "$work/preview.png"
xdotool key Return
poll dialog_gone || fail "the dialog did not take the picture"
loaded() { seen=$(picture_colour) && [ "$seen" = "255,0,255" ]; }
poll loaded || fail "the confirmed picture was not loaded: the picture area shows $seen"

# Offered again, and previewed; another file previewed instead; cancelled.
open_dialog
poll previews '#FF00FF' $((64 * 48)) || fail "the dialog did not offer magenta.bmp again: $seen"
select_in_list a
poll previews '#00FF00' $((40 * 30)) || fail "the pane did not preview a-verte.bmp: $seen"
count_in_dialog '#FF00FF'
[ "$pane" -eq 0 ] || fail "the pane still shows $pane pixels of the former preview"
cancel_dialog
# The window repaints once the dialog has gone; a picture loaded instead would
# never show magenta there.
poll loaded || fail "cancelling the dialog changed the picture to $seen"

xdotool windowfocus --sync "$window" key alt+F4
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
poll ended || fail "the program did not end when its window was closed"
wait "$app_pid" || fail "the program ended with an error: $(cat "$work/out.txt")"
app_pid=
[ "$empty_colour" != "255,0,255" ] || fail "the picture area was magenta before any picture"
echo "PASS"
