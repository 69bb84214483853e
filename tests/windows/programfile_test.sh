#!/usr/bin/env bash
# The Windows program file as Explorer and the system see it: a windowed (GUI)
# program, the icons "MAINICON" (32 x 32) and the window icon (16 x 16) in 16
# colours, its version, and the system's own Beep, ShellExecuteA and COM.
# Usage: programfile_test.sh PROGRAM VERSION OBJDUMP WINDRES
set -euo pipefail
program=$1
version=$2
objdump=$3
windres=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

headers=$("$objdump" -p "$program")
grep -q '^Subsystem[[:space:]]*00000002' <<<"$headers" || fail "not a windowed program: $(grep '^Subsystem' <<<"$headers")"
# Each function from the system library that holds it.
imported() {
    awk -v dll="$1" -v name="$2" '
        /DLL Name:/ { current = toupper($3) }
        current == toupper(dll) && $NF == name { found = 1 }
        END { exit !found }' <<<"$headers"
}
imported KERNEL32.dll Beep || fail "Beep is not the system's"
imported SHELL32.dll ShellExecuteA || fail "ShellExecuteA is not the system's"
for name in CoInitialize CoUninitialize CLSIDFromProgID CoCreateInstance; do
    imported ole32.dll "$name" || fail "$name is not the system's"
done

resources=$("$windres" -i "$program" -O rc)
# A group's entry: "width height colours pad", as octal escapes.
# Given through the environment, since awk would read the escapes of -v values.
group_icon() {
    NAME="\"$1\"" ENTRY=$2 awk '
        $1 == ENVIRON["NAME"] && $2 == "14" { inside = 1; next }
        inside && /^END/ { exit }
        inside && index($0, ENVIRON["ENTRY"]) { found = 1 }
        END { exit !found }' <<<"$resources"
}
group_icon MAINICON '"\040\040\020\000"' || fail "no 32 x 32 icon MAINICON of 16 colours"
group_icon WINDOWICON '"\020\020\020\000"' || fail "no 16 x 16 window icon of 16 colours"
IFS=. read -r major minor patch <<<"$version"
grep -q "FILEVERSION $major, $minor, $patch, 0" <<<"$resources" || fail "the file version is not $version"
grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" || fail "the product version is not $version"
grep -q 'VALUE "ProductName", "Scopelune"' <<<"$resources" || fail "the product is not named Scopelune"
echo "PASS"
