#!/usr/bin/env bash
# `bash scripts/play` on a fresh clone of this commit with the packages
# present, on two cores (taskset -c 0,1): wall time from the command to the
# window's first frame on a virtual display (the renderer logs "First frame
# presented"), with the size of the build folder and of its prepared pictures.
# Needs Xvfb and git. Takes minutes: it builds the game from nothing.
# Usage: bench/play_bench.sh [CORES]   (CORES for taskset, default 0,1)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cores=${1:-0,1}
goal_s=90
fail() { echo "play_bench: FAILED: $*" >&2; exit 1; }
# shellcheck source=bench/window_common.sh
source "$here/bench/window_common.sh"
start_display
git clone -q "$here" "$work/clone"
make_save "$work/save" '{"howto":false}'
mkfifo "$work/log"
t0=$EPOCHREALTIME
taskset -c "$cores" bash "$work/clone/scripts/play" --scene Closet1 --save-dir "$work/save" --log "$work/log" \
    >"$work/out.txt" 2>&1 &
gpid=$!
t1=
while IFS= read -r line; do
    if [[ $line == *"First frame presented"* ]]; then t1=$EPOCHREALTIME; break; fi
done <"$work/log"
kill "$gpid" 2>/dev/null || true
wait "$gpid" 2>/dev/null || true
gpid=
[ -n "$t1" ] || fail "no window: $(tail -5 "$work/out.txt")"
secs=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f", b - a }')
size=$(du -sm "$work/clone/build" | cut -f1)
prepared=$(du -sm "$work/clone/build/data/prepared" | cut -f1)
echo "bash scripts/play on a fresh clone, cores ${cores}: ${secs} s from the command to the first frame   (goal <= ${goal_s} s: $(awk -v v="$secs" -v g="$goal_s" 'BEGIN { print (v <= g) ? "met" : "NOT met" }'))"
echo "  build folder ${size} MB, of which prepared pictures ${prepared} MB"
