#!/usr/bin/env bash
# The setup program on a fresh wine prefix that reports the Windows version
# given. Where the program runs (Windows 10 1809 and later), its folder page
# speaks French as the user sees it (the caption without a trailing space, the
# space needed with a decimal comma, a line of our own at the foot); installed
# silently it puts the program into Program Files with a Start-menu entry and
# an entry in Add/Remove Programs; the installed program starts and shows its
# window; the silent uninstall then takes all of it away, its own copy in the
# temporary folder included, and leaves the prefix as it was. Installed again,
# the uninstall as a user runs it, page by page, leaves the prefix as it was
# too once it has ended, with nothing left for the next start to remove. On an
# older Windows it says why it cannot install, installs nothing and ends with
# ERROR_OLD_WIN_VERSION, silently too.
# Usage: windows_setup_test.sh SETUP_PROGRAM WINERUN WINDOWS_VERSION WINDOWTEXTS VERSION
set -euo pipefail

setup=$(readlink -f "$1")
winerun=$(readlink -f "$2")
windowtexts=$(readlink -f "$4")
version=$5
. "$(dirname "$0")/x11session.sh"
[ -f "$setup" ] || fail "no setup program at $setup"

export SCOPELUNE_WINEPREFIX=$work/prefix SCOPELUNE_WINDOWS_VERSION=$3
trap '"$winerun" --end-server; cleanup' EXIT

