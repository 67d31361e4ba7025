#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the layers of the core, builds and runs
# every test: in the CI build (warnings are errors, window included; the test with Dire Wolf too)
# and under AddressSanitizer and UndefinedBehaviorSanitizer; then builds the core and
# morvik-batch without Qt with clang (warnings are errors) for a short run of every fuzz target.
# Every build compiles through the machine's compiler cache (scripts/compiler-cache.sh).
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

echo "== fuzz targets (the core and morvik-batch without Qt, clang), a short run each"
scripts/fuzz-smoke.sh 15
