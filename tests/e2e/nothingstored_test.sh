#!/usr/bin/env bash
# End to end: with a home of its own, the program opens a picture through its
# dialog, opens the dialog again, visits another folder, cancels, and is closed
# by its close box. Nothing may be left in the user's configuration or data
# folders: the dialog's history and folders must not survive the window.
# Usage: nothingstored_test.sh path/to/scopelune path/to/closewindow
set -euo pipefail

program=$(readlink -f "$1")
closewindow=$(readlink -f "$2")
. "$(dirname "$0")/x11session.sh"
. "$(dirname "$0")/filedialog.sh"

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME" "$work/pictures" "$work/elsewhere"
convert -size 64x48 xc:'#0000ff' "BMP3:$work/pictures/lune.bmp"

start_program
poll painted || fail "the window was never painted"

open_dialog
xdotool type --delay 5 "$work/pictures/lune.bmp"
xdotool key Return
poll dialog_gone || fail "the dialog did not take the picture"
picture_shown() {
    shot "$work/loaded.png"
    seen=$(pixel "$work/loaded.png" $((origin_x + 2 + 20)) $((origin_y + 3 + 20)))
    [ "$seen" = "0,0,255" ]
}
poll picture_shown || fail "the picture was not shown: the picture area shows $seen, not the blue 0,0,255"

open_dialog
xdotool type --delay 5 "$work/elsewhere"
xdotool key Return
cancel_dialog

"$closewindow" "$window"
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
poll ended || fail "the program did not end when its window was closed"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/out.txt")"

left=$(find "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" -mindepth 1 2>/dev/null || true)
[ -z "$left" ] || fail "left behind in the user's folders: $left"
echo "PASS"
