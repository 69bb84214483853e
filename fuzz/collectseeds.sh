#!/usr/bin/env bash
# Copies the files named on standard input (NUL-separated, as find -print0
# gives them) into a fuzz target's seed folder, each under the SHA-1 of its
# contents, as libFuzzer names the inputs it keeps: files of the same name in
# different corpora are all kept, and the same file found twice is kept once.
# Usage: ... | fuzz/collectseeds.sh SEED_FOLDER
set -euo pipefail
seeds=${1:?seed folder}
mkdir -p "$seeds"
# sha1sum -z writes "HASH  NAME" NUL-terminated, the name as it is.
xargs -0 -r sha1sum -z -- | while IFS= read -r -d '' line; do
    cp -- "${line#*  }" "$seeds/${line%%  *}"
done
