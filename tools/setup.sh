#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds into build/.
# With --packages it only installs the packages (tools/sanitize.sh builds a tree of its own).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  # python3: tools/unity_groups.py makes the unity batches at configure time
  python3
  qt6-base-dev qt6-charts-dev qt6-webengine-dev libgl-dev
  mdbtools-dev mdbtools lld
  # libzip4: the programs open it when an archive is first written or read (not linked)
  libsqlite3-dev libzip-dev libzip4 libsodium-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = "--packages" ] && exit 0

# Object files are shared between clones of the tree through ccache when paths are relative to it.
export CCACHE_BASEDIR="$PWD"

BUILD_TYPE="${BUILD_TYPE:-Release}"
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE"
fi
# KVR_JOBS sets the parallel build jobs (default: every core).
cmake --build build --parallel "${KVR_JOBS:-$(nproc)}"
