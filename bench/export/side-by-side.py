#!/usr/bin/env python3
"""Side-by-side export benchmark: our engine, MLT's melt and libx264 alone.

Usage: side-by-side.py [--out BUILD-OUT] [--old OLD-OUT] [--work DIR] [--runs N] [--cores LIST ...]

BUILD-OUT holds export_bench, x264_floor, ffdec, ffenc and the engine (default:
build/out of this checkout). The same timeline (three 10 s 1280x720 25 fps clips
with sound, a 1 s crossfade, brightness on the second clip, a caption over the
first 5 s; 725 frames) is exported to H.264 (libx264, preset medium) and AAC
by our engine (export_bench --export-only) and by melt (benchmark.mlt.in);
x264_floor encodes our export's 725 pictures again from 4:2:0 in memory. Runs
alternate (ours, melt[, old], floor, then the same order rotated by one, ...), N of each, once
for every core set (default: all cores, then taskset -c 0,1). Wall times are
whole processes (start-up and probes included) except the floor's, which is
its encoding alone. Peak memory is the largest sum, at one sampling moment
(every 50 ms), of the proportional set sizes of the process and all of its
descendants (/proc/PID/smaps_rollup).

With --old, an older build's engine and helpers (e.g. /work/base-ec15992-out)
run the same export_bench in the alternation too, and new/old is printed.
"""
import argparse
import os
import statistics
import subprocess
import sys
import threading
import time

from buildlinks import environment, link_build

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = 725


def descendants(pid):
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        try:
            for task in os.listdir(f"/proc/{p}/task"):
                with open(f"/proc/{p}/task/{task}/children") as f:
                    todo.extend(int(c) for c in f.read().split())
        except OSError:
            pass
    return found


def pss_kb(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return 0


def run(argv, env=None):
    """(wall seconds, standard output, peak summed PSS in MB) of one command."""
    start = time.monotonic()
    process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
    peak = [0]
    done = threading.Event()

    def sample():
        while not done.is_set():
            peak[0] = max(peak[0], sum(pss_kb(p) for p in descendants(process.pid)))
            done.wait(0.05)

    sampler = threading.Thread(target=sample)
    sampler.start()
    output, _ = process.communicate()
    wall = time.monotonic() - start
    done.set()
    sampler.join()
    if process.returncode != 0:
        sys.exit(f"failed ({process.returncode}): {' '.join(argv)}")
    return wall, output, peak[0] / 1024.0


def frame_count(path):
    return subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                           "stream=nb_read_packets", "-of", "csv=p=0", path],
                          capture_output=True, text=True).stdout.strip()


def field(output, name):
    words = output.split()
    return float(words[words.index(name) + 1])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "build", "out"))
    parser.add_argument("--old", help="an older build output folder to compare with")
    parser.add_argument("--work", default="/tmp/export-side-by-side")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--cores", nargs="*", default=["all", "0,1"],
                        help="core sets for taskset -c ('all' runs unpinned)")
    options = parser.parse_args()
    out = os.path.abspath(options.out)
    work = os.path.abspath(options.work)
    os.makedirs(work, exist_ok=True)
    subprocess.run(["bash", os.path.join(HERE, "setup-melt.sh")], check=True)
    subprocess.run([os.path.join(out, "export_bench"), work, "--clips-only"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(HERE, "benchmark.mlt.in")) as f:
        timeline = f.read().replace("@FOLDER@", work)
    mlt = os.path.join(work, "benchmark.mlt")
    with open(mlt, "w") as f:
        f.write(timeline)

    # melt draws its caption with Qt: offscreen, with a display name so that
    # its text module loads without an X server.
    melt_env = dict(os.environ, QT_QPA_PLATFORM="offscreen", DISPLAY=os.environ.get("DISPLAY", ":99"))
    ours_env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    old_argv = []
    if options.old:
        old_bin = os.path.join(work, "old-bin")
        old_argv = [link_build(options.old, os.path.join(out, "export_bench"), old_bin), work, "--export-only"]
        old_env = environment(old_bin, QT_QPA_PLATFORM="offscreen")
    ours_file, melt_file = os.path.join(work, "export.mp4"), os.path.join(work, "melt.mp4")

    for cores in options.cores:
        pin = [] if cores == "all" else ["taskset", "-c", cores]
        threads = len(os.sched_getaffinity(0)) if cores == "all" else len(
            {c for part in cores.split(",") for c in (range(int(part.split("-")[0]), int(part.split("-")[-1]) + 1))})
        melt_argv = pin + ["melt", "-silent", mlt, "-consumer", "avformat:" + melt_file, "vcodec=libx264",
                           "preset=medium", "acodec=aac", "ab=128k", f"real_time=-{threads}"]
        ours_argv = pin + [os.path.join(out, "export_bench"), work, "--export-only"]
        floor_argv = pin + [os.path.join(out, "x264_floor"), ours_file, str(FRAMES)]
        times = {"ours": [], "melt": [], "floor": [], "old": []}
        peaks = {"ours": [], "melt": [], "old": []}
        print(f"== cores: {cores} ({threads} threads for melt's rendering)")
        for i in range(options.runs):
            order = ["ours", "melt"] + (["old"] if old_argv else [])
            order = order[i % len(order):] + order[:i % len(order)]
            for name in order + ["floor"]:
                if name == "old":
                    wall, output, peak = run(pin + old_argv, old_env)
                    print(f"  run {i + 1} old   {wall:6.2f} s (export alone {field(output, 'export_seconds'):.2f} s, "
                          f"end {int(field(output, 'end'))}), peak {peak:.0f} MB")
                elif name == "ours":
                    wall, output, peak = run(ours_argv, ours_env)
                    print(f"  run {i + 1} ours  {wall:6.2f} s (export alone {field(output, 'export_seconds'):.2f} s, "
                          f"end {int(field(output, 'end'))}), peak {peak:.0f} MB")
                elif name == "melt":
                    wall, output, peak = run(melt_argv, melt_env)
                    print(f"  run {i + 1} melt  {wall:6.2f} s, peak {peak:.0f} MB")
                else:
                    _, output, _ = run(floor_argv)
                    wall = field(output, "floor_seconds")
                    print(f"  run {i + 1} floor {wall:6.2f} s (libx264 alone, {int(field(output, 'frames'))} "
                          f"pictures in memory)")
                times[name].append(wall)
                if name in peaks:
                    peaks[name].append(peak)
        med = {k: statistics.median(v) for k, v in times.items() if v}
        pairs = [o / m for o, m in zip(times["ours"], times["melt"])]
        print(f"  median: ours {med['ours']:.2f} s, melt {med['melt']:.2f} s, floor {med['floor']:.2f} s")
        print(f"  ours/melt {med['ours'] / med['melt']:.2f} (run by run: {', '.join(f'{p:.2f}' for p in pairs)})")
        print(f"  ours/floor {med['ours'] / med['floor']:.2f}")
        if old_argv:
            pairs = [o / m for o, m in zip(times["ours"], times["old"])]
            print(f"  old {med['old']:.2f} s; new/old {med['ours'] / med['old']:.2f} "
                  f"(run by run: {', '.join(f'{p:.2f}' for p in pairs)}); old peak {max(peaks['old']):.0f} MB")
        print(f"  frames: ours {frame_count(ours_file)}, melt {frame_count(melt_file)} (expected {FRAMES})")
        print(f"  peak memory (summed PSS, engine and helpers): ours {max(peaks['ours']):.0f} MB; "
              f"melt {max(peaks['melt']):.0f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
