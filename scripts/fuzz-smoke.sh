#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) and runs each on its seed corpus for a
# short while: SECONDS per target (default 15). A finding fails the run and leaves the crashing
# input in build/fuzz/findings/.
#
# usage: scripts/fuzz-smoke.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD  # the targets work in a folder of their own: every path they get is absolute
seconds=${1:-15}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
findings=$root/build/fuzz/findings
mkdir -p "$findings"
for pair in kiss_reader:kiss satnogs_reader:satnogs continuum_reader:continuum settings:settings \
  fragments:fragments batch_actions:batch; do
  target=${pair%%:*}
  seeds=$root/fuzz/corpus/${pair##*:}
  corpus=$root/build/fuzz/corpus/${pair##*:}
  mkdir -p "$corpus"
  echo "== fuzz_$target for $seconds s"
  "$root"/build/fuzz/fuzz/fuzz_"$target" "$corpus" "$seeds" -max_total_time="$seconds" -rss_limit_mb=4096 \
    -artifact_prefix="$findings/$target-" -print_final_stats=1 2>&1 | grep -E 'stat::number_of_executed_units|ERROR|SUMMARY' || true
  if compgen -G "$findings/$target-*" >/dev/null; then
    echo "fuzz_$target found a crashing input: $(ls "$findings"/"$target"-*)" >&2
    exit 1
  fi
done
