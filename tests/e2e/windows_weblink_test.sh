#!/usr/bin/env bash
# End to end on Windows: a click on the logo of the deployed program under wine
# hands "http://" and the home page to the shell, which opens it in the user's
# web browser: here a stand-in that records what it is given, set as wine's
# browser. Nothing else happens: no box, the window stays, one address opened.
# Usage: windows_weblink_test.sh BUILD_DIR WINERUN HOMEPAGE
set -euo pipefail

build=$(readlink -f "$1")
winerun=$(readlink -f "$2")
homepage=$3
. "$(dirname "$0")/x11session.sh"

export SCOPELUNE_WINEPREFIX=$work/prefix
trap '"$winerun" --end-server; cleanup' EXIT
cmake --install "$build" --prefix "$work/deploy" >/dev/null

# Wine's shell opens web addresses with winebrowser, which starts the first
# program of this list that it can.
opened=$work/opened.txt
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$opened" >"$work/browser"
chmod +x "$work/browser"
"$winerun" --deployed reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ \
    /d "$work/browser" /f >/dev/null || fail "could not set wine's browser"

start_program "$winerun" --deployed "$work/deploy/scopelune.exe"
poll painted || fail "the window was never painted"

# Image1, 45 x 45 at 43,466 of the side panel, itself at 654,0 of the client area.
xdotool mousemove $((origin_x + 654 + 43 + 22)) $((origin_y + 466 + 22)) click 1
browser_started() { [ -s "$opened" ]; }
poll browser_started || fail "no browser was started"
[ "$(cat "$opened")" = "http://$homepage" ] || fail "the browser was given: $(cat "$opened")"

windows=$(xdotool search --onlyvisible --class '^scopelune\.exe$' 2>/dev/null || true)
[ "$windows" = "$window" ] || fail "the program shows windows besides its own: $windows"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(cat "$work/out.txt")"

xdotool windowfocus --sync "$window" key alt+F4
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
poll ended || fail "the program did not end when its window was closed"
app_pid=
[ "$(wc -l <"$opened")" -eq 1 ] || fail "the browser was started more than once: $(cat "$opened")"
echo "PASS"
