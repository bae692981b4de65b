#!/usr/bin/env bash
# Starts a virtual screen with a window manager and KVR-E in a fresh home, for trying the program by
# hand and taking screenshots:  tools/xvfb-session.sh [shots-folder]
# Then drive it with xdotool (DISPLAY=:77) and take pictures with `import -window root file.png`.
# Needs the Debian packages xvfb, openbox, xdotool and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
export DISPLAY="${DISPLAY_NUMBER:-:77}"
home="$(mktemp -d)"
Xvfb "$DISPLAY" -screen 0 "${SCREEN:-1280x800x24}" >/dev/null 2>&1 &
echo "Xvfb $!"
sleep 1
openbox >/dev/null 2>&1 &
echo "openbox $!"
sleep 1
HOME="$home" XDG_DATA_HOME="$home/.local/share" QTWEBENGINE_DISABLE_SANDBOX=1 \
    build/bin/KVR-E >"$home/kvre.log" 2>&1 &
echo "KVR-E $! home $home"
