#!/usr/bin/env bash
# Runs a Windows test program under wine on an X server of its own, in a wine
# prefix of its own as wine makes it for a new user: winerun.sh links wine's
# own fonts (Tahoma, MS Sans Serif, ...) into the prefixes it makes, where a
# fresh prefix has none of them, so those links are taken out first.
# Usage: freshprefix.sh WINERUN PROGRAM [ARGUMENT...]
set -euo pipefail
if [ -z "${SCOPELUNE_FRESH_PREFIX_DISPLAY:-}" ]; then
    export SCOPELUNE_FRESH_PREFIX_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
winerun=$1
shift
work=$(mktemp -d)
export SCOPELUNE_WINEPREFIX=$work/prefix
trap '"$winerun" --end-server; rm -rf "$work"' EXIT

"$winerun" cmd /c exit >/dev/null 2>&1 || { echo "FAIL: no wine prefix in $work" >&2; exit 1; }
fonts=$SCOPELUNE_WINEPREFIX/drive_c/windows/Fonts
find "$fonts" -maxdepth 1 -type l -delete
if ls "$fonts" | grep -qi '^tahoma'; then
    echo "FAIL: the fresh prefix has Tahoma in its Fonts folder" >&2
    exit 1
fi
"$winerun" "$@"
