#!/usr/bin/env bash
# End to end on Windows: the user's own decimal symbol. The deployed program
# runs three times under wine in a French prefix of its own, each time measuring
# the same drag and handing the table to the recording spreadsheet: first with
# the region settings as they come, then after the user has chosen "." as
# decimal symbol (HKCU\Control Panel\International\sDecimal), then "·"
# (U+00B7), which is no ASCII character. The diameter must read "50,0", "50.0"
# and "50·0", in the table on the screen and, character for character, in what
# the spreadsheet receives.
# Usage: windows_usernumbers_test.sh BUILD_DIR WINERUN SERVER_DLL
set -euo pipefail

server=$(readlink -f "$3")
. "$(dirname "$0")/windowsdeployed.sh" "$1" "$2"

# measure_and_export DIAMETER NAME: the drag and the export, the table's row
# kept as row-NAME.png.
measure_and_export() {
    register_recording_server "$server"
    start_program "$winerun" --deployed "$work/deploy/scopelune.exe"
    check_drag scopelune.exe
    cp "$work/row-after.png" "$work/row-$2.png"
    check_export "$1"
    # The next program starts with a server of its own.
    "$winerun" --end-server
}

# choose_decimal_symbol SYMBOL: as the user does in the region settings.
choose_decimal_symbol() {
    "$winerun" reg add 'HKCU\Control Panel\International' /v sDecimal /d "$1" /f >/dev/null ||
        fail "reg could not set the decimal symbol $1"
}

measure_and_export "50,0" comma
choose_decimal_symbol .
measure_and_export "50.0" point
choose_decimal_symbol "·"
measure_and_export "50·0" middle-dot

# On the screen: the columns x and y (25 pixels each and a grid line) alike,
# the diameter's column not.
differing() {
    compare -metric AE -crop "$1" "$work/row-$2.png" "$work/row-$3.png" null: 2>&1 || true
}
for pair in "comma point" "comma middle-dot" "point middle-dot"; do
    set -- $pair
    alike=$(differing 51x24+0+0 "$1" "$2")
    [ "${alike%% *}" -eq 0 ] || fail "the columns x and y differ in $alike pixels between $1 and $2"
    changed=$(differing 23x24+52+0 "$1" "$2")
    [ "${changed%% *}" -gt 0 ] || fail "the diameter's cell looks the same with $1 and $2"
done
echo "PASS"
