#!/usr/bin/env python3
"""Exports and conversions in a row on a machine kept busy by other work.

Usage: busy-machine.py [--out build/out] [--runs 50] [--loops-per-core 2] [--nice 0] [--work DIR]

Starts busy loops (by default two per core, each a shell spinning on nothing)
and, while they run, RUNS exports and conversions one after the other, taking
turns:
  export   the Pro editor's engine (export_compare_run): an 8 s timeline of
           two clips with effects, a crossfade, an overlay picture and a
           caption at 640x360, H.264 and AAC in MP4 split every 3 s;
  convert  the Basic editor's converter layer (plain_convert): a 5 s 640x360
           clip with sound to 640x360 H.264 and AAC in MP4.
Prints each run's end, its time and the load average, then how many of the
runs finished and the whole time. The busy loops are stopped at the end, also
when a run fails or the script is interrupted. Exits 0 when every run finished.
Build the targets export_compare_run and plain_convert first.
"""
import argparse
import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from buildlinks import environment  # noqa: E402

# The clips of the export comparison, made the same way.
_spec = importlib.util.spec_from_file_location("compare_export", os.path.join(HERE, "compare-export.py"))
compare_export = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(compare_export)

FINISHED = 0  # CUTENGINE_CONVERT_FINISHED, the end message's argument
RUN_LIMIT_S = 600  # a run that takes longer has hung


def load():
    return "%.1f %.1f %.1f" % os.getloadavg()


def start_busy_loops(count, niceness):
    loops = []
    for _ in range(count):
        loops.append(subprocess.Popen(["nice", "-n", str(niceness), "sh", "-c", "while :; do :; done"],
                                      stdin=subprocess.DEVNULL, start_new_session=True))
    return loops


def stop_busy_loops(loops):
    for loop in loops:
        if loop.poll() is None:
            os.killpg(loop.pid, signal.SIGKILL)
    for loop in loops:
        loop.wait()


def run_export(out, clips, folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    env = environment(out, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run([os.path.join(out, "export_compare_run"), clips, os.path.join(folder, "film.mp4"),
                             "mp4", "libx264", "aac", "3000000", "640", "360"],
                            env=env, capture_output=True, text=True, timeout=RUN_LIMIT_S)
    ends = [line.split()[1] for line in result.stdout.splitlines() if line.startswith("end ")]
    ok = result.returncode == 0 and ends == [str(FINISHED)]
    parts = sorted(f for f in os.listdir(folder) if f.startswith("film_"))
    ok = ok and parts == ["film_0.mp4", "film_1.mp4", "film_2.mp4"]
    return ok, "end %s, parts %s %s" % (ends[0] if ends else "-", ",".join(parts), result.stderr.strip())


def run_convert(out, clips, folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    output = os.path.join(folder, "converted.mp4")
    result = subprocess.run([os.path.join(out, "plain_convert"), os.path.join(clips, "a.mp4"), output,
                             "640", "360", "25", "1000000", "44100", "2", "128000"],
                            env=environment(out), capture_output=True, text=True, timeout=RUN_LIMIT_S)
    ok = result.returncode == 0 and os.path.exists(output) and os.path.getsize(output) > 0
    return ok, (result.stdout.strip() + " " + result.stderr.strip()).strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default="build/out")
    parser.add_argument("--runs", type=int, default=50)
    parser.add_argument("--loops-per-core", type=int, default=2)
    parser.add_argument("--nice", type=int, default=0, help="niceness of the busy loops")
    parser.add_argument("--work", help="folder for the clips and outputs (a new temporary one by default)")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    work = args.work or tempfile.mkdtemp(prefix="busy-machine-")
    clips = os.path.join(work, "clips")
    compare_export.make_clips(clips)

    loops = start_busy_loops(args.loops_per_core * os.cpu_count(), args.nice)
    finished = 0
    started = time.monotonic()
    try:
        time.sleep(5)  # the load average follows the loops slowly
        print("%d busy loops (nice %d) on %d cores; load %s" % (len(loops), args.nice, os.cpu_count(), load()),
              flush=True)
        for run in range(args.runs):
            kind, job = ("export", run_export) if run % 2 == 0 else ("convert", run_convert)
            begin = time.monotonic()
            try:
                ok, note = job(out, clips, os.path.join(work, "run"))
            except subprocess.TimeoutExpired:
                ok, note = False, "no end within %d s" % RUN_LIMIT_S
            finished += 1 if ok else 0
            print("%2d %-7s %-6s %6.1f s  load %s  %s" % (run + 1, kind, "ok" if ok else "FAILED",
                                                         time.monotonic() - begin, load(), note if not ok else ""),
                  flush=True)
    finally:
        stop_busy_loops(loops)
    print("%d of %d finished in %.0f s; load after stopping the loops %s" %
          (finished, args.runs, time.monotonic() - started, load()))
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if finished == args.runs else 1


if __name__ == "__main__":
    sys.exit(main())
