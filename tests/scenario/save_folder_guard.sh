#!/usr/bin/env bash
# One game per save folder: a second start (game or scenario) is refused,
# naming the folder, and the first plays on untouched, also when the lock file
# an older build kept there is deleted or made a folder; a killed game leaves no
# lock behind; the runner's kill and restart relaunch on their own lock.
# SIGHUP ends a game as SIGTERM does, with the closing save.
set -uo pipefail
app=$1 data=$2
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
save=$work/save

start_game() {  # starts a game on $save and waits for its first write
    "$app" --headless --save-dir "$save" --data "$data" >"$work/first.out" 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 1 500); do
        grep -q GotStarted "$save/SaveFile" 2>/dev/null && return 0
        sleep 0.01
    done
    fail "the game did not start"
}

start_game
before=$(cat "$save/SaveFile")
out=$(timeout 20 "$app" --headless --save-dir "$save" --data "$data" 2>&1); status=$?
[ "$status" -eq 1 ] || fail "second game: exit $status, expected 1: $out"
grep -qF "another game is already running on the save folder $save" <<<"$out" || fail "second game: $out"
printf 'start\nexpect scene Fixture\n' >"$work/s.scenario"
out=$(timeout 20 "$app" --headless --scenario "$work/s.scenario" --save-dir "$save" --data "$data" 2>&1); status=$?
[ "$status" -eq 1 ] || fail "scenario beside a game: exit $status, expected 1: $out"
grep -qF "s.scenario:1: another game is already running on the save folder $save" <<<"$out" || fail "scenario beside a game: $out"
for change in "rm -rf $save/SaveFile.lock" "mkdir $save/SaveFile.lock"; do
    $change
    out=$(timeout 20 "$app" --headless --save-dir "$save" --data "$data" 2>&1); status=$?
    [ "$status" -eq 1 ] || fail "second game after $change: exit $status, expected 1: $out"
    grep -qF "another game is already running on the save folder $save" <<<"$out" || fail "second game after $change: $out"
done
kill -0 "$pid" 2>/dev/null || fail "the first game ended"
[ "$(cat "$save/SaveFile")" = "$before" ] || fail "the first game's save was written by another"
rm -rf "$save/SaveFile.lock"

# SIGHUP: the loop ends, the closing save is made (a new file in place), exit 0.
inode=$(stat -c %i "$save/SaveFile")
kill -HUP "$pid"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "SIGHUP did not end the game"
wait "$pid"; status=$?
[ "$status" -eq 0 ] || fail "SIGHUP: exit $status, expected 0 after the closing save: $(cat "$work/first.out")"
[ "$(stat -c %i "$save/SaveFile")" != "$inode" ] || fail "SIGHUP: no closing save"

# A game killed outright keeps nobody out.
start_game
kill -9 "$pid"; wait "$pid" 2>/dev/null
printf 'start\nkill\nexpect flag GotStarted\nrestart\nkill\nstart\nexpect scene Fixture\n' >"$work/s.scenario"
out=$(timeout 60 "$app" --headless --scenario "$work/s.scenario" --save-dir "$save" --data "$data" 2>&1); status=$?
[ "$status" -eq 0 ] || fail "after a kill, and the runner's own kills and restarts: exit $status: $out"
echo "ok"
