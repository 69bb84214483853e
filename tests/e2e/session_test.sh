#!/usr/bin/env bash
# End to end: what x11session.sh gives every end-to-end test. The X display is
# taken from the range SCOPELUNE_E2E_DISPLAYS names and never from another
# server, the session bus is the test's own and answers, and both end with the
# test. Holds a display itself, then starts sessions with ranges that hold that
# display alone, that display and others, or no range at all.
# Usage: session_test.sh
set -euo pipefail

session=$(dirname "$(readlink -f "$0")")/x11session.sh
. "$session"
held=${DISPLAY#:}
parent_bus=$DBUS_SESSION_BUS_ADDRESS

# A session started with the range given, as a test of its own: prints its
# display, its bus, its folder and whether the bus answers; its errors go to
# $work/child.txt.
child() {
    SCOPELUNE_E2E_DISPLAYS=$1 bash -c '
        set -euo pipefail
        . "$1"
        echo "display=$DISPLAY"
        echo "bus=$DBUS_SESSION_BUS_ADDRESS"
        echo "work=$work"
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetId >/dev/null && echo "answers=yes"' child "$session" 2>"$work/child.txt"
}
value() { sed -n "s/^$1=//p" <<<"$2"; }
# Whether a live process has the folder in its environment.
runs_in() { grep -qzsF "$1" /proc/[0-9]*/environ; }
ended_in() { ! runs_in "$1"; }

# The held display alone: no display for the session, and the held one untouched.
if child "$held-$held" >/dev/null; then fail "a session started on the display $held that another server holds"; fi
grep -qF "found no free display in $held-$held" "$work/child.txt" ||
    fail "a session without a free display said: $(cat "$work/child.txt")"
x_server_answers || fail "the held display $DISPLAY no longer answers"

# The held display and others: one of the others.
shown=$(child "$held-$((held + 40))") || fail "no session on the displays $held-$((held + 40)): $(cat "$work/child.txt")"
display=$(value display "$shown")
number=${display#:}
[ "$number" -gt "$held" ] && [ "$number" -le $((held + 40)) ] ||
    fail "the session took the display $display, not one of $((held + 1))-$((held + 40))"
child_work=$(value work "$shown")
[ "$(value answers "$shown")" = yes ] || fail "the session's bus did not answer: $(cat "$work/child.txt")"
bus=$(value bus "$shown")
[ "$bus" != "$parent_bus" ] && [[ $bus == *"$child_work"* ]] ||
    fail "the session's bus $bus is not in its own folder $child_work"
# Its X server and its bus ended with it.
wait_for 10 ended_in "$child_work" ||
    fail "still running after the session ended: $(grep -lzsF "$child_work" /proc/[0-9]*/environ | tr '\n' ' ')"

# No range.
for range in 100 200-100 abc-def; do
    if child "$range" >/dev/null; then fail "a session started with the displays '$range'"; fi
    grep -qF "not a range of displays" "$work/child.txt" ||
        fail "a session with the displays '$range' said: $(cat "$work/child.txt")"
done
echo "PASS"
