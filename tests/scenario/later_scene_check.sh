#!/usr/bin/env bash
# What docs/scene-format.md says the app checks: the scene it starts before
# the first frame, any other when it is first loaded. A broken game scene lets
# the title start; Continue or New game then ends the run, naming the problem.
set -uo pipefail
app=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir "$work/data" "$work/data/scenes"
for f in "$data"/*; do [ "$(basename "$f")" = scenes ] || ln -s "$f" "$work/data/"; done
cp "$data"/scenes/*.json "$work/data/scenes/"
sed -i '0,/"Closet1Manager\.Push/s//"Closet1Manager.NoSuchPush/' "$work/data/scenes/Closet1.json"

printf 'ads nofill\nstart\nexpect scene TitleScene\npress PushStartButton\nwait 6\nexpect scene Closet1\n' >"$work/s.scenario"
out=$(timeout 120 "$app" --headless --scenario "$work/s.scenario" --save-dir "$work/save" --data "$work/data" 2>&1); status=$?
[ "$status" -eq 1 ] || fail "broken game scene: exit $status: $out"
grep -q "s.scenario:5: .*scenes/Closet1.json: object '.*': \"Closet1Manager.NoSuchPush.*\": class 'Closet1Manager' has no handler 'NoSuchPush" <<<"$out" ||
    fail "broken game scene: $out"
out=$(timeout 60 "$app" --headless --scene Closet1 --save-dir "$work/save" --data "$work/data" 2>&1); status=$?
[ "$status" -eq 1 ] || fail "started on the broken scene: exit $status: $out"
grep -q "the scene files have 1 problem(s)" <<<"$out" || fail "started on the broken scene: $out"
echo "ok"
