#!/usr/bin/env python3
"""Quality and speed of VP9 encoder settings for the WebM profile at 1080p.

Usage: vp9-settings.py [--runs N] [--seconds S] [--work DIR] [--sources NAME ...] [--only TEXT ...]

Encodes 1920x1080 30 fps sources with libvpx-vp9 at the WebM profile's default
bit rate (2 Mbit/s, one pass), once per setting and run, the settings taking
turns, with the ffmpeg tool (the same libvpx and option names that "ffenc"
hands to the encoder: helpers/ffenc/EncoderTuning.cpp). For each setting and
source it prints the SSIM of the output against the source (dB, the ffmpeg
tool's ssim filter: -10 log10(1 - SSIM)), its difference from the reference
setting (the encoder's defaults: the good deadline at its default speed, what
the profile ran with before it moved to the real-time deadline), the median
wall time as times real time, the median CPU seconds (all threads), the speed
the busiest thread allows at most ("at most": the clip's length over that
thread's CPU seconds; an encoder cannot finish before its busiest thread has
done its work, however many cores are free) and the bit rate, with the load
average before and after. The machine is shared: compare medians, and read
the load beside them.

Sources, made at the start in the work folder:
  testsrc2  the ffmpeg tool's moving test pattern (what profile_bench exports)
  pan       a slow pan over a detailed 4K picture with light film grain, a
            stand-in for camera footage (harder to encode)
"""
import argparse
import math
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT, RATE = 1920, 1080, 30
BIT_RATE = 2000000  # the WebM profile's default "b"
SAMPLE_SECONDS = 0.2  # how often the encoder's threads are looked at
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# (name, options after -c:v libvpx-vp9). The first is the reference.
GOOD = ["-deadline", "good", "-row-mt", "1", "-tile-columns", "2"]
NOW = ["-lag-in-frames", "0"]  # no frames held back: each picture encoded as it comes
SETTINGS = [
    ("good, defaults (reference)", []),
    ("good, cpu-used 2, row-mt", GOOD + ["-cpu-used", "2"]),
    ("good, cpu-used 3, row-mt", GOOD + ["-cpu-used", "3"]),
    ("good, cpu-used 4, row-mt", GOOD + ["-cpu-used", "4"]),
    ("good, cpu-used 5, row-mt", GOOD + ["-cpu-used", "5"]),
    ("good, cpu-used 4, no row-mt", ["-deadline", "good", "-tile-columns", "2", "-cpu-used", "4"]),
    ("good, cpu-used 3, row-mt, lag 0", GOOD + ["-cpu-used", "3"] + NOW),
    ("good, cpu-used 4, row-mt, lag 0", GOOD + ["-cpu-used", "4"] + NOW),
    ("good, cpu-used 5, row-mt, lag 0", GOOD + ["-cpu-used", "5"] + NOW),
    ("realtime, cpu-used 5, row-mt", ["-deadline", "realtime", "-cpu-used", "5", "-row-mt", "1",
                                      "-tile-columns", "2"] + NOW),
    ("realtime, cpu-used 7, row-mt (shipped)", ["-deadline", "realtime", "-cpu-used", "7", "-row-mt", "1",
                                                "-tile-columns", "2"] + NOW),
]

SSIM_LINE = re.compile(r"SSIM .*All:([0-9.]+) \(([0-9.inf]+)\)")


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def run(args):
    subprocess.run(args, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)


def make_sources(work, seconds, names):
    sources = {}
    if "testsrc2" in names:
        path = os.path.join(work, "testsrc2.mkv")
        if not os.path.exists(path):
            run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                 f"testsrc2=size={WIDTH}x{HEIGHT}:rate={RATE}:duration={seconds}",
                 "-c:v", "libx264", "-preset", "veryfast", "-crf", "10", "-pix_fmt", "yuv420p", path])
        sources["testsrc2"] = path
    if "pan" in names:
        still = os.path.join(work, "detail.png")
        path = os.path.join(work, "pan.mkv")
        if not os.path.exists(still):
            run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                 "mandelbrot=size=3840x2160:rate=1:start_scale=0.004:maxiter=2048:outer=normalized_iteration_count",
                 "-frames:v", "1", still])
        if not os.path.exists(path):
            pan = (f"crop={WIDTH}:{HEIGHT}:x='(iw-{WIDTH})*t/{seconds}':y='(ih-{HEIGHT})*t/{seconds}',"
                   "noise=alls=2:allf=t,format=yuv420p")
            run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-loop", "1", "-framerate", str(RATE), "-i", still,
                 "-t", str(seconds), "-vf", pan, "-c:v", "libx264", "-preset", "veryfast", "-crf", "10", path])
        sources["pan"] = path
    return sources


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def thread_seconds(pid):
    """CPU seconds of each thread of a running process, by thread id."""
    seconds = {}
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            seconds[task] = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
    except OSError:
        pass  # ended, or a thread ended while it was read
    return seconds


