#!/usr/bin/env bash
# CPU of the game's window standing idle for 10 s on a virtual display (Xvfb,
# no vsync there: only the frame pacing keeps it from drawing flat out).
# Needs Xvfb (Debian package xvfb: sudo apt-get install xvfb).
# Usage: bench/idle_window_bench.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
seconds=${2:-10}
goal=2
fail() { echo "idle_window_bench: FAILED: $*" >&2; exit 1; }
command -v Xvfb >/dev/null || fail "Xvfb is not installed (sudo apt-get install xvfb)"
work=$(mktemp -d)
xpid= gpid=
cleanup() {
    [ -n "$gpid" ] && kill "$gpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X${display#:}" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# A player who has seen the opening, reading the first view's how-to card.
mkdir -p "$work/save"
DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$build/app/wardrobe" --save-dir "$work/save" \
    --data "$build/data" --scene Closet1 --log "$work/log.txt" >"$work/out.txt" 2>&1 &
gpid=$!
sleep 3  # start-up and the first frames
kill -0 "$gpid" 2>/dev/null || fail "the game stopped: $(cat "$work/out.txt")"
ticks() { awk '{print $14 + $15}' "/proc/$gpid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s%N)
sleep "$seconds"
kill -0 "$gpid" 2>/dev/null || fail "the game stopped while idle: $(cat "$work/out.txt")"
t1=$(ticks); s1=$(date +%s%N)
grep -q '^ERROR' "$work/log.txt" && fail "errors logged: $(grep '^ERROR' "$work/log.txt" | head -3)"
pct=$(awk -v t="$((t1 - t0))" -v hz="$hz" -v ns="$((s1 - s0))" 'BEGIN { printf "%.2f", 100 * (t / hz) / (ns / 1e9) }')
verdict=$(awk -v p="$pct" -v g="$goal" 'BEGIN { print (p <= g) ? "met" : "NOT met" }')
echo "idle window CPU over ${seconds} s (Xvfb): ${pct} % of one core   (goal <= ${goal} %: ${verdict})"
