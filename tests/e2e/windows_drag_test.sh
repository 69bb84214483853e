#!/usr/bin/env bash
# End to end on Windows: deploys the program as it is handed out, starts the
# deployed scopelune.exe under wine on its own X server, drags across the
# picture with real X events and checks the marker and the table row, as on
# Linux; then hands the table to the recording spreadsheet through real COM and
# checks what it received.
# Usage: windows_drag_test.sh BUILD_DIR WINERUN SERVER_DLL
set -euo pipefail

build=$(readlink -f "$1")
winerun=$(readlink -f "$2")
. "$(dirname "$0")/x11session.sh"
. "$(dirname "$0")/dragcheck.sh"
. "$(dirname "$0")/exportcheck.sh"

# A prefix of its own: wine's desktop belongs to the display it first met.
export SCOPELUNE_WINEPREFIX=$work/prefix
trap '"$winerun" --end-server; cleanup' EXIT

cmake --install "$build" --prefix "$work/deploy" >/dev/null
register_recording_server "$3"
start_program "$winerun" --deployed "$work/deploy/scopelune.exe"
check_drag scopelune.exe
check_export
echo "PASS"
