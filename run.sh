#!/usr/bin/env bash
# Installs what is missing, builds the program and decodes the sample pass of examples/ with
# morvik-batch, printing a short summary of what it found.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target morvik-batch state-summary

batch=build/release/src/batch/morvik-batch
state=build/release/sample-pass-state.json
echo "== decoding examples/pass.kss with morvik-batch"
"$batch" open-kiss examples/pass.kss \; state "$state"
build/release/tools/state-summary "$state"
echo "(the whole window state is in $state)"
