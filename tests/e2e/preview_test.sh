#!/usr/bin/env bash
# End to end: in the open-picture dialog, a file whose preview takes seconds is
# selected, then another; the other file's preview must show while the first is
# still being made, which a thread of the program, busy on it, shows; the first
# then stops at once rather than being made to the end. Then the slow file is
# selected again, the dialog cancelled and the window closed while its
# preview, held back, is being made: the program must end without it.
# Usage: preview_test.sh path/to/scopelune path/to/slowjpeg path/to/closewindow
set -euo pipefail

program=$(readlink -f "$1")
slowjpeg=$(readlink -f "$2")
closewindow=$(readlink -f "$3")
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
# Whether thread $1 is running or waits only for a processor, as a thread making
# a preview does; an idle pooled thread sleeps.
runnable() { [ "$(sed 's/^.*) //' "/proc/$app_pid/task/$1/stat" 2>/dev/null | cut -d' ' -f1)" = R ]; }
# Thread $1's processor time, in ticks.
ticks_of() { pooled_threads | awk -v id="$1" '$1 == id { print $2 }'; }
# The pooled thread that has worked most since the threads were listed as in $1.
busiest_since() {
    local id ticks before
    while read -r id ticks; do
        before=$(awk -v id="$id" '$1 == id { print $2 }' <<<"$1")
        echo "$((ticks - ${before:-0})) $id"
    done < <(pooled_threads) | sort -n | tail -n 1 | cut -d' ' -f2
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
# The colours are read whole before they are searched: grep -q in the pipe
# would leave at the first match, and convert fail on the pipe it closed.
dialog_shows_magenta() {
    local colours
    import -window "$dialog" "$work/dialog.png" 2>/dev/null &&
        colours=$(convert "$work/dialog.png" -format %c histogram:info:-) &&
        grep -qi '#FF00FF' <<<"$colours"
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
# Holds the preview being made on thread $1 back, whatever the machine: that
# thread shares one processor with a busy loop of this test, and gets next to
# nothing of it. Threads compete by their nice value within their session's
# group of the scheduler only: the program's group gets the lowest share too,
# which its other threads, on the other processors, hardly feel, until
# let_go gives it its share again.
# Sets `busy_loop`.
hold_back() {
    local cpu
    cpu=$(taskset -pc "$1" | sed 's/.*: //; s/[-,].*//')
    taskset -pc "$cpu" "$1" >/dev/null
    renice -n 19 -p "$1" >/dev/null
    if [ -w "/proc/$app_pid/autogroup" ]; then echo 19 >"/proc/$app_pid/autogroup"; fi
    start_group taskset -c "$cpu" bash -c 'while :; do :; done'
    busy_loop=$started
}
let_go() {
    end_group "$busy_loop"
    if [ -w "/proc/$app_pid/autogroup" ]; then echo 0 >"/proc/$app_pid/autogroup"; fi
}
pane_empty() { ! dialog_shows_magenta; }

xdotool type a
poll pane_empty || fail "the pane still showed b-vite.bmp after a-lente.jpg was selected"
at_selection=$(pooled_threads)
previewing() { worked_on_since "$at_selection"; }
poll previewing || fail "no preview was being made of a-lente.jpg"
slow_thread=$(busiest_since "$at_selection")
hold_back "$slow_thread"
# The next file of the list, whose preview must show while the first is still
# being made; a dialog that made its previews on the window's thread, or one
# at a time, would show it once the slow one is made.
xdotool key Down
poll dialog_shows_magenta || fail "the preview of b-vite.bmp did not show (pooled threads: $(pooled_threads | tr '\n' ' '))"
runnable "$slow_thread" ||
    fail "the preview of a-lente.jpg was no longer being made when that of b-vite.bmp showed (pooled threads: $(pooled_threads | tr '\n' ' '))"
# Let go, the slow preview, no longer wanted, stops within a row: its thread
# goes idle having worked a fraction of the seconds the whole picture takes.
shown_at=$(ticks_of "$slow_thread")
let_go
idle() { ! runnable "$slow_thread"; }
poll idle || fail "the preview of a-lente.jpg went on after b-vite.bmp was selected"
worked=$(($(ticks_of "$slow_thread") - shown_at))
[ "$worked" -lt $(($(getconf CLK_TCK) / 2)) ] ||
    fail "the preview of a-lente.jpg worked $worked ticks more after b-vite.bmp was selected"

# The slow file again, its preview held back: it would take minutes, and the
# program that waited for it to be made, with its window gone, would not end
# within the deadline.
xdotool key Up
at_selection=$(pooled_threads)
poll previewing || fail "no preview was being made of a-lente.jpg the second time"
slow_thread=$(busiest_since "$at_selection")
hold_back "$slow_thread"
cancel_dialog
"$closewindow" "$window"
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
poll ended || fail "the program did not end while a preview was still being made"
app_pid=
let_go
echo "PASS"
