#!/usr/bin/env bash
# The whole play-through scenario as CI runs it (headless, its 90 screenshots
# written): wall time and peak memory, median of three runs. Fails when the
# scenario fails: a figure of a run that stopped early would mean nothing.
# Needs /usr/bin/time (Debian package time).
# Usage: bench/playthrough_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-3}
goal_s=10 goal_mib=150
fail() { echo "playthrough_bench: FAILED: $*" >&2; exit 1; }
[ -x /usr/bin/time ] || fail "/usr/bin/time is not installed (sudo apt-get install time)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
walls=() peaks=()
for _ in $(seq "$runs"); do
    rm -rf "$work/save" "$work/shots"
    /usr/bin/time -f '%e %M' -o "$work/time.txt" "$build/app/wardrobe" --headless \
        --scenario "$here/tests/scenarios/playthrough.scenario" --save-dir "$work/save" --data "$build/data" \
        --screenshots "$work/shots" >"$work/out.txt" 2>&1 || fail "the play-through failed: $(tail -3 "$work/out.txt")"
    read -r wall peak <"$work/time.txt"
    walls+=("$wall") peaks+=("$((peak / 1024))")
done
shots=$(find "$work/shots" -name '*.png' | wc -l)
mid=$(( (runs + 1) / 2 ))
wall=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "${mid}p")
peak=$(printf '%s\n' "${peaks[@]}" | sort -n | sed -n "${mid}p")
echo "play-through wall time: median ${wall} s of ${runs} runs, ${shots} screenshots   (goal <= ${goal_s} s: $(awk -v w="$wall" -v g="$goal_s" 'BEGIN { print (w <= g) ? "met" : "NOT met" }'))"
echo "play-through peak memory: median ${peak} MiB   (goal <= ${goal_mib} MiB: $([ "$peak" -le "$goal_mib" ] && echo met || echo "NOT met"))"
echo "  runs: ${walls[*]} s; ${peaks[*]} MiB"
