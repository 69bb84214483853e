#!/usr/bin/env bash
# Runs a Windows test program under wine on an X server of its own, in a wine
# prefix of its own as wine makes it for a new user: winerun.sh links wine's
# own fonts (Tahoma, MS Sans Serif, ...) into the prefixes it makes, where a
# fresh prefix has none of them, so those links are taken out first.
# Usage: freshprefix.sh WINERUN PROGRAM [ARGUMENT...]
set -euo pipefail
winerun=$(readlink -f "$1")
shift
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/x11session.sh"
export SCOPELUNE_WINEPREFIX=$work/prefix
trap '"$winerun" --end-server; cleanup' EXIT

"$winerun" cmd /c exit >/dev/null 2>&1 || fail "no wine prefix in $work"
fonts=$SCOPELUNE_WINEPREFIX/drive_c/windows/Fonts
find "$fonts" -maxdepth 1 -type l -delete
# A here-string: grep -q may end before ls has written, which pipefail would
# take for a failure.
if grep -qi '^tahoma' <<<"$(ls "$fonts")"; then
    fail "the fresh prefix has Tahoma in its Fonts folder"
fi
"$winerun" "$@"
