#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the layers of the core, builds and runs
# every test: in the CI build (warnings are errors, window included), under AddressSanitizer and
# UndefinedBehaviorSanitizer, the core alone without Qt, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
echo "== formatting"
scripts/check-format.sh
echo "== layers of the core"
scripts/check-layers.sh

for preset in ci asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset tests"
  ctest --preset "$preset"
done

echo "== the core and morvik-batch without Qt"
cmake --preset core >/dev/null
cmake --build --preset core

echo "== fuzz targets, a short run each"
scripts/fuzz-smoke.sh 15
