#!/usr/bin/env bash
# Runs every benchmark on all cores and again pinned to two (taskset -c 0,1),
# then bench/play_bench.sh (two cores),
# and writes their figures into docs/performance.md between the markers
# "<!-- figures -->" and "<!-- /figures -->": the table is the benchmarks' own
# output, never typed by hand. The full output goes to BUILD_DIR/bench-*.txt.
# Usage: bench/update_docs.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
bash "$here/bench/run_all.sh" "$build" | tee "$build/bench-all-cores.txt"
taskset -c 0,1 bash "$here/bench/run_all.sh" "$build" | tee "$build/bench-two-cores.txt"
echo "== bash scripts/play on a fresh clone" | tee -a "$build/bench-two-cores.txt"
bash "$here/bench/play_bench.sh" 0,1 | tee -a "$build/bench-two-cores.txt"
python3 "$here/bench/figures_table.py" "$here/docs/performance.md" "$build/bench-all-cores.txt" "$build/bench-two-cores.txt" \
    "$(git -C "$here" rev-parse --short HEAD)"
echo "docs/performance.md: figures written"
