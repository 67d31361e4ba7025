#!/usr/bin/env bash
# Installs what is missing, builds the program and opens the window with the sample pass of
# examples/ loaded. Without a display it decodes the sample pass with morvik-batch instead,
# printing a short summary of what it found.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target morvik-batch state-summary morvik-decoder

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "== opening the window with examples/pass.kss"
  exec build/release/src/gui/morvik-decoder examples/pass.kss
fi

echo "no display: decoding the sample pass without a window"
batch=build/release/src/batch/morvik-batch
state=build/release/sample-pass-state.json
echo "== decoding examples/pass.kss with morvik-batch"
"$batch" open-kiss examples/pass.kss \; state "$state"
build/release/tools/state-summary "$state"
echo "(the whole window state is in $state)"
