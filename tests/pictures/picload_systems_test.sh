#!/usr/bin/env bash
# picload draws a metafile's text on Windows as on Linux: a metafile of text in
# DejaVu Sans, a face both systems have (wine takes it from the same fontconfig),
# is drawn by picload.exe under wine and by the Linux build's picload, and the
# two pictures must show the same letters in the same places. Font rasterisers
# differ in the odd edge pixel, so the check allows this: every letter pixel
# (alpha of at least half) of either picture has a letter pixel of the other
# within one pixel, for all but 5 % of them. Empty boxes in place of letters
# leave more than half of them without one.
# Usage: picload_systems_test.sh WINERUN PICLOAD.EXE TEXTMETAFILE.EXE LINUX_PICLOAD
# Exits with 77 (skipped) where the Linux build's picload is missing. The Windows
# programs share the test series' wine server, which the series ends.
set -euo pipefail

winerun=$1
windows_picload=$2
writer=$3
linux_picload=$4
if [ ! -x "$linux_picload" ]; then
    echo "SKIP: no Linux picload at $linux_picload (build the Linux tree first)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

"$winerun" --shared-server "$writer" "$(windows_path "$work/text.emf")" || fail "the metafile was not written"
"$winerun" --shared-server "$windows_picload" "$(windows_path "$work/text.emf")" "$(windows_path "$work/windows.png")" ||
    fail "picload.exe did not draw the metafile"
QT_QPA_PLATFORM=offscreen "$linux_picload" "$work/text.emf" "$work/linux.png" ||
    fail "picload did not draw the metafile"

size() { identify -format '%wx%h' "$1"; }
[ "$(size "$work/windows.png")" = "$(size "$work/linux.png")" ] ||
    fail "sizes differ: $(size "$work/windows.png") on Windows, $(size "$work/linux.png") on Linux"
letters() { convert "$1" -alpha extract -threshold 50% -format '%[fx:int(mean*w*h+0.5)]' info:; }
# Letter pixels of $1 with no letter pixel of $2 within one pixel.
unmatched() {
    convert "$1" -alpha extract -threshold 50% \
        \( "$2" -alpha extract -threshold 50% -morphology Dilate Square:1 \) \
        -compose minus_src -composite -format '%[fx:int(mean*w*h+0.5)]' info:
}
for pair in "linux windows" "windows linux"; do
    set -- $pair
    total=$(letters "$work/$1.png")
    [ "$total" -ge 1000 ] || fail "only $total letter pixels drawn on $1"
    alone=$(unmatched "$work/$1.png" "$work/$2.png")
    echo "$1: $total letter pixels, $alone without a counterpart on $2"
    [ $((alone * 100)) -le $((total * 5)) ] ||
        fail "$alone of the $total letter pixels drawn on $1 have none on $2 within one pixel"
done
echo "PASS"
