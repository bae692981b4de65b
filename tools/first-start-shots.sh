#!/usr/bin/env bash
# Pictures of a family's first start under Xvfb with openbox: the family-name question, the greeting,
# What to Do First, a dialog answered by Enter and the first swimmer. Build first (./run.sh or
# tools/setup.sh). Usage: tools/first-start-shots.sh [folder]. Coordinates are those of a 1280x800
# screen; the waits are generous for a slow machine.
set -u
cd "$(dirname "$0")/.."
export DISPLAY_NUMBER="${DISPLAY_NUMBER:-:78}"
export DISPLAY="$DISPLAY_NUMBER"
out="$(realpath -m "${1:-shots}")"
mkdir -p "$out"
tools/xvfb-session.sh | tee "$out/session.txt"      # Xvfb, openbox, KVR-E in a fresh home
shot() { import -window root "$out/$1.png"; echo "shot $1"; }
sleep 25; shot 01-family-name-question            # first start: the family-name question
xdotool key ctrl+a; xdotool type --delay 60 Rivera; xdotool key Return
sleep 10; shot 02-first-start                     # the greeting
xdotool mousemove 554 523 click 1                 # the "What to Do First" link of the greeting
sleep 8; shot 05-what-to-do-first
xdotool key Escape; sleep 3
xdotool mousemove 640 617 click 1                 # Done
sleep 3; xdotool key alt+f; sleep 2; xdotool key o  # File > Open/New
sleep 8; xdotool type --delay 60 Rivera; xdotool key Return   # no extension typed
sleep 12; shot 03-dialog-answered-by-enter        # System Preferences, OK is the default button
xdotool key Return                                 # Enter presses OK
sleep 10; xdotool key Return                       # the "Add Athlete Form" message
sleep 10; xdotool type --delay 60 Ana              # the athlete record of the first swimmer
xdotool mousemove 418 133 click 1; sleep 1         # Female
xdotool mousemove 550 189 click 1; xdotool type --delay 60 05/04/2011; xdotool key Tab; sleep 1
xdotool mousemove 915 743 click 1                  # OK
sleep 10; shot 04-first-swimmer                    # caption names Ana, menus enabled, Active ticked
grep -E '^(Xvfb|openbox|KVR-E) ' "$out/session.txt" | awk '{print $2}' | tac | xargs kill
