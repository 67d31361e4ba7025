#!/usr/bin/env bash
# The decoder side by side with the Python peer (a decoder written with the construct library, in
# ../shared/peer or MORVIK_PEER): recordings of 100,000 and 1,000,000 frames from the peer's own
# generator, then
#   - `morvik-batch open-kiss R ; write-csv` against `construct_decoder.py R /dev/null`, taking
#     turns, the median of RUNS runs each (default 5), and their ratio;
#   - bench/load_export_bench on the same recordings: the load and the CSV export in one process
#     against reading the input and writing the output with no work at all.
#
# usage: bench/peer-compare.sh
set -euo pipefail
cd "$(dirname "$0")/.."
peer=$(realpath "${MORVIK_PEER:-../shared/peer}")
runs=${RUNS:-5}

scripts/install-deps.sh --bench
cmake --preset release >/dev/null
cmake --build --preset release --target morvik-batch load_export_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for frames in 100000 1000000; do
  /usr/bin/python3 "$peer/gen_kiss.py" "$frames" "$work/$frames.kss"
done

echo "== morvik-batch and the peer, 100,000 frames, median of $runs runs each"
/usr/bin/python3 - "$runs" "$work" "$peer" "$PWD/build/release/src/batch/morvik-batch" <<'PYTHON'
import statistics, subprocess, sys, time
runs, work, peer, batch = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
recording = f"{work}/100000.kss"
commands = {
    "morvik-batch": [batch, "--home", f"{work}/home", "open-kiss", recording, ";", "write-csv"],
    "construct_decoder.py": ["/usr/bin/python3", f"{peer}/construct_decoder.py", recording, "/dev/null"],
}
times = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times[name].append(time.perf_counter() - start)
median = {name: statistics.median(values) for name, values in times.items()}
for name, value in median.items():
    print(f"{name:22} {value * 1000:9.1f} ms   (runs: {', '.join(f'{v * 1000:.0f}' for v in times[name])})")
print(f"ratio {median['construct_decoder.py'] / median['morvik-batch']:.1f}x")
PYTHON

echo "== load and CSV export against the floor (in one process)"
MORVIK_PEER_RECORDINGS=$work build/release/bench/load_export_bench --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true
