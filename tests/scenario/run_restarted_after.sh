#!/usr/bin/env bash
# Runs the play-through with the game closed and started again right after the
# first line equal to $5, followed by the checks in $6 (lines separated by "|"):
# whatever the restart brings back must count as it did before it.
#   run_restarted_after.sh APP DATA SCENARIO SHOTS LINE CHECKS
set -euo pipefail
app=$1 data=$2 scenario=$3 shots=$4 after=$5 checks=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy="$work/$(basename "$scenario" .scenario).restarted.scenario"
grep -qxF "$after" "$scenario" || { echo "$scenario: no line '$after'" >&2; exit 1; }
awk -v after="$after" -v checks="$checks" '
    { print }
    !done && $0 == after { print "restart"; n = split(checks, c, "|"); for (i = 1; i <= n; i++) print c[i]; done = 1 }
' "$scenario" | grep -v '^[[:space:]]*screenshot ' > "$copy"
bash "$(dirname "$0")/run_scenario.sh" "$app" "$data" "$copy" "$shots"
