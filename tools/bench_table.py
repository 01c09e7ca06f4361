#!/usr/bin/env python3
"""Prints Google Benchmark results (its JSON output) as the table docs/performance.md
keeps: each benchmark's time (its median where it was repeated) beside its baseline's
from the same run, and the ratio of the two. A benchmark's baseline is named in
BASELINES, or else found by name:
the "Baseline" benchmark of its group (BM_Physics_..., BM_Tween_...) with the same
arguments, else the first after it in the run's order with the same last argument, else
the first after it."""

import json
import re
import sys

# Where the names alone would pick the wrong one.
BASELINES = {
    "BM_Routines_100kResumeEveryFrame": "BM_Routines_Baseline_100kBareResumes",
    "BM_Hero_RagdollStep/tumbling": "BM_Hero_RagdollStep/resting",
    "BM_Hero_RagdollStep/resting": "BM_Hero/Baseline_SimulationAwake",
    "BM_Painting_HeldFrame/60": "BM_Painting_HeldFrame/0",
    "BM_Painting_HeldFrame/600": "BM_Painting_HeldFrame/0",
    "BM_Tween_Advance32kMixed": "BM_Tween_Baseline_DirectWrites/32000",
}
UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
RUN_OPTIONS = re.compile(r"/(iterations|repeats|min_time|manual_time|real_time)(:[^/]*)?")


def plain(name):
    return RUN_OPTIONS.sub("", name)


def group(name):
    return "_".join(name.split("/")[0].split("_")[:2])


def arguments(name):
    return name.split("/")[1:]


def read(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    # Each benchmark's median where it was repeated, else its one run, in the run's order.
    times, medians = {}, set()
    for r in runs:
        name = plain(r.get("run_name", r["name"]))
        if r.get("error_occurred") or name in medians:
            continue
        median = r.get("aggregate_name") == "median"
        if median or (name not in times and r.get("run_type", "iteration") == "iteration"):
            times[name] = r["real_time"] * UNITS[r["time_unit"]]
        if median:
            medians.add(name)
    return times


def baseline_of(name, names):
    if name in BASELINES:
        return BASELINES[name] if BASELINES[name] in names else None
    in_group = [n for n in names if "Baseline" in n and group(n) == group(name)]
    after = [n for n in names[names.index(name) + 1:] if n in in_group]
    alike = [n for n in in_group if arguments(n) == arguments(name)]
    last_alike = [n for n in after if arguments(n)[-1:] == arguments(name)[-1:]]
    return (alike or last_alike or after or [None])[0]


def shown(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def main(path):
    times = read(path)
    names = list(times)
    rows = [("benchmark", "time", "baseline, same run", "time", "ratio")]
    for name in names:
        if "Baseline" in name:
            continue
        base = baseline_of(name, names)
        if base is None:
            rows.append((name, shown(times[name]), "", "", ""))
        else:
            rows.append((name, shown(times[name]), base, shown(times[base]), f"{times[name] / times[base]:.2f} ×"))
    widths = [max(len(row[i]) for row in rows) for i in range(5)]
    for row in rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


if __name__ == "__main__":
    main(sys.argv[1])
