#!/usr/bin/env bash
# Checks what the program installs on a Linux desktop: the installed files pass
# the desktop's validators, the Debian package passes lintian and holds every
# file, no run path in it searches the current folder, and the installed program
# starts from its desktop entry.
# Usage: packaging/check.sh BUILD-DIR (a configured and built tree)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
desktop=$stage/usr/share/applications/scopelune.desktop
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$stage"/usr/share/metainfo/*.metainfo.xml

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/scopelune_*.deb)
lintian --fail-on error --tag-display-limit 0 "$deb"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in ./usr/bin/scopelune \
    "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/scopelune/calcserver.so" \
    "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/scopelune/officewatch" \
    ./usr/share/applications/scopelune.desktop \
    ./usr/share/metainfo/org.example.Scopelune.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/scopelune.png \
    ./usr/share/icons/hicolor/32x32/apps/scopelune.png \
    ./usr/share/icons/hicolor/256x256/apps/scopelune.png \
    ./usr/share/man/man1/scopelune.1.gz \
    ./usr/share/doc/scopelune/copyright \
    ./usr/share/doc/scopelune/changelog.gz; do
    grep -qxF "$file" <<<"$contents" || { echo "missing from the package: $file" >&2; exit 1; }
done
for recommended in libreoffice-calc libreoffice-l10n-fr; do
    dpkg-deb --field "$deb" Recommends | grep -qw "$recommended" || { echo "Recommends lacks $recommended" >&2; exit 1; }
done
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || { echo "Depends lacks the Qt libraries" >&2; exit 1; }
dpkg-deb --field "$deb" Depends | grep -q 'libasound2' || { echo "Depends lacks ALSA, which the beep opens" >&2; exit 1; }

# Start the unpacked program the way the desktop does, from its entry's Exec line.
root=$work/root
dpkg-deb --extract "$deb" "$root"
"$here/../scripts/runpaths.sh" "$root"
# The program finds the spreadsheet server along its run path, and the server its libraries.
runpath=$(readelf -d "$root/usr/bin/scopelune" | sed -n 's/.*runpath: \[\(.*\)\]/\1/p')
server=${runpath//\$ORIGIN/$root/usr/bin}/calcserver.so
[ -f "$server" ] || { echo "the program does not find its spreadsheet server (run path $runpath)" >&2; exit 1; }
for part in "$server" "$(dirname "$server")/officewatch"; do
    if ldd "$part" | grep -q 'not found'; then echo "$part lacks libraries" >&2; ldd "$part" >&2; exit 1; fi
done
command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/scopelune.desktop")
desktop_shot=${SCOPELUNE_DESKTOP_SHOT:-$work/desktop-start.png}
# On an X server and a session bus of its own, which end with the subshell.
(
    . "$here/../tests/e2e/x11session.sh"
    PATH=$root/usr/bin:$PATH start_program bash -c "$command"
    class=$(xprop -id "$window" WM_CLASS)
    shot "$desktop_shot"
    grep -q '"Scopelune"' <<<"$class" || fail "the window class is not Scopelune: $class"
)
echo "Packaging checks passed"
