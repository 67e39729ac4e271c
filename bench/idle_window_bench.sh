#!/usr/bin/env bash
# CPU of the game's window standing idle for 10 s on a virtual display (Xvfb,
# no vsync there: only the frame pacing keeps it from drawing flat out), for a
# player who has seen the opening and answered the consent form, reading the
# first view's how-to card (its save says so; the card is up, nothing else).
# Needs Xvfb (scripts/deps installs it).
# Usage: bench/idle_window_bench.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
seconds=${2:-10}
goal=2
fail() { echo "idle_window_bench: FAILED: $*" >&2; exit 1; }
# shellcheck source=bench/window_common.sh
source "$here/bench/window_common.sh"
start_display
make_save "$work/save" '{}'
"$build/app/wardrobe" --save-dir "$work/save" --data "$build/data" --scene Closet1 --log "$work/log.txt" >"$work/out.txt" 2>&1 &
gpid=$!
sleep 3  # start-up and the first frames
kill -0 "$gpid" 2>/dev/null || fail "the game stopped: $(cat "$work/out.txt")"
t0=$(cpu_of "$gpid"); s0=$EPOCHREALTIME
sleep "$seconds"
kill -0 "$gpid" 2>/dev/null || fail "the game stopped while idle: $(cat "$work/out.txt")"
t1=$(cpu_of "$gpid"); s1=$EPOCHREALTIME
kill "$gpid" 2>/dev/null || true
wait "$gpid" 2>/dev/null || true
gpid=
grep -q '^ERROR' "$work/log.txt" && fail "errors logged: $(grep '^ERROR' "$work/log.txt" | head -3)"
# The state it stood in: the how-to card up (saved as shown when the window closed), no consent form asked.
grep -q '"howto":true' "$work/save/SaveFile" || fail "the how-to card was not up"
grep -q 'ConsentStatus = Obtained' "$work/log.txt" || fail "the consent was not taken as answered: $(grep Consent "$work/log.txt" | head -3)"
pct=$(awk -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" 'BEGIN { printf "%.2f", 100 * (t1 - t0) / (s1 - s0) }')
verdict=$(awk -v p="$pct" -v g="$goal" 'BEGIN { print (p <= g) ? "met" : "NOT met" }')
echo "idle window CPU over ${seconds} s (Xvfb, the how-to card up): ${pct} % of one core   (goal <= ${goal} %: ${verdict})"
