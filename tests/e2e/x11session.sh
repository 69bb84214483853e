# What the end-to-end tests share; sourced by them after they set `program`.
# They run on an X server of their own, started here when there is none yet.
if [ -z "${SCOPELUNE_E2E_DISPLAY_READY:-}" ]; then
    export SCOPELUNE_E2E_DISPLAY_READY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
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

shot() { import -window root "$1"; }
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }

# Starts the program (or the command given, which starts it) in the French
# locale and waits for its window: sets `window` and the client area's origin
# `origin_x`, `origin_y`.
start_program() {
    [ $# -gt 0 ] || set -- "$program"
    LC_ALL=fr_FR.UTF-8 "$@" >"$work/out.txt" 2>&1 &
    app_pid=$!
    poll find_window || fail "the window 'Mesures de longueurs' did not appear"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    origin_x=$X
    origin_y=$Y
}
find_window() { window=$(xdotool search --onlyvisible --name '^Mesures de longueurs$' 2>/dev/null | head -n1) && [ -n "$window" ]; }

# The window must be painted before anything is read from the screen.
painted() { shot "$work/before.png" && [ "$(pixel "$work/before.png" $((origin_x + 302)) $((origin_y + 303)))" != "0,0,0" ]; }
