#!/usr/bin/env bash
# Runs a scenario again with the device in Japanese: its first line (a comment)
# becomes "lang ja", and only the finale's screenshots are kept, so line numbers
# in a failure still match the file.
set -euo pipefail
app=$1 data=$2 scenario=$3 shots=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy="$work/$(basename "$scenario" .scenario).ja.scenario"
head -n 1 "$scenario" | grep -q '^#' || { echo "$scenario: the first line must be a comment" >&2; exit 1; }
{
    echo "lang ja"
    tail -n +2 "$scenario" | sed -E '/^screenshot /{/^screenshot finale_/!s/^.*$/# screenshot left out/}'
} > "$copy"
bash "$(dirname "$0")/run_scenario.sh" "$app" "$data" "$copy" "$shots"
