#!/usr/bin/env bash
# Pictures of the program's windows under a real window manager: runs the window-size tests on a
# virtual screen with openbox, each window photographed as it first shows (the demo database).
#   tools/window-shots.sh [folder]        (default: shots/ in the checkout; DISPLAY_NUMBER, default :77)
# Needs the Debian packages xvfb, openbox and imagemagick, and a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
folder="$(realpath -m "${1:-shots}")"
mkdir -p "$folder"
export DISPLAY="${DISPLAY_NUMBER:-:77}"
Xvfb "$DISPLAY" -screen 0 "${SCREEN:-1280x800x24}" >/dev/null 2>&1 &
xvfb=$!
sleep 3
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
sleep 3
KVR_SHOTS="$folder" QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1 \
    build/tests/ui/test_ui_window_sizes || true
ls "$folder"
