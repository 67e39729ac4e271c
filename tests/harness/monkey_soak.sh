#!/usr/bin/env bash
# The whole game under random taps and drags: `monkey SEED N` runs, side by
# side, each on its own save folder, started on the game scene; every other
# run goes on from the save a finished play-through leaves, to reach the
# later rooms that random taps alone seldom open.
#   monkey_soak.sh APP DATA TOTAL_ACTIONS RUNS [LABEL [GOAL]]
set -uo pipefail
app=$1 data=$2 total=$3 runs=$4 label=${5:-} goal=${6:-100,000 actions without}
jobs=$(nproc 2>/dev/null || echo 2)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
each=$(( (total + runs - 1) / runs ))
start=$(date +%s)
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/play_scenario.sh" >"$work/play.scenario"
"$app" --headless --scenario "$work/play.scenario" --save-dir "$work/played" --data "$data" >/dev/null 2>&1 ||
    { echo "monkey soak: the play-through fails"; exit 1; }
for seed in $(seq 1 "$runs"); do
    printf 'start Closet1\nmonkey %d %d\n' "$seed" "$each" >"$work/$seed.scenario"
    [ $((seed % 2)) -eq 0 ] && cp -r "$work/played" "$work/save-$seed"
done
# At most one run per core at a time.
seq 1 "$runs" | xargs -P "$jobs" -I{} sh -c \
    '"$1" --headless --scenario "$2/$3.scenario" --save-dir "$2/save-$3" --data "$4" --log "$2/log-$3" >"$2/out-$3" 2>&1; echo $? >"$2/status-$3"' \
    _ "$app" "$work" {} "$data"
actions=0 failed=0
for seed in $(seq 1 "$runs"); do
    status=$(cat "$work/status-$seed" 2>/dev/null || echo missing)
    if [ "$status" = 0 ]; then
        n=$(sed -n 's/^monkey [0-9]* [0-9]*: \([0-9]*\) actions.*/\1/p' "$work/out-$seed")
        actions=$((actions + ${n:-0}))
    else
        failed=$((failed + 1))
        echo "monkey soak: seed $seed failed (status $status):"; tail -5 "$work/out-$seed"
    fi
done
echo "monkey soak${label:+ ($label)}: $actions actions in $runs runs, $(( $(date +%s) - start )) s: $failed runs with a crash," \
     "an ERROR line or a flag gone back (goal: $goal)"
[ "$failed" -eq 0 ]
