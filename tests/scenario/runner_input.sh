#!/usr/bin/env bash
# The runner on odd input: whitespace-only lines are blank, waits and frame
# counts out of range are malformed lines, SIGTERM and SIGHUP end a run with
# its line, `monkey` plays on and stops at an ERROR line, and what a failure
# echoes is printable and short.
set -uo pipefail
app=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {  # scenario text, wanted status, wanted text in the output ('' for none)
    local text=$1 want=$2 says=$3
    printf '%b' "$text" >"$work/s.scenario"
    rm -rf "$work/save"
    out=$(timeout 60 "$app" --headless --scenario "$work/s.scenario" --save-dir "$work/save" --data "$data" 2>&1)
    status=$?
    [ "$status" -eq "$want" ] || fail "$(printf '%q' "$text"): exit $status, expected $want: $out"
    [ -z "$says" ] || grep -qF -- "$says" <<<"$out" || fail "$(printf '%q' "$text"): expected '$says' in: $out"
}

run 'start\n\v\n\f\n \v\t\f\r\n\vexpect scene Fixture\f\n' 0 ''
for bad in 'wait 1e12' 'wait -1' 'wait nan' 'wait inf' 'wait 1x' 'wait 3600.5'; do
    run "start\n$bad\n" 1 "s.scenario:2: malformed line: wait takes a number of seconds from 0 to 3600, found '${bad#wait }'"
done
for bad in 'frames -5' 'frames 1.5' 'frames 1e3' 'frames 99999999999' 'frames nan'; do
    run "start\n$bad\n" 1 "s.scenario:2: malformed line: frames takes a whole number"
done
run 'start\nwait 0\nframes 0\nwait 0.5\nframes 3\n' 0 ''
run 'start\nmonkey x 5\n' 1 "s.scenario:2: malformed line: expected 'monkey SEED N'"
run 'start\nmonkey 7 300\n' 0 'monkey 7 300: 300 actions'

# keepsaves copies each distinct save as it is written, into a folder that must be there.
run "keepsaves $work/none\nstart\n" 1 "s.scenario:1: expected an existing folder after keepsaves, found '$work/none'"
rm -rf "$work/kept"; mkdir "$work/kept"
run "keepsaves $work/kept\nstart\nrestart\n" 0 ''
grep -q GotStarted "$work/kept/00001" 2>/dev/null || fail "keepsaves: $(ls "$work/kept")"
[ "$(ls "$work/kept" | wc -l)" -eq "$(cat "$work/kept"/* | sort -u | grep -c '^check ')" ] || fail "keepsaves kept a save twice"

# A save folder that cannot exist cannot be locked: the first start fails, naming it.
touch "$work/file"
printf 'start\n' >"$work/s.scenario"
out=$(timeout 60 "$app" --headless --scenario "$work/s.scenario" --save-dir "$work/file/save" --data "$data" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "save folder under a file: exit $status: $out"
grep -qF "s.scenario:1: cannot lock the save folder $work/file/save" <<<"$out" || fail "save folder under a file: $out"

# An ERROR line stops the monkey: every save write fails on a disk that takes no more bytes.
printf 'start\nmonkey 7 300\n' >"$work/s.scenario"
rm -rf "$work/full"
out=$( (trap '' XFSZ; ulimit -f 0; exec timeout 60 "$app" --headless --scenario "$work/s.scenario" --save-dir "$work/full" \
        --data "$data") 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "monkey with failing writes: exit $status: $out"
grep -q 's.scenario:2: monkey 7 300: action [0-9]* (tap on .*): found ERROR log line "Could not write save file' <<<"$out" ||
    fail "monkey with failing writes: $out"

# SIGTERM and SIGHUP end a long wait at once, naming the line.
{ echo start; for _ in $(seq 1 200); do echo 'wait 3600'; done; } >"$work/s.scenario"
for sig in TERM HUP; do
    "$app" --headless --scenario "$work/s.scenario" --save-dir "$work/save" --data "$data" >"$work/out" 2>&1 &
    pid=$!
    sleep 1
    kill -"$sig" "$pid"
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; fail "SIG$sig did not end the run"; fi
    wait "$pid"; status=$?
    [ "$status" -eq 1 ] || fail "SIG$sig: exit $status: $(cat "$work/out")"
    grep -q "s.scenario:[0-9]*: stopped by SIG$sig\$" "$work/out" || fail "SIG$sig: $(cat "$work/out")"
done

# A 1 MB expected text with a NUL and broken UTF-8 in it: one short, printable line naming both sides.
{ printf 'start\nexpect text Counter a\0b\377'; head -c 1000000 /dev/zero | tr '\0' x; printf '\n'; } >"$work/s.scenario"
timeout 60 "$app" --headless --scenario "$work/s.scenario" --save-dir "$work/save" --data "$data" >"$work/out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "1 MB line: exit $status"
# The runner's own lines (a sanitizer build adds its summary below them).
LC_ALL=C grep -a 's\.scenario:' "$work/out" >"$work/said"
[ "$(wc -c <"$work/said")" -lt 2000 ] || fail "1 MB line: $(wc -c <"$work/said") bytes of output"
[ "$(wc -l <"$work/said")" -eq 1 ] || fail "1 MB line: $(wc -l <"$work/said") lines"
grep -qF 's.scenario:2: expected text "a\x00b\xffxxx' "$work/said" || fail "1 MB line: $(head -c 400 "$work/said")"
grep -qF 'bytes more)" on Counter, found "count 0"' "$work/said" || fail "1 MB line: $(head -c 400 "$work/said")"
LC_ALL=C grep -q '[^ -~]' "$work/said" && fail "1 MB line: bytes that are not printable in: $(cat -v "$work/said")"
echo "ok"
