#!/usr/bin/env bash
# Runs a test program of the Windows build under wine on an X server of its
# own: wine makes no window without one, and the system's dialogs are windows.
# It runs in a wine prefix of its own, which the tests that use it share one at
# a time (wine's desktop belongs to the display it first met), and ends with
# the program's exit code, having ended its X server and its wine server. A
# program still running after SECONDS fails, with the windows it shows (a box
# nobody answers, say), before the test's timeout would kill it unseen.
# Usage: windows_ondisplay.sh WINERUN PREFIX SECONDS PROGRAM [ARGUMENT...]
set -euo pipefail

winerun=$(readlink -f "$1")
export SCOPELUNE_WINEPREFIX=$2
export SCOPELUNE_E2E_SECONDS=$3
shift 3
. "$(dirname "$0")/../e2e/x11session.sh"
trap '"$winerun" --end-server; cleanup' EXIT
# In the background, so that the deadline's signal is taken while it runs.
"$winerun" "$@" &
wait $!
