#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while, seeded from the
# picture corpora. Fails when an input crashes a reader or takes more than a second.
# Usage: fuzz/run.sh [seconds per target, 30 by default]
# FUZZ_BUILD: the build folder; SCOPELUNE_CORPORA: the corpora folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-${FUZZ_SECONDS:-30}}
build=${FUZZ_BUILD:-$root/build-fuzz}
corpora=${SCOPELUNE_CORPORA:-$root/../shared/corpora}

CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

failed=()
while read -r target extensions; do
    [ -n "$target" ] || continue
    seeds="$build/seeds/$target"
    work="$build/corpus/$target"
    rm -rf "$seeds"
    mkdir -p "$work" "$build/artifacts"
    # The corpora's files of the target's formats, the inputs that once failed
    # and the tests' own small pictures of each reader; corpora hold files of
    # the same name, so each is kept under the hash of its contents.
    {
        if [ -d "$corpora" ]; then
            for extension in $extensions; do
                find "$corpora" -type f -iname "*.$extension" -print0
            done
        fi
        for kept in "$root/tests/data/pictures/fuzz/$target" "$root/tests/data/pictures/seeds/$target"; do
            if [ -d "$kept" ]; then find "$kept" -type f -print0; fi
        done
    } | "$root/fuzz/collectseeds.sh" "$seeds"
    echo "== $target: $(ls "$seeds" | wc -l) seeds, $seconds s"
    if ! "$build/$target" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
        -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 "$work" "$seeds" \
        >"$build/$target.log" 2>&1; then
        tail -n 40 "$build/$target.log"
        failed+=("$target")
    else
        grep -E '^(stat::number_of_executed_units|Done)' "$build/$target.log" || true
    fi
done <"$build/fuzz-targets.txt"

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing failed: ${failed[*]}; the inputs are in $build/artifacts/" >&2
    exit 1
fi
echo "Fuzzing passed"
