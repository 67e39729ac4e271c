#!/usr/bin/env bash
# Failing open/read/write/fsync/rename/close calls (fiu-run), on a folder
# holding a good save from a finished play-through:
#   store:   the store's start-up alone (save_probe --start), faults often;
#   startup: the game started and restarted, faults now and then (most of them
#            meet the fonts and scene files before the save);
#   play:    the game on the saved game calling every handler of the
#            play-through, faults rarely, so they meet the flag writes.
# Afterwards, without faults, the save must load as good as before: nothing
# set aside, no flag gone. Nothing may crash.
#   fault_injection.sh APP DATA PROBE ROUNDS
set -uo pipefail
app=$1 data=$2 probe=$3 rounds=$4
here=$(cd "$(dirname "$0")" && pwd)
command -v fiu-run >/dev/null || { echo "fault injection: fiu-run is missing (scripts/deps installs fiu-utils)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$here/play_scenario.sh" >"$work/play.scenario"
"$app" --headless --scenario "$work/play.scenario" --save-dir "$work/golden" --data "$data" >/dev/null 2>&1 ||
    { echo "fault injection: the play-through fails without faults"; exit 1; }
golden=$("$probe" "$work/golden" | sed -n 's/^flag //p')
printf 'start Closet1\nframes 3\nrestart\nframes 3\n' >"$work/startup.scenario"
# On the saved game: every handler the play-through presses, called again.
{ echo "start Closet1"; grep '^press ' "$work/play.scenario" | sed 's/^press /call /'; echo restart; } \
    >"$work/calls.scenario"

runs=0 crashes=0 lost=0 aside=0 reported=0 unstarted=0 bad=0
for point in posix/io/oc/open posix/io/rw/read posix/io/rw/write posix/io/sync/fsync posix/io/dir/rename posix/io/oc/close; do
    for phase in store startup play; do
        case $phase in
            store) p=0.5 cmd=("$probe" --start "$work/save") ;;
            startup) p=0.02 cmd=("$app" --headless --scenario "$work/startup.scenario" --save-dir "$work/save" --data "$data" --log "$work/log") ;;
            play) p=0.03 cmd=("$app" --headless --scenario "$work/calls.scenario" --save-dir "$work/save" --data "$data" --log "$work/log") ;;
        esac
        n=$rounds
        [ "$phase" = store ] && n=$((rounds * 5))  # cheap: no game around it
        for _ in $(seq 1 "$n"); do
            runs=$((runs + 1))
            save="$work/save"
            rm -rf "$save" "$work/log"
            cp -r "$work/golden" "$save"
            fiu-run -x -f "" -c "enable_random name=$point,probability=$p" "${cmd[@]}" >"$work/out" 2>&1
            status=$?
            if [ "$status" -ge 128 ]; then
                crashes=$((crashes + 1)); bad=1
                echo "fault injection: $point ($phase): the game died with status $status"; tail -3 "$work/out"
            fi
            grep -q "the app is not running\|problem(s)\|cannot open the log file\|cannot lock the save folder" "$work/out" && unstarted=$((unstarted + 1))
            grep -q "[Ss]ave file\|Not saving\|Could not" "$work/log" "$work/out" 2>/dev/null && reported=$((reported + 1))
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