def encode(source, options, out):
    """Encodes; returns (wall seconds, CPU seconds, the busiest thread's CPU
    seconds as last seen, sampled every SAMPLE_SECONDS)."""
    args = ["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", source, "-an", "-c:v", "libvpx-vp9",
            "-b:v", str(BIT_RATE)] + options + ["-f", "webm", out]
    cpu = children_cpu()
    start = time.monotonic()
    process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    threads = {}
    while process.poll() is None:
        threads.update(thread_seconds(process.pid))
        time.sleep(SAMPLE_SECONDS)
    if process.returncode != 0:
        raise subprocess.CalledProcessError(process.returncode, args)
    return time.monotonic() - start, children_cpu() - cpu, max(threads.values(), default=0.0)


def ssim_db(out, source):
    result = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-i", out, "-i", source, "-lavfi",
                             "[0:v][1:v]ssim", "-f", "null", "-"],
                            check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    match = SSIM_LINE.search(result.stderr)
    if not match:
        raise RuntimeError("no SSIM line from the ffmpeg tool")
    value = float(match.group(1))
    return float("inf") if value >= 1 else -10 * math.log10(1 - value)


def bit_rate(path, seconds):
    return os.path.getsize(path) * 8 / seconds / 1e6


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--work", help="folder for the sources and outputs (default: a new one, removed after)")
    parser.add_argument("--sources", nargs="+", default=["testsrc2", "pan"], choices=["testsrc2", "pan"])
    parser.add_argument("--only", nargs="+", help="settings whose name contains one of these (the reference always)")
    args = parser.parse_args()

    work = args.work or tempfile.mkdtemp(prefix="vp9-settings-")
    os.makedirs(work, exist_ok=True)
    settings = [s for i, s in enumerate(SETTINGS)
                if i == 0 or not args.only or any(text in s[0] for text in args.only)]
    try:
        sources = make_sources(work, args.seconds, args.sources)
        print(f"load average before: {load_average()} ({os.cpu_count()} cores online)", flush=True)
        figures = {}  # (setting, source) -> {"wall": [], "cpu": [], "ssim": [], "mbps": []}
        for number in range(1, args.runs + 1):
            for source_name, source in sources.items():
                for name, options in settings:
                    out = os.path.join(work, "out.webm")
                    wall, cpu, busiest = encode(source, options, out)
                    ssim = ssim_db(out, source)
                    entry = figures.setdefault((name, source_name),
                                               {"wall": [], "cpu": [], "busiest": [], "ssim": [], "mbps": []})
                    entry["wall"].append(wall)
                    entry["cpu"].append(cpu)
                    entry["busiest"].append(busiest)
                    entry["ssim"].append(ssim)
                    entry["mbps"].append(bit_rate(out, args.seconds))
                    print(f"run {number}  {source_name:<8} {name:<40} {wall:7.2f} s {args.seconds / wall:5.2f}x "
                          f"cpu {cpu:7.2f} s  busiest {busiest:6.2f} s  SSIM {ssim:6.3f} dB  {entry['mbps'][-1]:.2f} Mbit/s  "
                          f"load {load_average()}", flush=True)
        print(f"load average after: {load_average()}\n")
        print(f"{'source':<8} {'setting':<40} {'SSIM dB':>8} {'vs ref':>7} {'x real':>7} {'cpu s':>7} "
              f"{'at most':>7} {'Mbit/s':>6}  per run (x real time)")
        for source_name in sources:
            reference = statistics.median(figures[(settings[0][0], source_name)]["ssim"])
            for name, _ in settings:
                entry = figures[(name, source_name)]
                ssim = statistics.median(entry["ssim"])
                wall = statistics.median(entry["wall"])
                per_run = " ".join(f"{args.seconds / w:.2f}" for w in entry["wall"])
                busiest = statistics.median(entry["busiest"])
                print(f"{source_name:<8} {name:<40} {ssim:8.3f} {ssim - reference:+7.3f} "
                      f"{args.seconds / wall:6.2f}x {statistics.median(entry['cpu']):7.2f} "
                      f"{args.seconds / busiest if busiest > 0 else 0:6.2f}x "
                      f"{statistics.median(entry['mbps']):6.2f}  {per_run}")
    finally:
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
