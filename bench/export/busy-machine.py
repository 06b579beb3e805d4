#!/usr/bin/env python3
"""Split exports, exports and conversions in a row on a machine kept busy by other work.

Usage: busy-machine.py [--out build/out] [--runs 50] [--loops-per-core 2] [--cores N] [--nice 0] [--work DIR]

Starts busy loops (by default two per core, each a shell spinning on nothing)
and, while they run, RUNS jobs one after the other, taking turns:
  split    the Pro editor's engine (export_compare_run): an 8 s timeline of
           two clips with effects, a crossfade, an overlay picture and a
           caption at 640x360, H.264 and AAC in MP4 split every 3 s;
  export   the same timeline to one file;
  convert  the Basic editor's converter layer (plain_convert): a 5 s 640x360
           clip with sound to 640x360 H.264 and AAC in MP4.
The cores are those the script may run on (its affinity, e.g. under taskset),
or --cores. Prints each run's end, its time and the load average, then how
many runs of each kind finished, were cancelled or failed (and how many of the
failures were for time: the engine gave up waiting on its encoder, or an
encoder was killed), and the whole time. The busy loops are stopped at the
end, also when a run fails or the script is interrupted. Exits 0 when every
run finished or was cancelled and none failed.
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
CANCELLED = 1  # CUTENGINE_CONVERT_CANCELLED
CONVERT_CANCELLED = "the conversion ended with 1:"  # plain_convert's words for reelshift::kConvertCancelled
# Reasons that say a job failed for time: a deadline on its encoder, or an
# encoder killed (by the engine or anything else).
TIME_FAILURES = ("in time", "made no progress", "was killed", "no end within")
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


def run_engine_export(out, clips, folder, split):
    """One export of the comparison timeline; (end, note): end is "ok", "cancelled" or "failed"."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    env = environment(out, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run([os.path.join(out, "export_compare_run"), clips, os.path.join(folder, "film.mp4"),
                             "mp4", "libx264", "aac", "3000000" if split else "0", "640", "360"],
                            env=env, capture_output=True, text=True, timeout=RUN_LIMIT_S)
    ends = [line.split()[1] for line in result.stdout.splitlines() if line.startswith("end ")]
    files = sorted(f for f in os.listdir(folder) if f.startswith("film"))
    expected = ["film_0.mp4", "film_1.mp4", "film_2.mp4"] if split else ["film.mp4"]
    note = "end %s, files %s %s" % (ends[0] if ends else "-", ",".join(files) or "none", result.stderr.strip())
    if result.returncode == 0 and ends == [str(CANCELLED)]:
        return "cancelled", note
    ok = result.returncode == 0 and ends == [str(FINISHED)] and files == expected
    return ("ok" if ok else "failed"), note


def run_split(out, clips, folder):
    return run_engine_export(out, clips, folder, True)


def run_export(out, clips, folder):
    return run_engine_export(out, clips, folder, False)


def run_convert(out, clips, folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    output = os.path.join(folder, "converted.mp4")
    result = subprocess.run([os.path.join(out, "plain_convert"), os.path.join(clips, "a.mp4"), output,
                             "640", "360", "25", "1000000", "44100", "2", "128000"],
                            env=environment(out), capture_output=True, text=True, timeout=RUN_LIMIT_S)
    note = (result.stdout.strip() + " " + result.stderr.strip()).strip()
    if CONVERT_CANCELLED in result.stderr:
        return "cancelled", note
    ok = result.returncode == 0 and os.path.exists(output) and os.path.getsize(output) > 0
    return ("ok" if ok else "failed"), note


def cores_to_use():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default="build/out")
    parser.add_argument("--runs", type=int, default=50)
    parser.add_argument("--loops-per-core", type=int, default=2)
    parser.add_argument("--cores", type=int, help="cores to load (default: those the script may run on)")
    parser.add_argument("--nice", type=int, default=0, help="niceness of the busy loops")
    parser.add_argument("--work", help="folder for the clips and outputs (a new temporary one by default)")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    work = args.work or tempfile.mkdtemp(prefix="busy-machine-")
    clips = os.path.join(work, "clips")
    compare_export.make_clips(clips)

    cores = args.cores or cores_to_use()
    loops = start_busy_loops(args.loops_per_core * cores, args.nice)
    kinds = [("split", run_split), ("export", run_export), ("convert", run_convert)]
    tally = {kind: {"ok": 0, "cancelled": 0, "failed": 0, "for time": 0, "seconds": []} for kind, _ in kinds}
    loads = []
    started = time.monotonic()
    try:
        time.sleep(5)  # the load average follows the loops slowly
        print("%d busy loops (nice %d) on %d cores; load %s" % (len(loops), args.nice, cores, load()), flush=True)
        for run in range(args.runs):
            kind, job = kinds[run % len(kinds)]
            begin = time.monotonic()
            try:
                end, note = job(out, clips, os.path.join(work, "run"))
            except subprocess.TimeoutExpired:
                end, note = "failed", "no end within %d s" % RUN_LIMIT_S
            seconds = time.monotonic() - begin
            counts = tally[kind]
            counts[end] += 1
            counts["seconds"].append(seconds)
            if end == "failed" and any(words in note for words in TIME_FAILURES):
                counts["for time"] += 1
            loads.append(os.getloadavg()[0])
            print("%2d %-7s %-9s %6.1f s  load %s  %s" % (run + 1, kind, end if end != "ok" else "finished",
                                                         seconds, load(), note if end != "ok" else ""),
                  flush=True)
    finally:
        stop_busy_loops(loops)
    for kind, _ in kinds:
        counts = tally[kind]
        times = sorted(counts["seconds"])
        if not times:
            continue
        print("%-7s %2d runs: %d finished, %d cancelled, %d failed (%d for time); %.1f s median, %.1f s longest" %
              (kind, len(times), counts["ok"], counts["cancelled"], counts["failed"], counts["for time"],
               times[len(times) // 2], times[-1]))
    failed = sum(counts["failed"] for counts in tally.values())
    print("%d of %d finished or cancelled, %d failed, in %.0f s; load during the runs %.1f-%.1f, "
          "after stopping the loops %s" % (args.runs - failed, args.runs, failed, time.monotonic() - started,
                                           min(loads, default=0), max(loads, default=0), load()))
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
