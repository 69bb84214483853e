#!/usr/bin/env bash
# Takes the README's screenshot: the program under Xvfb with docs/moon.jpg open,
# a few craters measured and one row selected.
# Usage: tools/readme_screenshot.sh BUILD-DIR OUT.png
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$(readlink -f "$1/mainwindow/scopelune")
out=$(realpath -m "$2")
# An X server and a session bus of its own, which end with the script.
. "$root/tests/e2e/x11session.sh"
pictures=$work/pictures
mkdir "$pictures"
cp "$root/docs/moon.jpg" "$pictures/lune.jpg"
# In the locale of whoever takes the shot, not the tests' French one.
start_program env -u LC_ALL "$program"
left=$origin_x top=$origin_y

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
