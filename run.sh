#!/usr/bin/env bash
# Installs what is missing, builds, and starts KVR-E.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
exec build/bin/KVR-E "$@"
