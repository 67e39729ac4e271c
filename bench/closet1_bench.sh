#!/usr/bin/env bash
# Whole-process figures of the game scene, headless:
#  - cold start: process start to the first drawn frame of Closet1 (median of 5)
#  - per-frame CPU time standing in the busiest view, and the peak memory.
# Usage: bench/closet1_bench.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
app=$build/app/wardrobe
data=$build/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'start Closet1\n' > "$work/start.scenario"
times=()
for _ in 1 2 3 4 5; do
    rm -rf "$work/save"
    t0=$(date +%s%N)
    "$app" --headless --draw-frames --scenario "$work/start.scenario" --save-dir "$work/save" --data "$data" >/dev/null
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "cold start to first Closet1 frame: median $(sed -n 3p <<<"$sorted") ms (runs: ${times[*]})"

# The inn's lounge has the most objects of any view; stand there.
cat > "$work/idle.scenario" <<'SC'
start Closet1
press Pushhowto
press Pushtosuitcase
press Pushtoinn
SC
cp "$work/idle.scenario" "$work/busy.scenario"
printf 'frames 1200\n' >> "$work/busy.scenario"
cpu() { /usr/bin/time -f '%U %S %M' "$app" --headless --draw-frames --scenario "$1" --save-dir "$work/save2" --data "$data" 2>&1 >/dev/null | tail -1; }
rm -rf "$work/save2"; read -r u0 s0 _ <<<"$(cpu "$work/idle.scenario")"
rm -rf "$work/save2"; read -r u1 s1 peak <<<"$(cpu "$work/busy.scenario")"
per=$(python3 -c "print(f'{((($u1+$s1)-($u0+$s0))/1200)*1000:.3f}')")
echo "per-frame CPU time in the inn (headless, software drawing): $per ms"
echo "peak memory of that run: $((peak / 1024)) MiB"
