#!/usr/bin/env bash
# End to end on Windows: deploys the program as it is handed out, starts the
# deployed scopelune.exe under wine on its own X server, drags across the
# picture with real X events and checks the marker and the table row, as on
# Linux; then hands the table to the recording spreadsheet through real COM and
# checks what it received.
# Usage: windows_drag_test.sh BUILD_DIR WINERUN SERVER_DLL
set -euo pipefail

. "$(dirname "$0")/windowsdeployed.sh" "$1" "$2"
register_recording_server "$3"
start_program "$winerun" --deployed "$work/deploy/scopelune.exe"
check_drag scopelune.exe
check_export
echo "PASS"
