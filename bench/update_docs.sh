#!/usr/bin/env bash
# Runs every benchmark on all cores and again pinned to two (taskset -c 0,1),
# and writes their figures into docs/performance.md between the markers
# "<!-- figures -->" and "<!-- /figures -->": the table is the benchmarks' own
# output, never typed by hand. The full output goes to BUILD_DIR/bench-*.txt.
# Usage: bench/update_docs.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
bash "$here/bench/run_all.sh" "$build" | tee "$build/bench-all-cores.txt"
taskset -c 0,1 bash "$here/bench/run_all.sh" "$build" | tee "$build/bench-two-cores.txt"
python3 - "$here/docs/performance.md" "$build/bench-all-cores.txt" "$build/bench-two-cores.txt" "$(git -C "$here" rev-parse --short HEAD)" <<'PY'
import re, sys
doc, free, pinned, commit = sys.argv[1:5]

def figures(path):
    """Each line that states a figure against its goal: label -> (figure, goal, verdict)."""
    out, context = {}, open(path).read().splitlines()
    load = next((l[3:] for l in context if l.startswith("== on ")), "")
    for line in context:
        if line.startswith(" ") or "goal" not in line or not line.rstrip().endswith("met"):
            continue
        label, _, rest = line.partition(": ")
        goal = re.search(r"goal ([^:)]*)", rest).group(1).strip()
        verdict = "NOT met" if rest.rstrip().endswith("NOT met") else "met"
        figure = re.sub(r"\s*\(?,?\s*goal [^)]*\)?\s*$", "", rest).rstrip(" ,")
        out[label] = (figure, goal, verdict)
    return out, load

a, load_a = figures(free)
b, load_b = figures(pinned)
rows = ["| figure | goal | all cores | pinned to two cores |", "|---|---|---|---|"]
for label, (fig, goal, verdict) in a.items():
    pin = b.get(label)
    cell = lambda f, v: f"{f} (**{v}**)"
    rows.append(f"| {label} | {goal} | {cell(fig, verdict)} | {cell(pin[0], pin[2]) if pin else '—'} |")
table = "\n".join([f"Written by `bench/update_docs.sh` at commit {commit}: all cores ({load_a}); "
                   f"pinned ({load_b}).", "", *rows])
text = open(doc).read()
start, end = "<!-- figures -->", "<!-- /figures -->"
if start not in text or end not in text:
    sys.exit(f"{doc}: no {start} ... {end} markers")
head, rest = text.split(start, 1)
_, tail = rest.split(end, 1)
open(doc, "w").write(head + start + "\n" + table + "\n" + end + tail)
PY
echo "docs/performance.md: figures written"
