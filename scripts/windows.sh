#!/usr/bin/env bash
# Builds the Windows program from nothing on Debian 12: installs what it needs,
# builds Qt, libjpeg-turbo, zlib, libpng and GoogleTest for Windows into a cache that later runs
# reuse (SCOPELUNE_WINDOWS_CACHE, else scopelune-windows in the user's cache
# folder), cross-builds the program, its tools and its tests, deploys the program
# into a folder that runs as it is and builds its setup program.
# The tests then run under wine: ctest --test-dir BUILD-DIR
# Usage: scripts/windows.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build-windows}")
shift || true
cache=${SCOPELUNE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/scopelune-windows}
toolchain=$root/cmake/mingw-w64.cmake

"$root/scripts/deps.sh" "$root/scripts/packages.txt" "$root/scripts/windows-packages.txt"
"$root/scripts/windows/deb-src.sh"

mkdir -p "$cache"
# shellcheck source=windows/thirdparty.sh
source "$root/scripts/windows/thirdparty.sh"
# One build of the cache at a time, however many clones share it.
exec 9>"$cache/.lock"
flock 9
build_windows_libraries
exec 9>&-
prefixes="$qtbase_prefix;$libjpeg_prefix;$zlib_prefix;$libpng_prefix;$googletest_prefix"

echo "== Scopelune for Windows in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DSCOPELUNE_WINDOWS_PREFIXES="$prefixes" "$@" >/dev/null
cmake --build "$build"
cmake --build "$build" --target setup
echo "== The program, ready to run: $build/deploy/scopelune.exe"
echo "== The setup program: $(ls "$build"/Scopelune-*-setup.exe)"
