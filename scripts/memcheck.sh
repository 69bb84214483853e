#!/usr/bin/env bash
# Runs the picture readers under valgrind's memcheck: every file of the test
# data and of the picture corpora (where present), loaded and previewed, then
# the reader tests, which write their own small pictures. Fails on any error:
# a read of memory not allocated or never written, or a block definitely lost.
# Blocks still reachable at exit (the caches of Qt and fontconfig) are not
# leaks and are not reported.
# Usage: scripts/memcheck.sh [build-dir]   (a RelWithDebInfo build, as scripts/test.sh makes)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
"$root/scripts/deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target readpictures metafile_test pictures_readers_test

# Headless, and without the regular-expression compiler's generated code,
# whose reads valgrind cannot follow; libjpeg-turbo without its SIMD code, whose
# vector loads of whole registers past a row's last sample valgrind reports as
# reads of memory never written.
export QT_QPA_PLATFORM=offscreen QT_ENABLE_REGEXP_JIT=0 JSIMD_FORCENONE=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_RUNTIME_DIR=$scratch

memcheck() {
    valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=definite \
        --errors-for-leak-kinds=definite --suppressions="$root/scripts/memcheck.supp" "$@"
}

pictures=("$root/tests/data/pictures")
corpora=$root/../shared/corpora
if [ -d "$corpora" ]; then
    pictures+=("$corpora")
else
    echo "memcheck: no picture corpora at $corpora, only the test data is read"
fi
echo "== memcheck: every picture file, loaded and previewed"
memcheck "$build/tests/memcheck/readpictures" "${pictures[@]}" >"$scratch/pictures.log"
echo "   $(wc -l <"$scratch/pictures.log") files read"
echo "== memcheck: the metafile tests"
memcheck "$build/tests/pictures/metafile/metafile_test" --gtest_brief=1
echo "== memcheck: the bitmap, icon and JPEG reader tests"
# The machine-memory test checks the limits of the process, which valgrind sets its own way.
memcheck "$build/tests/pictures/pictures_readers_test" --gtest_brief=1 \
    --gtest_filter=-MachineMemory.*
echo "memcheck: no errors"
