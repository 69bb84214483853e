#!/usr/bin/env bash
# The fuzz targets' seeds: files of the same name from two corpora are both
# kept, the same contents found twice are kept once, and odd names are copied
# as they are.
# Usage: collectseeds_test.sh path/to/fuzz/collectseeds.sh
set -euo pipefail
collect=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/one" "$work/two" "$work/kept"
printf 'first picture' >"$work/one/pal8rletrns.png"
printf 'second picture' >"$work/two/pal8rletrns.png"
printf 'first picture' >"$work/kept/copy-of-the-first.png"
printf 'odd name' >"$work/kept/$(printf 'a -n\nb\\c.png')"
find "$work/one" "$work/two" "$work/kept" -type f -print0 | "$collect" "$work/seeds" ||
    fail "the seeds were not collected"

kept=$(for seed in "$work/seeds"/*; do cat "$seed" && echo; done | sort | tr '\n' '|')
[ "$kept" = "first picture|odd name|second picture|" ] ||
    fail "the seeds hold '$kept', not each contents once: $(ls "$work/seeds" | tr '\n' ' ')"
for seed in "$work/seeds"/*; do
    [ "$(basename "$seed")" = "$(sha1sum <"$seed" | cut -d' ' -f1)" ] ||
        fail "the seed $(basename "$seed") is not named after its contents"
done

# Nothing to collect is no failure.
"$collect" "$work/empty" </dev/null || fail "an empty list failed"
[ -d "$work/empty" ] && [ -z "$(ls -A "$work/empty")" ] || fail "an empty list left seeds or no folder"
echo "PASS"
