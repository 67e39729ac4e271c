#!/usr/bin/env bash
# Runs one scenario headless in a fresh save folder; screenshots go to $4.
set -euo pipefail
app=$1 data=$2 scenario=$3 shots=$4
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
mkdir -p "$shots"
"$app" --headless --scenario "$scenario" --save-dir "$save" --data "$data" --screenshots "$shots" --log "$save/log.txt"
