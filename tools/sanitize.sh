#!/bin/sh
# Builds the programs and the tests with the address and undefined-behaviour sanitizers into
# build-asan/ and runs the whole test suite there; a report ends the test that made it.
# Usage: tools/sanitize.sh [ctest arguments...]   KVR_JOBS sets the parallel jobs (default: every core).
# It first installs the Debian packages that are missing, as ./test.sh does.
# Leak reports that come from system libraries only are suppressed in tools/sanitize.supp. The web
# engine deletes one of its own objects with a mismatched size (in ~WebContentsAdapter, inside
# libQt6WebEngineCore); that check cannot be suppressed by library, so the tests that load the web
# engine (the browser's, and the keyboard walk, which walks the browser) run apart without it and every
# other test with it. The web engine's own objects carry no type information (it is built without it), so
# there the vptr check of a call made through Qt's headers on them is passed over (tools/sanitize-web.supp).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KVR_ASAN_BUILD:-$root/build-asan}
jobs=${KVR_JOBS:-${JOBS:-$(nproc)}}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

# The packages the build needs, as ./run.sh and ./test.sh install them on a fresh machine.
"$root/tools/setup.sh" --packages

export CCACHE_BASEDIR="$root"
if [ ! -f "$build/build.ninja" ]; then
    # Warnings fail the normal build; the sanitizers' instrumentation is left to report, not to fail.
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVR_BUILD_BENCH=OFF -DKVR_WERROR=OFF \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
else
    cmake "$build" -DKVR_WERROR=OFF >/dev/null # a tree configured before the option existed
fi
cmake --build "$build" --parallel "$jobs"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tools/sanitize.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
cd "$build"
if [ $# -gt 0 ]; then
    exec ctest --output-on-failure --no-tests=error -j"$jobs" "$@"
fi
web='^(Browser(Module|FromMenu)?Test|KeyboardWalkTest)\.'
status=0
ctest --output-on-failure --no-tests=error -j"$jobs" -E "$web" || status=1
ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0" \
    UBSAN_OPTIONS="$UBSAN_OPTIONS:suppressions=$root/tools/sanitize-web.supp" \
    ctest --output-on-failure --no-tests=error -j"$jobs" -R "$web" || status=1
exit $status
