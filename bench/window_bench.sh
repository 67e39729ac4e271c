#!/usr/bin/env bash
# The game in a window on a virtual display (Xvfb), as a player starts it:
#  - first frame: from exec to the first frame presented (the renderer logs
#    "First frame presented"), median of RUNS starts;
#  - a tap: CPU (user + system) per view switch over 21 clicks on the closet's
#    arrows by xdotool (all four walls, each visited five times), with the idle
#    CPU of the same time taken off; picture files (SVG) opened after the first
#    frame, counted by strace; peak memory (VmHWM) once every wall was shown.
# Needs Xvfb, xdotool and strace (scripts/deps installs them).
# Usage: bench/window_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-9}
goal_first_ms=150 goal_tap_ms=45 goal_mib=128
fail() { echo "window_bench: FAILED: $*" >&2; exit 1; }
command -v xdotool >/dev/null || fail "xdotool is not installed (sudo apt-get install xdotool)"
command -v strace >/dev/null || fail "strace is not installed (sudo apt-get install strace)"
# shellcheck source=bench/window_common.sh
source "$here/bench/window_common.sh"
start_display
game=("$build/app/wardrobe" --data "$build/data" --scene Closet1)

# First frame: the log line's arrival, read from a pipe, against the time of exec.
firsts=()
for _ in $(seq "$runs"); do
    rm -rf "$work/save" "$work/log"
    make_save "$work/save" '{"howto":false}'
    mkfifo "$work/log"
    t0=$EPOCHREALTIME
    "${game[@]}" --save-dir "$work/save" --log "$work/log" >"$work/out.txt" 2>&1 &
    gpid=$!
    t1=
    while IFS= read -r -t 10 line; do
        if [[ $line == *"First frame presented"* ]]; then t1=$EPOCHREALTIME; break; fi
    done <"$work/log"
    kill "$gpid" 2>/dev/null || true
    wait "$gpid" 2>/dev/null || true
    gpid=
    [ -n "$t1" ] || fail "no first frame: $(cat "$work/out.txt")"
    firsts+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%d", (b - a) * 1000 }')")
done
first=$(printf '%s\n' "${firsts[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")

# Taps: the real window, real clicks.
rm -rf "$work/save"
make_save "$work/save" '{"howto":false}'
strace -f --seccomp-bpf -e trace=openat -e signal=none -qq -ttt -o "$work/opens.txt" \
    "${game[@]}" --save-dir "$work/save" --log "$work/game.log" >"$work/out.txt" 2>&1 &
tpid=$!
wid=$(xdotool search --sync --onlyvisible --name "Wardrobe of Worlds" | head -1)
sleep 2  # the first frames, the sources checked
gpid=$(pgrep -P "$tpid" -x wardrobe || true)
[ -n "$gpid" ] || fail "the game did not start: $(cat "$work/out.txt")"
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The right arrow's centre (canvas 1010, 900), through the letterbox fit.
read -r ax ay < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = w / 1080; if (h / 1920 < s) s = h / 1920;
    printf "%d %d\n", (w - 1080 * s) / 2 + 1010 * s, (h - 1920 * s) / 2 + 900 * s }')
idle0=$(cpu_of "$gpid"); sleep 5; idle1=$(cpu_of "$gpid")
mark=$(date +%s.%N)
c0=$(cpu_of "$gpid"); s0=$EPOCHREALTIME
taps=21  # ends on the second wall: the save written at the end shows that the clicks landed
for _ in $(seq "$taps"); do
    xdotool mousemove --window "$wid" "$ax" "$ay" click 1
    sleep 0.5
done
c1=$(cpu_of "$gpid"); s1=$EPOCHREALTIME
hwm=$(awk '/VmHWM/ {printf "%d", $2 / 1024}' "/proc/$gpid/status")
kill "$gpid" 2>/dev/null || true
wait "$tpid" 2>/dev/null || true
gpid=
grep -q '"Room2":true' "$work/save/SaveFile" || fail "the clicks did not reach the arrows (the second wall is not shown at the end)"
grep -q '^ERROR' "$work/game.log" && fail "errors logged: $(grep '^ERROR' "$work/game.log" | head -3)"

svg_after=$(awk -v m="$mark" '$2 + 0 > m && /\/art\/.*\.(svg|png)"/' "$work/opens.txt" | wc -l)
svg_all=$(grep -cE '/art/.*\.(svg|png)"' "$work/opens.txt" || true)
tap=$(awk -v c0="$c0" -v c1="$c1" -v i0="$idle0" -v i1="$idle1" -v s0="$s0" -v s1="$s1" -v n="$taps" \
    'BEGIN { idle = (i1 - i0) / 5 * (s1 - s0); printf "%.1f", ((c1 - c0) - idle) * 1000 / n }')
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "met" : "NOT met" }'; }
echo "window first frame from exec (Xvfb): median ${first} ms of ${runs} starts   (goal <= ${goal_first_ms} ms: $(verdict "$first" "$goal_first_ms"))"
echo "  starts (ms): ${firsts[*]}"
echo "window tap, CPU per view switch (${taps} arrow clicks, idle taken off): ${tap} ms   (goal <= ${goal_tap_ms} ms: $(verdict "$tap" "$goal_tap_ms"))"
echo "window picture files opened after the first frame: ${svg_after} (${svg_all} in all, at the first picture)   (goal 0: $(verdict "$svg_after" 0))"
echo "window peak memory after every wall was shown: ${hwm} MiB   (goal <= ${goal_mib} MiB: $(verdict "$hwm" "$goal_mib"))"
