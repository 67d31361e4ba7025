#!/usr/bin/env bash
# Pictures of the window for the README: the empty window with its hint, each of the five tabs,
# the channel chart as bars, as a line, zoomed and spaced by time, the images/files tab's preview
# of the sample pass's picture (files-preview-image.png) and of its boot log
# (files-preview-text.png), the About box, the entry of an ID that a later pass announces again
# for another file (files-announced-twice.png) and the "Station..." dialog (station-dialog.png),
# after loading the sample pass; the window with the sample limits (examples/limits.ini) watching
# the pass (limits.png); the satellite at the example station by the sample elements
# (examples/morvik1.tle) over six hours about the pass, its eclipses shaded behind the battery
# (orbit.png); the window during a live pass (the sample pass played by tools/kiss-replay
# as a TNC on TCP), its frames forwarded to a SiDS server of window-pictures' own on the loopback
# (live-pass.png), and once that TNC is gone (link-down.png). They are taken by
# tools/window-pictures on a virtual X display (Xvfb :99, 1366x1000: the whole window and the room
# it leaves for a title bar) into docs/screenshots/.
# usage: scripts/screenshots.sh [BUILD_DIR]     (default build/release, with window-pictures and
#                                                kiss-replay built)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
pictures=$build/tools/window-pictures
replay=$build/tools/kiss-replay
for program in "$pictures" "$replay"; do
  if [ ! -x "$program" ]; then
    echo "no $program: build it first (cmake --build --preset release --target window-pictures kiss-replay)" >&2
    exit 1
  fi
done
if [ -e /tmp/.X99-lock ]; then
  echo "display :99 is in use (/tmp/.X99-lock); stop what runs there first" >&2
  exit 1
fi

# A program folder of a fixed, neutral name: the About box and the status line show where it is,
# and the pictures should show the same path wherever they are taken.
home=${TMPDIR:-/tmp}/morvik-decoder
if [ -e "$home" ]; then
  echo "$home exists; remove it first (the pictures are taken in a fresh program folder)" >&2
  exit 1
fi
mkdir -p "$home"
Xvfb :99 -screen 0 1366x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
tnc=
cleanup() {
  [ -n "$tnc" ] && kill "$tnc" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
for _ in $(seq 50); do
  [ -e /tmp/.X11-unix/X99 ] && break
  sleep 0.1
done

# The sample recordings are loaded from a copy in the program folder, so that the paths the window
# shows are the same wherever the pictures are taken.
samples=$home/examples
mkdir -p "$samples"
cp examples/pass.kss examples/pass_continuum.csv examples/morvik1.tle "$samples/"

# The program folder is a fresh one, so the pictures do not depend on earlier runs.
DISPLAY=:99 "$pictures" --home "$home" docs/screenshots "$samples/pass.kss" "$samples/pass_continuum.csv"

# The limits in a program folder of their own, so that the other pictures show none: of its
# pictures only limits.png is kept.
mkdir -p "$home/limits"
cp examples/limits.ini "$home/limits/limits.ini"
DISPLAY=:99 "$pictures" --home "$home/limits" "$home/limits/pictures" \
  "$samples/pass.kss" "$samples/pass_continuum.csv"
cp "$home/limits/pictures/limits.png" docs/screenshots/limits.png

# The satellite at the example station by the sample elements, over six hours of telemetry about
# the sample pass that the tool writes, in a program folder of its own (orbit.png).
cp examples/morvik1.tle "$samples/"
DISPLAY=:99 "$pictures" --home "$home/orbit" --orbit "$samples/morvik1.tle" docs/screenshots

# The live pass: 50 frames a second, so that the picture is taken after a few seconds.
port=$((20000 + RANDOM % 20000))
"$replay" examples/pass.kss "$port" 50 &
tnc=$!
sleep 0.5
# The forwarded frames go to the loopback only, whatever proxy the environment names.
no_proxy='*' NO_PROXY='*' DISPLAY=:99 "$pictures" --home "$home/live" \
  --connect "kiss-tcp://127.0.0.1:$port" --forward docs/screenshots

# The TNC gone: connecting again shows the day's capture and the link down.
kill "$tnc"
wait "$tnc" 2>/dev/null || true
tnc=
DISPLAY=:99 "$pictures" --home "$home/live" --connect "kiss-tcp://127.0.0.1:$port" docs/screenshots
echo "docs/screenshots/: $(cd docs/screenshots && ls *.png | tr '\n' ' ')"
