#!/bin/sh
# Builds the fuzz targets with clang and runs each for the given number of seconds (default 60)
# on its committed seed corpus (tests/fuzz/corpus/<name>); new inputs go to the build folder.
# Not part of the test suite: run it by hand, like the benchmarks.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
if ! command -v clang++ >/dev/null 2>&1; then
    echo "clang++ is not installed: the fuzz targets are not built."
    exit 0
fi
build=${KVR_FUZZ_BUILD:-$here/../../build-fuzz}
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
status=0
for target in "$build"/*_fuzz; do
    name=$(basename "$target" _fuzz)
    work="$build/corpus-$name"
    mkdir -p "$work"
    echo "== $name: $seconds s"
    "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/$name-" \
        "$work" "$here/corpus/$name" || status=1
done
exit $status
