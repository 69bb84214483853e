# What the end-to-end tests share; sourced by them after they set `program`.
# Each test runs on an X server and a session bus of its own, started here, and
# ends every process it started whatever its outcome: the X server, the bus and
# each program run in process groups of their own, which end with the test, on
# a failure, on Ctrl+C (SIGINT) and on SIGTERM. With SCOPELUNE_E2E_SECONDS set, a test that
# is still running after that many seconds fails, saying what it waited for,
# before CTest's timeout would kill it without a word or a clean-up.

work=$(mktemp -d "${TMPDIR:-/tmp}/scopelune-e2e.XXXXXX")
app_pid=
groups=()
waiting_for=
# What the last check read off the screen, for its report of a failure.
seen=

# Whether process group $1 is still one of this test's: its processes carry the
# test's folder in their environment. Once a group has ended, its number may
# lead another test's group, which must be left alone.
ours() {
    local pid
    for pid in $(pgrep -g "$1" 2>/dev/null); do
        grep -qzF "$work" "/proc/$pid/environ" 2>/dev/null && return 0
    done
    return 1
}

# Ends the process group led by $1, a child of this shell: SIGTERM, then
# SIGKILL for whatever is left of the group 10 s later.
end_group() {
    ours "$1" || return 0
    kill -TERM -- "-$1" 2>/dev/null || return 0
    local _
    for _ in $(seq 100); do
        kill -0 -- "-$1" 2>/dev/null || return 0
        sleep 0.1
    done
    echo "still running 10 s after SIGTERM, killed: $(ps -o pid=,args= -g "$1" | tr '\n' ';')" >&2
    kill -KILL -- "-$1" 2>/dev/null || true
}

