#!/usr/bin/env python3
"""Writes the benchmarks' figures into a document between "<!-- figures -->" and
"<!-- /figures -->": every line of their output that states a figure against its
goal, from a run on all cores and one pinned to two.
Usage: figures_table.py DOC ALL_CORES_OUTPUT TWO_CORES_OUTPUT COMMIT"""
import re
import sys

REFERENCE = "(for reference, no goal)"


def figures(path):
    """label -> (figure, goal, verdict), in the order printed; and the run's load line."""
    out, lines = {}, open(path, encoding="utf-8").read().splitlines()
    load = next((line[len("== on "):] for line in lines if line.startswith("== on ")), "")
    for line in lines:
        label, _, rest = line.partition(": ")
        if not line.startswith(" ") and rest.endswith(REFERENCE):
            out[label] = (rest[: -len(REFERENCE)].rstrip(), "—", "")
            continue
        if line.startswith(" ") or "goal" not in line or not re.search(r"(: |NOT )met\)?\s*$", line):
            continue
        goal = re.search(r"goal ([^:)]*)", rest).group(1).strip()
        verdict = "NOT met" if "NOT met" in rest else "met"
        figure = re.sub(r"\s*\(?,?\s*goal [^)]*\)?\s*$", "", rest).rstrip(" ,")
        out[label] = (figure, goal, verdict)
    return out, load


def main(doc, free, pinned, commit):
    a, load_a = figures(free)
    b, load_b = figures(pinned)
    rows = ["| figure | goal | all cores | pinned to two cores |", "|---|---|---|---|"]
    for label in list(a) + [label for label in b if label not in a]:
        free_, pin = a.get(label), b.get(label)
        goal = (free_ or pin)[1]
        cell = lambda f: (f"{f[0]} (**{f[2]}**)" if f[2] else f[0]) if f else "—"
        rows.append(f"| {label} | {goal} | {cell(free_)} | {cell(pin)} |")
    table = "\n".join([f"Written by `bench/update_docs.sh` at commit {commit}: all cores ({load_a}); pinned ({load_b}).", "", *rows])
    text = open(doc, encoding="utf-8").read()
    start, end = "<!-- figures -->", "<!-- /figures -->"
    if start not in text or end not in text:
        sys.exit(f"{doc}: no {start} ... {end} markers")
    head, rest = text.split(start, 1)
    _, tail = rest.split(end, 1)
    open(doc, "w", encoding="utf-8").write(head + start + "\n" + table + "\n" + end + tail)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
