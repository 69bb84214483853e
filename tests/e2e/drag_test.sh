#!/usr/bin/env bash
# End to end: starts the program on its own X server, drags across the picture
# with real X events, and checks on a screenshot that the marker shows at the
# release point in the mark colour and that the first row of the table filled.
# Usage: drag_test.sh path/to/scopelune
set -euo pipefail

program=$(readlink -f "$1")
if [ -z "${SCOPELUNE_E2E_DISPLAY_READY:-}" ]; then
    export SCOPELUNE_E2E_DISPLAY_READY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program"
fi

work=$(mktemp -d)
app_pid=
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    [ -n "${SCOPELUNE_E2E_KEEP:-}" ] && cp -r "$work" "$SCOPELUNE_E2E_KEEP"
    rm -rf "$work"
}
trap cleanup EXIT

# Polls a command until it succeeds: 600 tries, 50 ms apart, for a loaded machine.
poll() {
    for _ in $(seq 600); do
        if "$@"; then return 0; fi
        sleep 0.05
    done
    return 1
}

fail() { echo "FAIL: $*" >&2; exit 1; }

LC_ALL=fr_FR.UTF-8 "$program" >"$work/out.txt" 2>&1 &
app_pid=$!

find_window() { window=$(xdotool search --onlyvisible --name '^Mesures de longueurs$' 2>/dev/null | head -n1) && [ -n "$window" ]; }
poll find_window || fail "the window 'Mesures de longueurs' did not appear"
# The spreadsheet server and its UNO libraries load at the first export, not at start.
! grep -qE 'libuno_|calcserver' "/proc/$app_pid/maps" || fail "UNO is loaded at start"
# The caption exactly as the layout gives it, and the program's name as the window class.
caption=$(xprop -id "$window" _NET_WM_NAME)
[ "$caption" = '_NET_WM_NAME(UTF8_STRING) = "Mesures de longueurs"' ] || fail "caption: $caption"
class=$(xprop -id "$window" WM_CLASS)
[ "${class##*, }" = '"Scopelune"' ] || fail "window class: $class"
eval "$(xdotool getwindowgeometry --shell "$window")"
origin_x=$X
origin_y=$Y
[ "$WIDTH" -eq 792 ] && [ "$HEIGHT" -eq 549 ] || fail "client area ${WIDTH}x${HEIGHT}, not 792x549"

# pic lies inside the view box at 0,1 of the client area, within its 2-pixel sunken frame.
pic_x=$((origin_x + 2))
pic_y=$((origin_y + 1 + 2))
# The first data row of the table: the grid at 669,78 of the client area, 2-pixel
# frame, header row 24 pixels and its grid line; three columns in view.
row_geometry="75x24+$((origin_x + 669 + 2))+$((origin_y + 78 + 2 + 25))"

shot() { import -window root "$1"; }
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }

# The window must be painted before the baseline of the empty row is taken.
painted() { shot "$work/before.png" && [ "$(pixel "$work/before.png" $((pic_x + 300)) $((pic_y + 300)))" != "0,0,0" ]; }
poll painted || fail "the window was never painted"
convert "$work/before.png" -crop "$row_geometry" +repage "$work/row-before.png"

press_x=$((pic_x + 100))
press_y=$((pic_y + 100))
release_x=$((pic_x + 130))
release_y=$((pic_y + 140))
xdotool mousemove "$press_x" "$press_y"
xdotool mousedown 1
for step in 1 2 3 4 5; do
    xdotool mousemove $((press_x + 6 * step)) $((press_y + 8 * step))
done
xdotool mouseup 1

marker_shown() {
    shot "$work/after.png"
    [ "$(pixel "$work/after.png" "$release_x" "$release_y")" = "255,255,0" ]
}
poll marker_shown || fail "no yellow marker at the release point; pixel is $(pixel "$work/after.png" "$release_x" "$release_y")"

row_filled() {
    shot "$work/after.png"
    convert "$work/after.png" -crop "$row_geometry" +repage "$work/row-after.png"
    changed=$(compare -metric AE "$work/row-before.png" "$work/row-after.png" null: 2>&1 || true)
    [ "${changed%% *}" -gt 20 ]
}
poll row_filled || fail "the first row of the table did not change"

# The marker is the 3 x 3 dot centred on the release point: its corners are yellow too.
for dx in -1 1; do
    for dy in -1 1; do
        [ "$(pixel "$work/after.png" $((release_x + dx)) $((release_y + dy)))" = "255,255,0" ] ||
            fail "the marker is not a 3 x 3 dot around the release point"
    done
done
kill -0 "$app_pid" 2>/dev/null || fail "the program ended during the test: $(cat "$work/out.txt")"
echo "PASS"
