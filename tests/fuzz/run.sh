#!/bin/sh
# Builds the fuzz targets of the results-file line readers with clang (libFuzzer + AddressSanitizer)
# and runs each for a while. Usage: tests/fuzz/run.sh [seconds per target, default 600]
set -e
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-600}
build=${FUZZ_BUILD:-$here/../../build-fuzz}
CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-4}"
for target in sdif ov3 rvo; do
    # The committed seeds stay as they are; new inputs go to a working copy.
    work="$build/corpus-$target"
    mkdir -p "$work"
    cp -n "$here/corpus/$target"/* "$work"/ 2>/dev/null || true
    echo "== fuzz_${target}_lines for $seconds s"
    ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=4:quarantine_size_mb=32} \
        "$build/fuzz_${target}_lines" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 "$work"
done
