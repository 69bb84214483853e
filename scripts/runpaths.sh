#!/usr/bin/env bash
# Checks the run paths of every program and library below a folder (a build tree,
# an unpacked package): each entry must be an absolute folder or one relative to
# the file itself ($ORIGIN). An empty entry, or one relative to nothing, makes the
# loader search the current folder, so that a library planted where the program
# is started from would be loaded into it. Lists the faulty files and fails.
# Usage: scripts/runpaths.sh FOLDER
set -euo pipefail
folder=${1:?folder}

checked=0
faulty=0
while IFS= read -r -d '' file; do
    # ELF programs and shared objects (type 2 or 3), not object files.
    [ "$(od -An -N4 -tx1 "$file" 2>/dev/null | tr -d ' \n')" = 7f454c46 ] || continue
    case "$(od -An -j16 -N2 -tu2 "$file" 2>/dev/null | tr -d ' \n')" in 2 | 3) ;; *) continue ;; esac
    checked=$((checked + 1))
    while IFS= read -r path; do
        entries=()
        rest=$path
        while :; do
            entries+=("${rest%%:*}")
            [ "$rest" = "${rest#*:}" ] && break
            rest=${rest#*:}
        done
        for entry in "${entries[@]}"; do
            case "$entry" in
            /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
            *)
                echo "$file: run path [$path] has an empty or relative entry" >&2
                faulty=$((faulty + 1))
                break
                ;;
            esac
        done
    done < <(readelf -d "$file" 2>/dev/null | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
done < <(find "$folder" -type f -print0)

[ "$checked" -gt 0 ] || { echo "no program or library below $folder" >&2; exit 1; }
[ "$faulty" -eq 0 ] || exit 1
echo "run paths of $checked files checked"
