#!/usr/bin/env bash
# Cold start: a new process with a new save folder, to the first interactive
# frame of the game scene drawn (headless, software, every frame drawn), then
# straight out. Wall time of the whole process: an upper bound of the start.
# Usage: bench/cold_start_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-11}
goal=150
fail() { echo "cold_start_bench: FAILED: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/start.scenario" <<'SC'
start Closet1
expect scene Closet1
expect shown Room1
frames 1
SC
times=()
for _ in $(seq "$runs"); do
    rm -rf "$work/save"
    t0=$(date +%s%N)
    "$build/app/wardrobe" --headless --draw-frames --scenario "$work/start.scenario" --save-dir "$work/save" \
        --data "$build/data" >"$work/out.txt" 2>&1 || fail "the start scenario failed: $(cat "$work/out.txt")"
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
verdict=$([ "$median" -le "$goal" ] && echo met || echo "NOT met")
echo "cold start to the first interactive Closet1 frame: median ${median} ms of ${runs} runs   (goal <= ${goal} ms: ${verdict})"
echo "  runs (ms): ${times[*]}"