run() { "$winerun" --deployed "$@"; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Scopelune'
registry_value() { run reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
files() { (cd "$SCOPELUNE_WINEPREFIX/drive_c" && find . | sort); }
unchanged() {
    files >"$work/files-after.txt"
    diff "$work/files-before.txt" "$work/files-after.txt" >"$work/changed.txt" ||
        fail "$1 changed drive C: $(cat "$work/changed.txt")"
}
# The texts the window whose caption starts with $1 shows, into texts.txt. The
# reader runs beside the setup program or the uninstaller, in the same wine
# server.
read_texts() {
    "$winerun" --beside "$windowtexts" "$1" 2>/dev/null |
        tr -d '\r' >"$work/texts.txt"
}
shows() { grep -qxF "$1" "$work/texts.txt"; }
caption_is() {
    local caption
    caption=$(head -n1 "$work/texts.txt")
    [ "$caption" = "$1" ] || fail "the caption is '$caption', not '$1'"
}
# press KEY CAPTION_START: KEY into the window the user sees.
press() {
    local shown
    shown=$(xdotool search --onlyvisible --name "^$2" 2>/dev/null | head -n1)
    [ -n "$shown" ] || fail "no window '$2' to press $1 in"
    xdotool windowfocus --sync "$shown" key "$1"
}
# The commands (cmd.exe) that programs of the prefix run.
commands_running() {
    local pid
    for pid in $(pgrep -f 'cmd\.exe' 2>/dev/null); do
        grep -qzF "$SCOPELUNE_WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && return 0
    done
    return 1
}

# The first call makes the prefix.
run reg query "$uninstall_key" >/dev/null 2>&1 && fail "the prefix knows Scopelune before the install"
echo "Windows as the prefix reports it: $(run cmd /c ver | tr -d '\r' | grep .)"
files >"$work/files-before.txt"

if [ "$3" = win7 ]; then
    # Its exit code in full, which wine would cut to its low byte.
    code=$(run cmd /v:on /c "Z:${setup//\//\\} /S & echo !errorlevel!" | tr -d '\r' | tail -n1) || :
    [ "$code" = 1150 ] || fail "the silent setup ended with $code, not ERROR_OLD_WIN_VERSION (1150)"
    unchanged "the refused silent setup"

    # Without /S it says why; wine traces the text of its message boxes.
    WINEDEBUG=+msgbox run "$setup" >"$work/setup.txt" 2>&1 &
    setup_pid=$!
    said() { grep -q 'trace:msgbox:MSGBOX_OnInit' "$work/setup.txt"; }
    poll said || fail "no message: $(cat "$work/setup.txt")"
    expected='L"Scopelune ne peut pas fonctionner sur cette version de Windows : il lui faut Windows 10 version 1809 ou plus r\00e9cente, ou Windows 11. Rien n'"'"'a \00e9t\00e9 install\00e9."'
    message=$(sed -n 's/.*trace:msgbox:MSGBOX_OnInit //p' "$work/setup.txt" | tr -d '\r')
    [ "$message" = "$expected" ] || fail "the message was $message"
    box() { box=$(xdotool search --onlyvisible --name '^Installation de Scopelune' 2>/dev/null | head -n1) && [ -n "$box" ]; }
    poll box || fail "the message box was never shown"
    xdotool windowfocus --sync "$box" key Return
    wait "$setup_pid" && fail "the refused setup ended with success"
    unchanged "the refused setup"
    echo "PASS"
    exit 0
fi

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
uninstall=$(registry_value QuietUninstallString)
[ "$uninstall" = '"C:\Program Files\Scopelune\uninstall.exe" /S' ] ||
    fail "the silent uninstall command is $uninstall"

# The folder page as a user who installs sees it; the space needed is what
# NSIS counts for the files, a kilobyte begun for each.
kb=0
while read -r bytes; do kb=$((kb + (bytes + 1023) / 1024)); done \
    < <(find "$folder" -type f ! -name uninstall.exe -printf '%s\n')
required="Espace requis : $((kb >> 10)),$((((kb * 10) >> 10) % 10)) Mo"
start_group "$winerun" --deployed "$setup"
setup_pid=$started
folder_page() {
    read_texts "Installation de Scopelune" && shows "$required" &&
        grep -qx 'Espace disponible : [0-9]*,[0-9] [KMG]o' "$work/texts.txt"
}
poll folder_page || fail "the folder page does not show '$required' and the space left: $(cat "$work/texts.txt")"
caption_is "Installation de Scopelune $version"
shows "Scopelune $version" || fail "no line of our own at the foot: $(cat "$work/texts.txt")"
! grep -qi nullsoft "$work/texts.txt" || fail "the installer maker's line shows: $(cat "$work/texts.txt")"
# Cancelled there, it ends and changes nothing.
press Escape "Installation de Scopelune"
setup_ended() { ! kill -0 "$setup_pid" 2>/dev/null; }
poll setup_ended || fail "the setup program did not end when cancelled"

# The installed program, as the Start-menu entry starts it.
start_program "$winerun" --deployed 'C:\Program Files\Scopelune\scopelune.exe'
poll painted || fail "the installed program's window was never painted"
"$winerun" --end-server

# As Add/Remove Programs runs it; winerun returns once every program of the
# prefix has ended, the uninstaller's copy and what removes it included.
run "$folder/uninstall.exe" /S || fail "the silent uninstall failed"
[ ! -e "$folder" ] || fail "the uninstall left $(cd "$folder" && find . | tr '\n' ' ')"
unchanged "the install and uninstall"
# Should the copy outlive that, the next start takes it, then its folder. Wine
# starts anew with each server, so the schedule is read from the registry file
# the ended server wrote, before the next program starts.
pending=$(sed -n 's/^"PendingFileRenameOperations"=str(7):"\(.*\)"$/\1/p' "$SCOPELUNE_WINEPREFIX/system.reg" |
          sed 's/\\\\/\\/g')
copy=$(grep -o '\\??\\C:\\users\\[^\\]*\\Temp\\~nsu[0-9]*\.tmp\\Un\.exe' <<<"$pending" | head -n1) || :
[ -n "$copy" ] || fail "the uninstaller's copy is not scheduled for removal: $pending"
grep -qF "$copy\\0\\0${copy%\\Un.exe}" <<<"$pending" ||
    fail "its folder is not scheduled after it: $pending"
# The next start finds nothing to do that leaves a trace.
run reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall left the Add/Remove Programs entry"
run reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations \
    >/dev/null 2>&1 && fail "the next start left the schedule"
unchanged "the next start after the uninstall"

# Installed again, uninstalled as a user does: "Désinstaller", then "Fermer" on
# the last page, pressed once no command started by the uninstaller runs any
# more, however long the user takes. Once the uninstaller has ended, its copy
# and the copy's folder are gone from the temporary folder, this start of
# wine's included.
run "$setup" /S || fail "the second silent install failed"
start_group "$winerun" --deployed "$folder/uninstall.exe"
uninstaller_pid=$started
confirm_page() { read_texts "Désinstallation de Scopelune" && shows "&Désinstaller"; }
poll confirm_page || fail "the uninstaller's first page never showed: $(cat "$work/texts.txt")"
caption_is "Désinstallation de Scopelune $version"
press Return "Désinstallation de Scopelune"
last_page() { read_texts "Désinstallation de Scopelune" && shows "&Fermer"; }
poll last_page || fail "the uninstaller's last page never showed: $(cat "$work/texts.txt")"
caption_is "Désinstallation de Scopelune $version"
! grep -qi redémarrer "$work/texts.txt" || fail "the last page asks for a restart: $(cat "$work/texts.txt")"
[ ! -e "$folder" ] || fail "the uninstall left $(cd "$folder" && find . | tr '\n' ' ')"
no_command() { ! commands_running; }
poll no_command || fail "a command still runs while the uninstaller's last page shows"
press Return "Désinstallation de Scopelune"
uninstaller_ended() { ! kill -0 "$uninstaller_pid" 2>/dev/null; }
poll uninstaller_ended || fail "the uninstaller, or what it started, did not end after Fermer"
unchanged "the uninstall a user ran"
echo "PASS"
