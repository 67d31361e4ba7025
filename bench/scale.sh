#!/usr/bin/env bash
# A year of data: FRAMES frames (default 1,000,000) as one KISS file and as a SatNOGS export,
# loaded, browsed, charted, exported and reassembled with morvik-batch. Prints the time and peak
# memory (GNU time) of every step next to the size of the input.
#
# usage: bench/scale.sh [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-1000000}

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target morvik-batch make-recording window-scale >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
batch=build/release/src/batch/morvik-batch
build/release/tools/make-recording "$frames" "$work/year.kss" "$work/year_satnogs.csv"
echo "frames: $frames"
echo "year.kss: $(stat -c %s "$work/year.kss") bytes, year_satnogs.csv: $(stat -c %s "$work/year_satnogs.csv") bytes"

measure() {
  local name=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$batch" --home "$work/home" "$@" >"$work/out" 2>"$work/err" || true
  read -r seconds kilobytes <"$work/time"
  awk -v name="$name" -v s="$seconds" -v kb="$kilobytes" 'BEGIN { printf "%-40s %8.2f s %10.1f MB peak\n", name, s, kb / 1024 }'
  if [ -s "$work/err" ]; then sed 's/^/    /' "$work/err" | head -n 3; fi
}

measure "load KISS" open-kiss "$work/year.kss"
measure "load KISS, browse, chart" open-kiss "$work/year.kss" \; slider 500000 \; channel 9 \
  \; click ChannelBarBox \; channel 40 \; slider 999999
measure "load KISS, CSV + Mag + TLM export" open-kiss "$work/year.kss" \; write-csv \; write-mag \; write-tlm
measure "load KISS, reassemble all files" open-kiss "$work/year.kss" \; assemble-all \; open-entry 0001 \
  \; write-filled
measure "load KISS, window state as JSON" open-kiss "$work/year.kss" \; state "$work/state.json"
measure "load SatNOGS export" open-satnogs "$work/year_satnogs.csv"
for output in year.csv year_mag.csv year.tlm state.json; do
  if [ -f "$work/$output" ]; then echo "$output: $(stat -c %s "$work/$output") bytes"; fi
done

echo "== the same year in the window (offscreen)"
QT_QPA_PLATFORM=offscreen /usr/bin/time -f "window: %e s, %M KB peak" \
  build/release/bench/window-scale "$work/year.kss" 2>&1 | grep -v XDG_RUNTIME_DIR
