#!/usr/bin/env bash
# End to end: starts the program on its own X server, drags across the picture
# with real X events, and checks on a screenshot that the marker shows at the
# release point in the mark colour and that the first row of the table filled.
# Usage: drag_test.sh path/to/scopelune
set -euo pipefail

program=$(readlink -f "$1")
. "$(dirname "$0")/x11session.sh"
. "$(dirname "$0")/dragcheck.sh"

start_program
# The spreadsheet server and its UNO libraries load at the first export, not at start.
! grep -qE 'libuno_|calcserver' "/proc/$app_pid/maps" || fail "UNO is loaded at start"
check_drag Scopelune
echo "PASS"
