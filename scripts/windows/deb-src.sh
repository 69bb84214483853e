#!/usr/bin/env bash
# Makes Debian's source packages reachable by apt-get source: adds a deb-src
# entry beside every Debian deb entry of the machine, for the same suites, in
# files of their own. Does nothing when source packages are already reachable.
set -euo pipefail

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

[ -n "$(apt-cache showsrc qt6-base 2>/dev/null)" ] && exit 0

name=/etc/apt/sources.list.d/scopelune-deb-src
# deb822 stanzas of type deb that point at Debian, as deb-src.
for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] && [ "$file" != "$name.sources" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:([^\n]* )?deb( |\n|$)/ && /(^|\n)URIs:[^\n]*debian/ {
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$file"
done | as_root tee "$name.sources" >/dev/null
# One-line entries of the classic sources.list.
{ cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
    sed -n -E 's/^deb ((\[[^]]*\] )?[a-z]+:[^ ]*debian.*)$/deb-src \1/p' |
    as_root tee "$name.list" >/dev/null

for file in "$name.sources" "$name.list"; do
    [ -s "$file" ] || as_root rm -f "$file"
done
if [ ! -e "$name.sources" ] && [ ! -e "$name.list" ]; then
    echo "No Debian archive found among the apt sources; cannot add a deb-src entry." >&2
    exit 1
fi
echo "Added deb-src entries for the Debian archives ($name.*)"
as_root apt-get update -q
