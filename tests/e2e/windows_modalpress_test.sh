#!/usr/bin/env bash
# End to end on Windows: the deployed program under wine, on its own X server,
# with boxes opened while a mouse button is held on the picture, checked as on
# Linux (modalpresscheck.sh).
# Usage: windows_modalpress_test.sh BUILD_DIR WINERUN MARKER_LIMIT
set -euo pipefail

. "$(dirname "$0")/windowsdeployed.sh" "$1" "$2"
. "$(dirname "$0")/modalpresscheck.sh"
start_program "$winerun" --deployed "$work/deploy/scopelune.exe"
check_boxes_during_presses scopelune.exe "$3"
echo "PASS"