# The programs first, then the watchdog, the X server and the bus last;
# nothing may cut it short.
cleanup() {
    trap '' INT TERM USR1
    local i
    for ((i = ${#groups[@]} - 1; i >= 0; i--)); do end_group "${groups[i]}"; done
    [ -n "${SCOPELUNE_E2E_KEEP:-}" ] && cp -r "$work" "$SCOPELUNE_E2E_KEEP"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'fail "still running after ${SCOPELUNE_E2E_SECONDS} s, waiting for: ${waiting_for:-nothing}${seen:+; last seen: $seen}"' USR1

# Runs a command in the background in a process group of its own, which
# cleanup ends; sets `started` to its process id, which is the group's.
start_group() {
    setsid "$@" &
    started=$!
    groups+=("$started")
}

# Runs a command until it succeeds, 50 ms apart, for at most $1 seconds.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# Polls a command until it succeeds, for at most 60 s, which holds on a
# loaded machine; says what it waited for when it gives up.
poll() {
    waiting_for="$*"
    wait_for 60 "$@" || { echo "waited 60 s for: $*" >&2 && return 1; }
    waiting_for=
}

fail() {
    echo "FAIL: $*" >&2
    what_shows >&2
    exit 1
}

# What the screen and the program showed, for the report of a failure.
what_shows() {
    if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then echo "the program has ended"; fi
    if [ -s "$work/out.txt" ]; then
        echo "the program's output:"
        cat "$work/out.txt"
    fi
    local shown
    shown=$(timeout 10 xdotool search --onlyvisible --name '' getwindowname %@ 2>/dev/null | grep . | sort | uniq -c || true)
    echo "windows shown: ${shown:-none}"
}

shot() { import -window root "$1"; }
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }

# The displays the tests may take: SCOPELUNE_E2E_DISPLAYS=FIRST-LAST, 100-499
# unless it names others, for a machine whose other X programs own some of
# those. Sets first_display and last_display.
display_range() {
    local range=${SCOPELUNE_E2E_DISPLAYS:-100-499}
    [[ $range =~ ^([0-9]+)-([0-9]+)$ ]] && ((10#${BASH_REMATCH[1]} <= 10#${BASH_REMATCH[2]})) ||
        fail "SCOPELUNE_E2E_DISPLAYS is '$range', not a range of displays FIRST-LAST such as 100-499"
    first_display=$((10#${BASH_REMATCH[1]}))
    last_display=$((10#${BASH_REMATCH[2]}))
}

# Starts the test's X server, which only clients with the cookie of the test's
# own authority file may reach, on a free display of the range, each tried once
# from one of the test's own choosing: Xvfb takes a display by its lock file,
# and ends at once when another server holds it. (With -displayfd alone it
# takes no lock, and two tests starting at once could share a display, and
# refuse each other.) It does not reset when its last client leaves, as after
# the check that it takes connections, which would refuse the program's while
# it resets.
start_x_server() {
    local cookie count offset i display
    display_range
    count=$((last_display - first_display + 1))
    offset=$(($$ % count))
    cookie=$(mcookie)
    export XAUTHORITY=$work/Xauthority
    : >"$XAUTHORITY"
    for ((i = 0; i < count; i++)); do
        display=$((first_display + (offset + i) % count))
        # Another server's, by its lock file or its socket: not worth a try.
        if [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; then continue; fi
        xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
        # It writes its display number once it takes connections.
        : >"$work/display"
        start_group Xvfb ":$display" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$XAUTHORITY" \
            3>"$work/display" >"$work/xvfb.txt" 2>&1
        xserver_pid=$started
        poll x_server_started || fail "the X server did not start: $(cat "$work/xvfb.txt")"
        if [ -s "$work/display" ]; then
            export DISPLAY=:$display
            poll x_server_answers || fail "the X server $DISPLAY takes no connection"
            return
        fi
    done
    fail "found no free display in $first_display-$last_display (SCOPELUNE_E2E_DISPLAYS): $(cat "$work/xvfb.txt" 2>/dev/null)"
}
# Ready, or ended because its display was taken.
x_server_started() { grep -qx '[0-9][0-9]*' "$work/display" || ! kill -0 "$xserver_pid" 2>/dev/null; }
x_server_answers() { xdpyinfo >/dev/null 2>&1; }

# A session bus of the test's own, in its runtime folder, as a desktop session
# has one: what the machine has changes nothing, neither a desktop's bus nor
# dbus-launch (dbus-x11), with which a program that finds no bus starts one
# that outlives the test. It ends with the test.
start_session_bus() {
    : >"$work/bus"
    start_group dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" \
        --print-address=3 3>"$work/bus" >"$work/bus.txt" 2>&1
    bus_pid=$started
    poll session_bus_started || fail "the session bus did not start: $(cat "$work/bus.txt")"
    grep -q . "$work/bus" || fail "the session bus ended at its start: $(cat "$work/bus.txt")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
    unset DBUS_SESSION_BUS_PID DBUS_SESSION_BUS_WINDOWID
}
# It writes its address once it takes connections.
session_bus_started() { grep -q . "$work/bus" || ! kill -0 "$bus_pid" 2>/dev/null; }

# Qt keeps its runtime files there, in TMPDIR when it is not set.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_session_bus
start_x_server
if [ -n "${SCOPELUNE_E2E_SECONDS:-}" ]; then
    start_group bash -c 'sleep "$1" && kill -USR1 "$2"' watchdog "$SCOPELUNE_E2E_SECONDS" $$
fi

# Starts the program (or the command given, which starts it) in the French
# locale and waits for its window: sets `app_pid`, `window` and the client
# area's origin `origin_x`, `origin_y`.
start_program() {
    [ $# -gt 0 ] || set -- "$program"
    LC_ALL=fr_FR.UTF-8 start_group "$@" >"$work/out.txt" 2>&1
    app_pid=$started
    poll window_or_end || fail "the window 'Mesures de longueurs' did not appear"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    origin_x=$X
    origin_y=$Y
}
window_or_end() {
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window 'Mesures de longueurs' appeared"
    find_window
}
find_window() { window=$(xdotool search --onlyvisible --name '^Mesures de longueurs$' 2>/dev/null | head -n1) && [ -n "$window" ]; }

# The window must be painted before anything is read from the screen.
painted() {
    shot "$work/before.png" && seen=$(pixel "$work/before.png" $((origin_x + 302)) $((origin_y + 303))) &&
        [ "$seen" != "0,0,0" ]
}
