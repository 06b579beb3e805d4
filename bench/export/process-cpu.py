#!/usr/bin/env python3
"""Where the CPU time of one benchmark export goes, process by process.

Usage: process-cpu.py [--out BUILD-OUT] [--work DIR] [--cores LIST] [--runs N]

Runs BUILD-OUT/export_bench WORK --export-only (the clips are made first when
WORK lacks them), optionally under taskset -c LIST, and samples the CPU time
(user + system) and thread count of the engine and every helper it starts
every 20 ms. Prints per run: wall time, the exact CPU time of the whole
process tree and its context switches (getrusage of the waited children), and
each process's last sampled CPU time (a process's last 20 ms may be missed).
On a loaded machine compare CPU times rather than wall times.
"""

import argparse
import importlib.util
import os
import resource
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("side_by_side", os.path.join(HERE, "side-by-side.py"))
side_by_side = importlib.util.module_from_spec(_spec)
sys.path.insert(0, HERE)
_spec.loader.exec_module(side_by_side)

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_and_threads(pid):
    """(name, CPU seconds, threads) of a live process, or None."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except OSError:
        return None
    name = stat[stat.index("(") + 1:stat.rindex(")")]
    fields = stat[stat.rindex(")") + 2:].split()
    return name, (int(fields[11]) + int(fields[12])) / TICKS, int(fields[17])


def one_run(argv):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = {}
    while process.poll() is None:
        for pid in side_by_side.descendants(process.pid):
            sample = cpu_and_threads(pid)
            if sample is not None:
                name, cpu, threads = sample
                seen[pid] = (name, cpu, max(threads, seen.get(pid, (name, 0, 0))[2]))
        time.sleep(0.02)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
    switches = after.ru_nvcsw - before.ru_nvcsw + after.ru_nivcsw - before.ru_nivcsw
    if process.returncode != 0:
        sys.exit(f"failed ({process.returncode}): {' '.join(argv)}")
    print(f"wall {wall:6.2f} s  cpu {cpu:6.2f} s  context switches {switches}")
    for pid, (name, cpu, threads) in sorted(seen.items()):
        print(f"  {pid:>8} {name:<14} cpu {cpu:6.2f} s  threads up to {threads}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "build", "out"))
    parser.add_argument("--work", default="/tmp/export-side-by-side")
    parser.add_argument("--cores", help="core set for taskset -c (default: unpinned)")
    parser.add_argument("--runs", type=int, default=1)
    options = parser.parse_args()
    bench = os.path.join(os.path.abspath(options.out), "export_bench")
    work = os.path.abspath(options.work)
    os.makedirs(work, exist_ok=True)
    if not all(os.path.exists(os.path.join(work, clip)) for clip in ("a.mp4", "b.mp4", "c.mp4")):
        subprocess.run([bench, work, "--clips-only"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pin = ["taskset", "-c", options.cores] if options.cores else []
    for _ in range(options.runs):
        one_run(pin + [bench, work, "--export-only"])
    return 0


if __name__ == "__main__":
    sys.exit(main())
