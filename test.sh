#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless through ctest.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
# The published standards table the shipped standards file is made from, where a copy lies beside the tree.
table="$PWD/../shared/data/standards/usa-swimming-motivational-2025-2028.csv"
[ -f "$table" ] && export KVR_STANDARDS_TABLE="$table"
cd build
# KVR_JOBS sets the parallel jobs of the build and the tests (default: every core). A pattern that
# selects no test is an error, not a pass.
ctest --output-on-failure --no-tests=error --parallel "${KVR_JOBS:-$(nproc)}" "$@"
