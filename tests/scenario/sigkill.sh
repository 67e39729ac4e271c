#!/usr/bin/env bash
# SIGKILL right after a flag write loses nothing: the fixture writes GotStarted
# when its scene starts; we kill the process as soon as the file holds it.
set -uo pipefail
app=$1 data=$2 scenario=$3
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
for round in 1 2 3 4 5; do
    rm -f "$save/SaveFile"
    "$app" --headless --save-dir "$save" --data "$data" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 400); do
        grep -q GotStarted "$save/SaveFile" 2>/dev/null && break
        sleep 0.01
    done
    kill -9 "$pid"; wait "$pid" 2>/dev/null
    grep -q GotStarted "$save/SaveFile" || { echo "round $round: flag lost"; exit 1; }
done
# And the app reads that file back after the kill.
"$app" --headless --scenario "$scenario" --save-dir "$save" --data "$data"
