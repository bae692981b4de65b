#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer and runs each for the given number of seconds
# (default 600) on a working copy of its committed seed corpus (tests/fuzz/corpus/<name>).
# Not part of the test suite (which replays each target's seeds once): run it by hand, like the
# benchmarks. Usage: run.sh [seconds] [names...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-600}
[ $# -gt 0 ] && shift
if ! command -v clang++ >/dev/null 2>&1; then
    echo "clang++ is not installed: the fuzz targets are not built."
    exit 0
fi
root=$(cd "$here/../.." && pwd)
build=${KVR_FUZZ_BUILD:-$root/build-fuzz}
names=${*:-"sdif ov3 rvo standards update wk3 pdb mdb zip pages"}
# The whole tree configured for libFuzzer; only the fuzz targets and their seed writers are built.
# (clang's warnings differ from the normal compiler's: they are not errors here.)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVR_LIBFUZZER=ON \
    -DKVR_WERROR=OFF >/dev/null
targets="make_mdb_seeds make_zip_seeds"
for name in $names; do targets="$targets ${name}_fuzz"; done
# shellcheck disable=SC2086
cmake --build "$build" -j"${FUZZ_JOBS:-4}" --target $targets
status=0
for name in $names; do
    work="$build/corpus-$name"
    mkdir -p "$work"
    cp -n "$here/corpus/$name"/* "$work"/ 2>/dev/null || true
    maxlen=8192
    if [ "$name" = mdb ]; then
        # Jet files are whole pages: the seeds come from the fixture writer, not from the repository.
        [ -n "$(ls -A "$work")" ] || "$build/tests/fuzz/make_mdb_seeds" "$work"
        maxlen=65536
    fi
    # Database files are whole pages of 512 bytes and more.
    [ "$name" = pages ] && maxlen=65536
    if [ "$name" = zip ]; then
        # The archives of 65,535 members (an end record of 0xffff) are a few MB: written here, not kept.
        [ -e "$work/shared-65535.zip" ] || "$build/tests/fuzz/make_zip_seeds" --large "$work"
        maxlen=8388608
    fi
    echo "== $name: $seconds s"
    ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=4:quarantine_size_mb=32} \
        "$build/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len="$maxlen" -print_final_stats=1 \
        -artifact_prefix="$build/$name-" "$work" || status=1
done
exit $status
