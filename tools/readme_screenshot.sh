#!/usr/bin/env bash
# Takes the README's screenshot: the program under Xvfb with docs/moon.jpg open,
# a few craters measured and one row selected.
# Usage: tools/readme_screenshot.sh BUILD-DIR OUT.png
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$1/mainwindow/scopelune
out=$2
display=:$((RANDOM % 500 + 100))
pictures=$(mktemp -d)
cp "$root/docs/moon.jpg" "$pictures/lune.jpg"

Xvfb "$display" -screen 0 1024x700x24 -nolisten tcp &
server=$!
trap 'kill $server 2>/dev/null || true; rm -rf "$pictures"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$program" &
app=$!
trap 'kill $app $server 2>/dev/null || true; rm -rf "$pictures"' EXIT

wait_for_window() { # name; prints the window
    for _ in $(seq 100); do
        if window=$(xdotool search --name "$1" 2>/dev/null | head -n 1) && [ -n "$window" ]; then
            echo "$window"
            return
        fi
        sleep 0.1
    done
    echo "no window named $1" >&2
    exit 1
}
main=$(wait_for_window '^Mesures de longueurs$')
eval "$(xdotool getwindowgeometry --shell "$main")"
left=$X top=$Y

# "Ouvrir image", then the picture's path typed into the dialog.
xdotool mousemove $((left + 654 + 65)) $((top + 24)) click 1
for _ in $(seq 100); do
    [ "$(xdotool search --name '.' 2>/dev/null | wc -l)" -gt "$(xdotool search --name '^Mesures de longueurs$' | wc -l)" ] && break
    sleep 0.1
done
sleep 0.5
xdotool type --delay 5 "$pictures/lune.jpg"
xdotool key Return
sleep 1

# The picture lies inside the view's 2-pixel border, one pixel below the window's top.
drag() { # x0 y0 x1 y1, image coordinates
    xdotool mousemove $((left + 2 + $1)) $((top + 3 + $2)) mousedown 1
    xdotool mousemove $((left + 2 + ($1 + $3) / 2)) $((top + 3 + ($2 + $4) / 2))
    xdotool mousemove $((left + 2 + $3)) $((top + 3 + $4)) mouseup 1
    sleep 0.2
}
drag 131 319 253 319
drag 360 256 480 256
drag 221 114 319 114
drag 314 193 388 193
drag 411 156 479 156

# Select the second row of the table (rows are 25 pixels, under the header).
xdotool mousemove $((left + 654 + 15 + 14)) $((top + 78 + 2 + 25 + 25 + 12)) click 1
sleep 0.5
import -window root -crop 792x549+"$left"+"$top" +repage "$out"
