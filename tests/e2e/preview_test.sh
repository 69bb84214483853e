#!/usr/bin/env bash
# End to end: in the open-picture dialog, a file whose preview takes seconds is
# selected, then another; the other file's preview must show while the first is
# still being made, which a thread of the program, busy on it, shows.
# Usage: preview_test.sh path/to/scopelune path/to/slowjpeg
set -euo pipefail

program=$(readlink -f "$1")
slowjpeg=$(readlink -f "$2")
. "$(dirname "$0")/x11session.sh"
. "$(dirname "$0")/filedialog.sh"

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$HOME" "$work/pictures"
# Some 34 MB of scans over 7000 x 7000 pixels: seconds of decoding.
"$slowjpeg" 7000 "$work/pictures/a-lente.jpg"
convert -size 64x48 xc:'#ff00ff' "BMP3:$work/pictures/b-vite.bmp"

# The program's pooled threads, a line each: thread id and CPU time in ticks.
pooled_threads() {
    local task fields
    for task in /proc/"$app_pid"/task/*; do
        [ "$(cat "$task/comm" 2>/dev/null)" = "Thread (pooled)" ] || continue
        # After the name in brackets, from the 12th field on: user and system time.
        read -ra fields <<<"$(sed 's/^.*) //' "$task/stat" 2>/dev/null)" || continue
        echo "${task##*/} $((fields[11] + fields[12]))"
    done
}
# A pooled thread has worked since the threads were listed as in $1, and has
# worked half a second in all, on a preview then (Qt's own pooled threads, which
# scale images, work for milliseconds): the preview it was making was still
# being made when $1 was read. A state read once could miss it while it waits on
# memory; its time cannot.
worked_on_since() {
    local id ticks before
    while read -r id ticks; do
        before=$(awk -v id="$id" '$1 == id { print $2 }' <<<"$1")
        [ "${before:-0}" -lt "$ticks" ] && [ "$ticks" -ge $(($(getconf CLK_TCK) / 2)) ] && return 0
    done < <(pooled_threads)
    return 1
}
dialog_shows_magenta() {
    import -window "$dialog" "$work/dialog.png" 2>/dev/null &&
        convert "$work/dialog.png" -format %c histogram:info:- | grep -qi '#FF00FF'
}

# The dialog opens in the program's current folder.
cd "$work/pictures"
start_program
poll painted || fail "the window was never painted"
open_dialog
# A click on the empty part of the file list, below its two files, gives it
# the focus; typing "a" there selects the slow file.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + WIDTH * 45 / 100)) $((Y + HEIGHT * 60 / 100)) click 1
# One try: the slow file selected by $1 (typing "a", or Up from the other file),
# then at once the next file of the list, whose preview must show while the
# first is still being made. A machine busy enough may still let the slow
# preview end first: the try is made again, up to three times. A dialog that
# made its previews on the window's thread would fail every try.
try_once() {
    xdotool $1
    poll pane_empty || fail "the pane still showed b-vite.bmp after a-lente.jpg was selected"
    local started slow_thread
    started=$(pooled_threads)
    previewing() { worked_on_since "$started"; }
    poll previewing || fail "no preview was being made of a-lente.jpg"
    # That thread gets what CPU time is left over from now on, so that on a
    # loaded machine the slow preview stays slow beside the dialog and this
    # test's tools.
    slow_thread=$(pooled_threads | sort -k2 -n | tail -n 1 | cut -d' ' -f1)
    renice -n 19 -p "$slow_thread" >/dev/null
    xdotool key Down
    poll dialog_shows_magenta || fail "the preview of b-vite.bmp did not show"
    shown_at=$(pooled_threads)
    # The slow preview takes seconds more; a thread that ended its work has no
    # more time to give.
    wait_for 10 worked_on_since "$shown_at"
}
pane_empty() { ! dialog_shows_magenta; }
tried=0
until try_once "$([ "$tried" -eq 0 ] && echo 'type a' || echo 'key Up')"; do
    tried=$((tried + 1))
    [ "$tried" -lt 3 ] ||
        fail "in three tries, the preview of a-lente.jpg was no longer being made when that of b-vite.bmp showed (pooled threads then: $(tr '\n' ' ' <<<"$shown_at"); now: $(pooled_threads | tr '\n' ' '))"
done
cancel_dialog
echo "PASS"
