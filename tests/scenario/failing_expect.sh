#!/usr/bin/env bash
# A scenario whose expect does not hold must exit 1 and say FILE:LINE: expected ..., found ...
set -uo pipefail
app=$1 data=$2 scenario=$3
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
out=$("$app" --headless --scenario "$scenario" --save-dir "$save" --data "$data" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 1 ] || { echo "expected exit status 1, got $status"; exit 1; }
grep -q "^$scenario:6: expected Door shown, found it hidden$" <<<"$out" || { echo "missing FILE:LINE report"; exit 1; }
echo "ok"
