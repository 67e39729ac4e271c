#!/usr/bin/env bash
# The source data folder given by mistake: the game says which folder it plays from.
#   source_data_folder.sh APP SOURCE_DATA
set -uo pipefail
app=$1 data=$2
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
out=$(timeout 20 "$app" --headless --save-dir "$save" --data "$data" 2>&1); status=$?
[ "$status" -eq 1 ] || { echo "expected status 1, got $status: $out"; exit 1; }
grep -q "has no sounds: the game plays from the data folder a build makes (build/data" <<<"$out" ||
    { echo "the source folder is not named as such: $(tail -n 2 <<<"$out")"; exit 1; }
echo ok
