#!/usr/bin/env bash
# The setup program on a fresh wine prefix: installed silently, it puts the
# program into Program Files with a Start-menu entry and an entry in Add/Remove
# Programs; the installed program starts and shows its window; the silent
# uninstall then takes all of it away and leaves the prefix as it was.
# Usage: windows_setup_test.sh SETUP_PROGRAM WINERUN
set -euo pipefail

setup=$(readlink -f "$1")
winerun=$(readlink -f "$2")
. "$(dirname "$0")/x11session.sh"
[ -f "$setup" ] || fail "no setup program at $setup"

export SCOPELUNE_WINEPREFIX=$work/prefix
trap '"$winerun" --end-server; cleanup' EXIT

run() { "$winerun" --deployed "$@"; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Scopelune'
registry_value() { run reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
# Every file and folder of drive C:, but the temporary folders, where the
# uninstaller leaves its own copy for the system to remove at the next start.
files() { (cd "$SCOPELUNE_WINEPREFIX/drive_c" && find . -ipath '*/temp' -prune -o -print | sort); }

# The first call makes the prefix.
run reg query "$uninstall_key" >/dev/null 2>&1 && fail "the prefix knows Scopelune before the install"
files >"$work/files-before.txt"

run "$setup" /S || fail "the silent install failed"
folder="$SCOPELUNE_WINEPREFIX/drive_c/Program Files/Scopelune"
for file in scopelune.exe uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll qt.conf \
            libstdc++-6.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll \
            translations/qtbase_fr.qm; do
    [ -f "$folder/$file" ] || fail "$file was not installed into Program Files"
done
[ -f "$SCOPELUNE_WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Scopelune.lnk" ] ||
    fail "no Start-menu entry"
[ "$(registry_value DisplayName)" = Scopelune ] || fail "no entry in Add/Remove Programs"
[ "$(registry_value UninstallString)" = '"C:\Program Files\Scopelune\uninstall.exe"' ] ||
    fail "the uninstall command is $(registry_value UninstallString)"

# The installed program, as the Start-menu entry starts it.
start_program "$winerun" --deployed 'C:\Program Files\Scopelune\scopelune.exe'
poll painted || fail "the installed program's window was never painted"
"$winerun" --end-server

run "$folder/uninstall.exe" /S || fail "the silent uninstall failed"
[ ! -e "$folder" ] || fail "the uninstall left $(cd "$folder" && find . | tr '\n' ' ')"
run reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall left the Add/Remove Programs entry"
files >"$work/files-after.txt"
diff "$work/files-before.txt" "$work/files-after.txt" >"$work/left.txt" ||
    fail "the install and uninstall changed drive C: $(cat "$work/left.txt")"
echo "PASS"
