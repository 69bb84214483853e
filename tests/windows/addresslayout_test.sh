#!/usr/bin/env bash
# Wine programs run with the address layout the kernel does not randomise:
# Debian's wine has no preloader, and a randomly placed heap of its loader
# sometimes took the page of the shared user data, which ended the program at
# once without a word. A wine program of the series starts a Linux program,
# which inherits the layout the wine program runs with, and reads it.
# Usage: addresslayout_test.sh WINERUN
set -euo pipefail
winerun=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$winerun" --shared-server start /wait /unix /bin/sh -c "cat /proc/\$\$/personality >$work/personality" ||
    fail "the wine program did not run"
personality=$(cat "$work/personality" 2>/dev/null) || fail "the Linux program it started wrote nothing"
[[ $personality =~ ^[0-9a-f]+$ ]] || fail "read '$personality', not a personality"
# ADDR_NO_RANDOMIZE
(((0x$personality & 0x0040000) != 0)) ||
    fail "wine programs run with a randomised address layout (personality $personality)"
echo "PASS"
