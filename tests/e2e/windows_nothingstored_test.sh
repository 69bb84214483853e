#!/usr/bin/env bash
# End to end on Windows: the deployed program under wine opens a picture through
# its dialog, opens the dialog again, enters another folder, cancels, and is
# closed. Qt programs keep their file dialog's history and folders in the user's
# registry (HKEY_CURRENT_USER\Software\QtProject): the program, whose dialog is
# the system's, must leave there neither a key nor a value, must not start in
# the folder another Qt program left there, and must leave that program's
# values as they were; nor may any trace of the folders be left anywhere in the
# user's registry.
# Usage: windows_nothingstored_test.sh BUILD_DIR WINERUN
set -euo pipefail

build=$(readlink -f "$1")
winerun=$(readlink -f "$2")
. "$(dirname "$0")/x11session.sh"
. "$(dirname "$0")/filedialog.sh"

export SCOPELUNE_WINEPREFIX=$work/prefix
trap '"$winerun" --end-server; cleanup' EXIT
cmake --install "$build" --prefix "$work/deploy" >/dev/null

# The same name in three folders, in three colours: the picture the program
# shows tells which folder its dialog opened in: the one the program runs in,
# not the one another Qt program left in the registry, nor the home folder.
pictures=$work/images-lune
elsewhere=$work/dossier-visite
planted=$work/dossier-autre-programme
mkdir -p "$pictures" "$elsewhere" "$planted"
convert -size 64x48 xc:'#0000ff' "BMP3:$pictures/lune.bmp"
convert -size 64x48 xc:'#ff0000' "BMP3:$planted/lune.bmp"

# What another Qt program's dialog leaves behind; the first call makes the prefix.
dialog_key='HKCU\Software\QtProject\OrganizationDefaults\FileDialog'
planted_url="file:///Z:$planted"
plant() {
    "$winerun" --deployed reg add "$dialog_key" /v "$1" /t "$2" /d "$3" /f >/dev/null ||
        fail "could not plant another program's $1"
}
plant lastVisited REG_SZ "$planted_url"
plant history REG_MULTI_SZ "$planted_url"
plant shortcuts REG_MULTI_SZ "file:\\0$planted_url"
plant sidebarWidth REG_DWORD 121
plant viewMode REG_SZ Detail
home=$SCOPELUNE_WINEPREFIX/drive_c/users/$(id -un)
[ -d "$home" ] || fail "the prefix has no home folder $home"
convert -size 64x48 xc:'#00ff00' "BMP3:$home/lune.bmp"

user_registry=$SCOPELUNE_WINEPREFIX/user.reg
# The QtProject keys with their values, without the times of their last change.
qtproject() {
    awk '/^\[/ { inside = index($0, "[Software\\\\QtProject") == 1; sub(/\] [0-9]+$/, "]") }
         inside && !/^#time=/' "$1"
}
qtproject "$user_registry" >"$work/qtproject-before.txt"
grep -qF "$planted_url" "$work/qtproject-before.txt" || fail "the planted folder is not in $user_registry"

# The colour at the top-left of the picture area, where the picture lies.
picture_colour() {
    shot "$work/loaded.png"
    pixel "$work/loaded.png" $((origin_x + 2 + 20)) $((origin_y + 3 + 20))
}
picture_loaded() { [ "$(picture_colour)" != "$empty_colour" ]; }

# Started from the pictures' folder, where the dialog starts.
cd "$pictures"
start_program "$winerun" --deployed "$work/deploy/scopelune.exe"
poll painted || fail "the window was never painted"
empty_colour=$(picture_colour)

# Into the name box, reached by its label's access key ("Nom du fichier").
open_dialog
xdotool key alt+n
xdotool type --delay 5 lune.bmp
xdotool key Return
poll dialog_gone || fail "the dialog did not take the picture"
poll picture_loaded || fail "no picture was shown"
case $(picture_colour) in
0,0,255) ;;
255,0,0) fail "the dialog opened in the folder another Qt program left in the registry" ;;
*) fail "the picture shown is $(picture_colour), not that of the folder the program runs in" ;;
esac

open_dialog
xdotool key alt+n
xdotool type --delay 5 "Z:$elsewhere"
xdotool key Return
cancel_dialog

xdotool windowfocus --sync "$window" key alt+F4
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
# The wine server saves the registry when it ends, which the program's run awaits.
poll ended || fail "the program did not end when its window was closed"
wait "$app_pid" || fail "the program ended with an error: $(cat "$work/out.txt")"
app_pid=

qtproject "$user_registry" >"$work/qtproject-after.txt"
diff -u "$work/qtproject-before.txt" "$work/qtproject-after.txt" >&2 ||
    fail "the program changed what Qt programs keep in HKEY_CURRENT_USER\\Software\\QtProject"
for folder in "$pictures" "$elsewhere"; do
    traces=$(grep -F "$(basename "$folder")" "$SCOPELUNE_WINEPREFIX"/*.reg || true)
    [ -z "$traces" ] || fail "the registry keeps the folder $folder: $traces"
done
echo "PASS"
