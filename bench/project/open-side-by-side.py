#!/usr/bin/env python3
"""Opening projects in the Pro editor on 8 and on 2 processors, in alternation,
optionally against an earlier build's editor.

  open-side-by-side.py [--out build/out] [--before OLD-OUT] [--runs 5]
                       [--work DIR] [--cases a,b,...]

Each run starts project_open_bench once per build and processor set
(taskset -c 0-7, then 0,1), one run each, so the builds and the processor
sets alternate; every start opens each case in a fresh editor. Prints every
run's figure, the medians, and each run's ratio of this build to the earlier
one. Build the target project_open_bench in each output folder first.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

CORES = (("8 cores", "0-7"), ("2 cores", "0,1"))


def run_once(out, cpus, work, media, cases):
    command = ["taskset", "-c", cpus, os.path.join(out, "project_open_bench"), "--runs", "1",
               "--work", work, "--media", media]
    if cases:
        command += ["--cases", cases]
    result = subprocess.run(command, cwd=out, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    figures = {}
    for line in result.stdout.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[0] == "1":
            try:
                figures[parts[1]] = float(parts[2])
            except ValueError:
                pass
    if result.returncode != 0:
        print("run failed (%d): %s" % (result.returncode, " ".join(command)), file=sys.stderr)
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default="build/out")
    parser.add_argument("--before")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--work")
    parser.add_argument("--cases", default="")
    options = parser.parse_args()
    work = options.work or tempfile.mkdtemp(prefix="open-bench-")
    media = os.path.join(work, "media")
    builds = [("this build", os.path.abspath(options.out))]
    if options.before:
        builds.append(("earlier build", os.path.abspath(options.before)))

    figures = {}  # (build, cores, case) -> [ms per run]
    for run in range(1, options.runs + 1):
        for cores, cpus in CORES:
            for build, out in builds:
                folder = os.path.join(work, "%s-%s" % (build.split()[0], cpus.replace(",", "_")))
                got = run_once(out, cpus, folder, media, options.cases)
                for case, ms in got.items():
                    figures.setdefault((build, cores, case), []).append(ms)
                    print("run %d  %-7s  %-13s  %-16s %9.0f ms" % (run, cores, build, case, ms), flush=True)

    cases = []
    for (_, _, case) in figures:
        if case not in cases:
            cases.append(case)
    print("\nmedians of %d runs (ms)" % options.runs)
    print("%-16s" % "case" + "".join("  %22s" % ("%s, %s" % (b, c)) for c, _ in CORES for b, _ in builds))
    for case in cases:
        row = "%-16s" % case
        for cores, _ in CORES:
            for build, _ in builds:
                values = figures.get((build, cores, case), [])
                row += "  %22.0f" % statistics.median(values) if values else "  %22s" % "-"
        print(row)
    if len(builds) == 2:
        print("\nthis build / earlier build, per run")
        for cores, _ in CORES:
            for case in cases:
                new = figures.get(("this build", cores, case), [])
                old = figures.get(("earlier build", cores, case), [])
                ratios = ["%.3f" % (n / o) for n, o in zip(new, old) if o > 0]
                if ratios:
                    print("%-7s %-16s %s" % (cores, case, " ".join(ratios)))


if __name__ == "__main__":
    main()
