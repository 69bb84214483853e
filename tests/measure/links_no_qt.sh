#!/bin/sh
# Fails when the test program loads a Qt library or the measure archive refers to
# a Qt symbol: the measuring rules must build and run without Qt.
# Usage: links_no_qt.sh TEST_PROGRAM MEASURE_ARCHIVE
set -eu
program=$1
archive=$2

libraries=$(ldd "$program")
case $libraries in
*libc.so*) ;;
*) echo "ldd listed no libraries for $program" >&2; exit 1 ;;
esac
if printf '%s\n' "$libraries" | grep -i 'libQt'; then
    echo "$program loads Qt" >&2
    exit 1
fi

undefined=$(nm -C --undefined-only "$archive")
[ -n "$undefined" ] || { echo "nm found no symbols in $archive" >&2; exit 1; }
if printf '%s\n' "$undefined" | grep -E '(^|[^A-Za-z0-9_])(Q[A-Z][A-Za-z0-9]*::|q[A-Z][A-Za-z0-9]*\(|qt_)'; then
    echo "$archive refers to Qt" >&2
    exit 1
fi
echo "no Qt in $program or $archive"
