#!/usr/bin/env bash
# End to end: message boxes opened while a mouse button is held on the picture
# answer the first click on their button, and the next press on a marker asks
# for its deletion (modalpresscheck.sh), with real X events.
# Usage: modalpress_test.sh path/to/scopelune MARKER_LIMIT
set -euo pipefail

program=$(readlink -f "$1")
. "$(dirname "$0")/x11session.sh"
. "$(dirname "$0")/modalpresscheck.sh"

start_program
check_boxes_during_presses Scopelune "$2"
echo "PASS"
