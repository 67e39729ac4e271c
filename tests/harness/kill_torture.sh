#!/usr/bin/env bash
# SIGKILLs at random moments of a play-through, each in a fresh save folder.
# After each kill the save must load with no error, nothing set aside, and
# every flag that was in the file just before the kill still there.
# With KEEP, each save a kill leaves is copied there (kill-N), for the
# soft-lock search.
#   kill_torture.sh APP DATA PROBE KILLS [SEED [KEEP]]
set -uo pipefail
app=$1 data=$2 probe=$3 kills=$4 keep=${6:-}
RANDOM=${5:-11}
[ -z "$keep" ] || mkdir -p "$keep"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$here/play_scenario.sh" >"$work/play.scenario"
start=$(date +%s%N)
"$app" --headless --scenario "$work/play.scenario" --save-dir "$work/clean" --data "$data" >/dev/null 2>&1 ||
    { echo "kill torture: the play-through fails without kills"; exit 1; }
span_ms=$(( ($(date +%s%N) - start) / 1000000 + 20 ))

done_kills=0 finished=0 lost=0 damaged=0 errors=0 temps=0 bad=0
while [ "$done_kills" -lt "$kills" ]; do
    save="$work/save"
    rm -rf "$save"
    "$app" --headless --scenario "$work/play.scenario" --save-dir "$save" --data "$data" >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v ms=$((RANDOM % span_ms)) 'BEGIN { printf "%.3f", ms / 1000 }')"
    before=$("$probe" --peek "$save/SaveFile" 2>/dev/null)
    if ! kill -9 "$pid" 2>/dev/null; then
        wait "$pid" 2>/dev/null
        finished=$((finished + 1))
        [ "$finished" -gt $((kills * 2)) ] && { echo "kill torture: the play-through ends before any kill"; exit 1; }
        continue
    fi
    wait "$pid" 2>/dev/null
    done_kills=$((done_kills + 1))
    [ -z "$keep" ] || [ ! -f "$save/SaveFile" ] || cp "$save/SaveFile" "$keep/kill-$done_kills"
    left=$(ls -A "$save" 2>/dev/null | grep -c '^\.SaveFile.*\.tmp-')
    [ "$left" -gt 0 ] && temps=$((temps + 1))
    after=$("$probe" "$save")
    grep -q '^error ' <<<"$after" && { errors=$((errors + 1)); bad=1; grep '^error ' <<<"$after" | head -2; }
    grep -q '^file .*damaged' <<<"$after" && { damaged=$((damaged + 1)); bad=1; }
    grep -q '^file \..*tmp-' <<<"$after" && bad=1
    for f in $before; do
        grep -qx "flag $f" <<<"$after" || { lost=$((lost + 1)); bad=1; echo "kill $done_kills: flag $f went back"; break; }
    done
done
echo "kill torture: $done_kills SIGKILLs during a ${span_ms} ms play-through: $lost with progress lost (goal 0)," \
     "$damaged set aside, $errors with an error at the next start; $temps left temp files, all removed at the next start"
[ "$bad" -eq 0 ]
