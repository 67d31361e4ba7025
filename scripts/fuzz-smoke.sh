#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) and runs each on its seeds for a while:
# SECONDS per target (default 15). Each target runs under bounds of time per input and of memory,
# so that an input that makes the program slow or large fails the run like a crash does. A
# finding leaves the input in build/fuzz/findings/ and fails the run.
#
# usage: scripts/fuzz-smoke.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD  # the targets work in a folder of their own: every path they get is absolute
seconds=${1:-15}
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
findings=$root/build/fuzz/findings
seeds=$root/build/fuzz/seeds
mkdir -p "$findings" "$seeds"
"$root"/build/fuzz/fuzz/make-fuzz-corpus "$seeds"

# target:corpus:seconds per input:MB of memory:bytes per input at most. An input takes at most a
# second here, a few on a busy machine; an input that made the work quadratic would take minutes.
bounds=(
  kiss_reader:kiss:20:1024:65536
  satnogs_reader:satnogs:20:1024:65536
  continuum_reader:continuum:20:1024:1200000
  settings:settings:20:512:4096
  fragments:fragments:20:1024:65536
  batch_actions:batch:20:2048:65536
  link_stream:link:20:1024:65536
  preview:preview:20:1024:200000
  limits:limits:20:512:65536
  capture_open:capture:20:512:16384
  tle:tle:20:512:65536
  satnogs_json:satnogs_json:20:1024:65536
  point_journal:journal:20:1024:262144
)
for entry in "${bounds[@]}"; do
  IFS=: read -r target kind timeout memory maxlen <<<"$entry"
  if [ $# -gt 0 ] && [[ " $* " != *" $target "* ]]; then continue; fi
  corpus=$root/build/fuzz/corpus/$kind
  mkdir -p "$corpus" "$seeds/$kind"
  echo "== fuzz_$target for $seconds s (at most $timeout s and $memory MB per input)"
  "$root"/build/fuzz/fuzz/fuzz_"$target" "$corpus" "$root/fuzz/corpus/$kind" "$seeds/$kind" \
    -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$memory" \
    -malloc_limit_mb="$memory" -max_len="$maxlen" -artifact_prefix="$findings/$target-" \
    -print_final_stats=1 2>&1 | grep -E 'stat::number_of_executed_units|ERROR|SUMMARY|cov:.*DONE' || true
  if compgen -G "$findings/$target-*" >/dev/null; then
    echo "fuzz_$target found an input that fails it: $(ls "$findings"/"$target"-*)" >&2
    exit 1
  fi
done
