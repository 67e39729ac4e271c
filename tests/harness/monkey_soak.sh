#!/usr/bin/env bash
# The whole game under random taps and drags: `monkey SEED N` runs, side by
# side, each on its own save folder, started on the game scene. Random taps
# from a fresh game seldom get past the opening, so the runs start from
# stages of the play-through instead: the saves it writes as the chain goes
# on (a fresh game, then the first save with a fifth, two fifths, ... of the
# flags, and the finished game). Prints the flags each stage reached.
#   monkey_soak.sh APP DATA TOTAL_ACTIONS RUNS [LABEL [GOAL]]
set -uo pipefail
app=$1 data=$2 total=$3 runs=$4 label=${5:-} goal=${6:-100,000 actions without}
jobs=$(nproc 2>/dev/null || echo 2)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
here=$(cd "$(dirname "$0")" && pwd)
mkdir "$work/trail"
{ echo "keepsaves $work/trail"; bash "$here/play_scenario.sh"; } >"$work/play.scenario"
"$app" --headless --scenario "$work/play.scenario" --save-dir "$work/played" --data "$data" >/dev/null 2>&1 ||
    { echo "monkey soak: the play-through fails"; exit 1; }

# The stages: "" is a fresh game; else a save of the trail.
flags_in() { head -1 "$1" | grep -o '"Got[A-Za-z0-9]*":true' | wc -l; }
last=$(ls "$work/trail" | tail -1)
most=$(flags_in "$work/trail/$last")
stages=("")
for part in 1 2 3 4; do
    want=$((most * part / 5))
    for f in "$work"/trail/*; do
        if [ "$(flags_in "$f")" -ge "$want" ]; then stages+=("$f"); break; fi
    done
done
stages+=("$work/trail/$last")
[ "$runs" -ge "${#stages[@]}" ] || runs=${#stages[@]}
each=$(( (total + runs - 1) / runs ))
for seed in $(seq 1 "$runs"); do
    printf 'start Closet1\nmonkey %d %d\n' "$seed" "$each" >"$work/$seed.scenario"
    stage=${stages[$(( (seed - 1) % ${#stages[@]} ))]}
    mkdir -p "$work/save-$seed"
    [ -z "$stage" ] || cp "$stage" "$work/save-$seed/SaveFile"
done
# At most one run per core at a time.
seq 1 "$runs" | xargs -P "$jobs" -I{} sh -c \
    '"$1" --headless --scenario "$2/$3.scenario" --save-dir "$2/save-$3" --data "$4" --log "$2/log-$3" >"$2/out-$3" 2>&1; echo $? >"$2/status-$3"' \
    _ "$app" "$work" {} "$data"
actions=0 failed=0
declare -A reached
for seed in $(seq 1 "$runs"); do
    status=$(cat "$work/status-$seed" 2>/dev/null || echo missing)
    if [ "$status" = 0 ]; then
        n=$(sed -n 's/^monkey [0-9]* [0-9]*: \([0-9]*\) actions.*/\1/p' "$work/out-$seed")
        actions=$((actions + ${n:-0}))
        # "... flags at the end (S at the start, at most M)"
        from=$(sed -n 's/.* (\([0-9]*\) at the start, at most \([0-9]*\)).*/\1/p' "$work/out-$seed")
        most_now=$(sed -n 's/.* (\([0-9]*\) at the start, at most \([0-9]*\)).*/\2/p' "$work/out-$seed")
        [ "${reached[$from]:-0}" -ge "$most_now" ] || reached[$from]=$most_now
    else
        failed=$((failed + 1))
        echo "monkey soak: seed $seed failed (status $status):"; tail -5 "$work/out-$seed"
    fi
done
echo "monkey soak${label:+ ($label)}: $actions actions in $runs runs, $(( $(date +%s) - start )) s: $failed runs with a crash," \
     "an ERROR line or a flag gone back (goal: $goal)"
line=""
for from in $(printf '%s\n' "${!reached[@]}" | sort -n); do line+="${line:+, }$from -> ${reached[$from]}"; done
echo "monkey soak${label:+ ($label)} by stage: flags at the start -> the most reached, of $most: $line (no goal: how far random play gets on)"
[ "$failed" -eq 0 ]
