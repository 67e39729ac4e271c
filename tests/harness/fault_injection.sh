#!/usr/bin/env bash
# Runs the game under fiu-run with failing open/read/write/fsync/rename/close
# calls, on a folder holding a good save from a finished play-through. At
# start-up the faults come often (the store's first read meets them); in play
# they come rarely all along, so most runs get through start-up and meet them
# in the flag writes. Afterwards, without faults, the save must load as good
# as before: nothing set aside, no flag gone. The game must never crash.
#   fault_injection.sh APP DATA PROBE ROUNDS
set -uo pipefail
app=$1 data=$2 probe=$3 rounds=$4
here=$(cd "$(dirname "$0")" && pwd)
command -v fiu-run >/dev/null || { echo "fault injection: fiu-run is missing (scripts/deps installs fiu-utils)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$here/play.scenario" "$work/play.scenario"
"$app" --headless --scenario "$work/play.scenario" --save-dir "$work/golden" --data "$data" >/dev/null 2>&1 ||
    { echo "fault injection: the play-through fails without faults"; exit 1; }
golden=$("$probe" "$work/golden" | sed -n 's/^flag //p')
printf 'start Closet1\nframes 3\nrestart\nframes 3\n' >"$work/startup.scenario"
# On the saved game: every handler the play-through presses, called again.
{ echo "start Closet1"; grep '^press ' "$here/play.scenario" | sed 's/^press /call /'; echo restart; } \
    >"$work/calls.scenario"

runs=0 crashes=0 lost=0 aside=0 reported=0 unstarted=0 bad=0
for point in posix/io/oc/open posix/io/rw/read posix/io/rw/write posix/io/sync/fsync posix/io/dir/rename posix/io/oc/close; do
    for phase in startup play; do
        if [ "$phase" = startup ]; then p=0.2 scenario=$work/startup.scenario; else p=0.03 scenario=$work/calls.scenario; fi
        for _ in $(seq 1 "$rounds"); do
            runs=$((runs + 1))
            save="$work/save"
            rm -rf "$save" "$work/log"
            cp -r "$work/golden" "$save"
            fiu-run -x -f "" -c "enable_random name=$point,probability=$p" \
                "$app" --headless --scenario "$scenario" --save-dir "$save" --data "$data" --log "$work/log" \
                >"$work/out" 2>&1
            status=$?
            if [ "$status" -ge 128 ]; then
                crashes=$((crashes + 1)); bad=1
                echo "fault injection: $point ($phase): the game died with status $status"; tail -3 "$work/out"
            fi
            grep -q "the app is not running\|problem(s)\|cannot open the log file" "$work/out" && unstarted=$((unstarted + 1))
            grep -q "^ERROR .*[Ss]ave file\|^ERROR Not saving\|^ERROR Could not" "$work/log" 2>/dev/null && reported=$((reported + 1))
            after=$("$probe" "$save")
            if grep -q '^error \|^file .*damaged' <<<"$after"; then
                aside=$((aside + 1)); bad=1
                echo "fault injection: $point ($phase): the save did not come through:"; grep '^error \|damaged' <<<"$after" | head -3
            fi
            for f in $golden; do
                grep -qx "flag $f" <<<"$after" || { lost=$((lost + 1)); bad=1; echo "fault injection: $point ($phase): flag $f lost"; break; }
            done
        done
    done
done
echo "fault injection: $runs runs with failing open/read/write/fsync/rename/close ($reported reported a store fault," \
     "$unstarted could not start): $crashes crashes, $aside good saves set aside or damaged, $lost good saves lost (goal 0)"
[ "$bad" -eq 0 ]
