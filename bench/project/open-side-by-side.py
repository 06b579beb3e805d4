#!/usr/bin/env python3
"""Opening projects in the Pro editor on 8 and on 2 processors, in alternation,
optionally against an earlier build's editor.

  open-side-by-side.py [--out build/out] [--before OLD-OUT] [--runs 5]
                       [--work DIR] [--cases a,b,...] [--cores 8,2]
                       [--timeout SECONDS]

Each run starts project_open_bench once per build, processor set (taskset
-c 0-7 for 8 cores, 0,1 for 2) and case, so the builds and the processor sets
alternate; every start opens its case in a fresh editor. A start that has
not ended within the timeout is stopped and counted as "over" it (an opening
that takes hours). "rows" among the cases names every long-row case. Prints
every run's figure, the medians, and each run's ratio of this build to the
earlier one. Build the target project_open_bench in each output folder first.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

CORES = {"8": ("8 cores", "0-7"), "2": ("2 cores", "0,1")}
DEFAULT_CASES = ["media15", "media15-again", "clips500", "clips2000", "clips2000-again"]
ROW_CASES = ["%s-%d" % (row, clips) for row in ("main", "overlay", "caption", "sound")
             for clips in (1024, 2000, 10000, 100000)]
OVER = float("inf")  # an opening stopped at the timeout


def run_once(out, cpus, work, media, case, timeout):
    """The case's figure in ms (OVER past the timeout, None when it failed),
    and the alerts' first lines."""
    command = ["taskset", "-c", cpus, os.path.join(out, "project_open_bench"), "--runs", "1",
               "--work", work, "--media", media, "--cases", case]
    try:
        result = subprocess.run(command, cwd=out, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                timeout=timeout)
    except subprocess.TimeoutExpired:
        return OVER, ""
    for line in result.stdout.splitlines():
        parts = line.split(None, 6)
        if len(parts) >= 3 and parts[0] == "1" and parts[1] == case:
            try:
                return float(parts[2]), parts[6] if len(parts) > 6 else ""
            except ValueError:
                pass
    print("run failed (%d): %s" % (result.returncode, " ".join(command)), file=sys.stderr)
    return None, ""


def shown(ms, timeout):
    return "> %.0f s" % timeout if ms == OVER else "%.0f ms" % ms


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default="build/out")
    parser.add_argument("--before")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--work")
    parser.add_argument("--cases", default="")
    parser.add_argument("--cores", default="8,2")
    parser.add_argument("--timeout", type=float, default=3600)
    options = parser.parse_args()
    cases = []
    for case in (options.cases.split(",") if options.cases else DEFAULT_CASES):
        cases += ROW_CASES if case == "rows" else [case]
    core_sets = [CORES[n] for n in options.cores.split(",")]
    work = options.work or tempfile.mkdtemp(prefix="open-bench-")
    media = os.path.join(work, "media")
    builds = [("this build", os.path.abspath(options.out))]
    if options.before:
        builds.append(("earlier build", os.path.abspath(options.before)))

    figures = {}  # (build, cores, case) -> [ms per run]
    over = set()  # (build, cores, case) stopped at the timeout: not started again
    for run in range(1, options.runs + 1):
        for case in cases:
            for cores, cpus in core_sets:
                for build, out in builds:
                    key = (build, cores, case)
                    if key in over:
                        continue
                    folder = os.path.join(work, "%s-%s" % (build.split()[0], cpus.replace(",", "_")))
                    ms, alerts = run_once(out, cpus, folder, media, case, options.timeout)
                    if ms is None:
                        continue
                    if ms == OVER:
                        over.add(key)
                    figures.setdefault(key, []).append(ms)
                    print("run %d  %-7s  %-13s  %-16s %12s  %s" % (run, cores, build, case,
                                                                   shown(ms, options.timeout), alerts), flush=True)

    print("\nmedians of %d runs (ms)" % options.runs)
    print("%-16s" % "case" + "".join("  %22s" % ("%s, %s" % (b, c)) for c, _ in core_sets for b, _ in builds))
    for case in cases:
        row = "%-16s" % case
        for cores, _ in core_sets:
            for build, _ in builds:
                values = figures.get((build, cores, case), [])
                if (build, cores, case) in over:
                    row += "  %22s" % ("> %.0f s" % options.timeout)
                else:
                    row += "  %22.0f" % statistics.median(values) if values else "  %22s" % "-"
        print(row)
    if len(builds) == 2:
        print("\nthis build / earlier build, per run")
        for cores, _ in core_sets:
            for case in cases:
                new = figures.get(("this build", cores, case), [])
                old = figures.get(("earlier build", cores, case), [])
                ratios = ["%.3f" % (n / o) for n, o in zip(new, old) if 0 < o < OVER and n < OVER]
                if ratios:
                    print("%-7s %-16s %s" % (cores, case, " ".join(ratios)))


if __name__ == "__main__":
    main()
