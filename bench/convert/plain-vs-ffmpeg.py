#!/usr/bin/env python3
"""Plain conversion: the Basic editor's converter layer against the ffmpeg tool.

Usage: plain-vs-ffmpeg.py [--out BUILD-OUT] [--work DIR] [--runs N] [--seconds S] [--cores LIST ...] [--copies]
                          [--source 1080p30|hlg2160p]

A file of S seconds (default 30) of 1920x1080 30 fps H.264 at 8 Mbit/s with
stereo AAC sound is converted, with no edits, by plain_convert (the converter
layer, as the Basic editor converts) and by the ffmpeg tool with the same
output: libx264 at its default preset, size, frame rate, bit rate, AAC at the
same rate, channels and bit rate, MP4. Two cases: 1080p30 at 8 Mbit/s, and the
default profile (640x360, 25 fps, 2 Mbit/s, 128 kbit/s). The two programs
alternate (the first of each pair swapped every run), N runs each (default 5),
once for every core set (default: all cores, then taskset -c 0,1). Times are
whole processes; the medians and the per-run ratios ours/ffmpeg are printed
with the load average before and after each core set. A second line gives the
conversion alone as the Basic editor runs it for a file already added (from
the converter's start to its end, as plain_convert reports it) against the
whole ffmpeg process. A third gives the processor time (user and system, the
helpers' included) of each program, the figure that decides the wall time
once other work shares the cores.

With --source hlg2160p the source is a phone's HDR clip instead (3840x2160
30 fps HEVC Main10, BT.2020, HLG; bench/hdr/hlg_clip.py), converted to the
same two outputs; the ffmpeg tool scales it and then shows it for SDR with
zimg's zscale and Hable's curve (tonemap), as the suite does.

With --copies, the 1080p30 case also times the ffmpeg tool with two more
copies of every picture in its pipeline (-vf copy,copy), the two copies a
picture goes through between our processes (decoder to engine, engine to
encoder): the time this design would take with nothing else lost. The three
programs take turns first; the figures compare each with plain ffmpeg.
"""
import argparse
import os
import re
import resource
import statistics
import subprocess
import sys
import time
import importlib.util

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("hlg_clip", os.path.join(HERE, "..", "hdr", "hlg_clip.py"))
hlg_clip = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(hlg_clip)

SOURCE_WIDTH, SOURCE_HEIGHT = 1920, 1080

# name, width, height, frame rate, video bits, sample rate, channels, audio bits
CASES = [
    ("1080p30 H.264 8 Mbit/s", SOURCE_WIDTH, SOURCE_HEIGHT, 30, 8000000, 44100, 2, 128000),
    ("default profile 640x360", 640, 360, 25, 2000000, 44100, 2, 128000),
]


def processor_seconds():
    """User and system time of the children waited for so far (their own waited-for children included)."""
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed(argv, env=None):
    """The whole process's time, the conversion's alone when the program reports it, and the processor time."""
    start, cpu = time.monotonic(), processor_seconds()
    result = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, env=env)
    wall, cpu = time.monotonic() - start, processor_seconds() - cpu
    if result.returncode != 0:
        sys.exit(f"failed ({result.returncode}): {' '.join(argv)}\n{result.stderr}")
    reported = re.search(r"converted in ([0-9.]+) s", result.stdout)
    return wall, float(reported.group(1)) if reported else wall, cpu


def compared(ours, theirs):
    """The ratio of the medians, then the ratio of each run."""
    per_run = ", ".join(f"{o / t:.2f}" for o, t in zip(ours, theirs))
    return f"{statistics.median(ours) / statistics.median(theirs):.2f} (run by run: {per_run})"


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "build", "out"))
    parser.add_argument("--work", default="/tmp/plain-vs-ffmpeg")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--cores", nargs="*", default=["all", "0,1"],
                        help="core sets for taskset -c ('all' runs unpinned)")
    parser.add_argument("--copies", action="store_true",
                        help="also time ffmpeg with two more picture copies where the size is kept")
    parser.add_argument("--source", choices=["1080p30", "hlg2160p"], default="1080p30")
    options = parser.parse_args()
    out = os.path.abspath(options.out)
    work = os.path.abspath(options.work)
    os.makedirs(work, exist_ok=True)
    hdr = options.source == "hlg2160p"
    source = os.path.join(work, f"source-{options.source}-{options.seconds}s.mp4")
    if hdr and not os.path.exists(source):
        hlg_clip.make_hlg_clip(source, options.seconds)
    if not os.path.exists(source):
        subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                        f"testsrc2=size={SOURCE_WIDTH}x{SOURCE_HEIGHT}:rate=30:duration={options.seconds}",
                        "-f", "lavfi", "-i",
                        f"sine=frequency=440:sample_rate=44100:duration={options.seconds}", "-ac", "2",
                        "-c:v", "libx264", "-preset", "veryfast", "-b:v", "8M", "-pix_fmt", "yuv420p",
                        "-c:a", "aac", "-b:a", "128k", "-shortest", source], check=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    ours_file, ffmpeg_file = os.path.join(work, "ours.mp4"), os.path.join(work, "ffmpeg.mp4")

    for cores in options.cores:
        pin = [] if cores == "all" else ["taskset", "-c", cores]
        print(f"== cores: {cores}; load average before: {load()} ({os.cpu_count()} cores online)")
        for name, width, height, rate, vbits, srate, channels, abits in CASES:
            ours_argv = pin + [os.path.join(out, "plain_convert"), source, ours_file, str(width), str(height),
                               str(rate), str(vbits), str(srate), str(channels), str(abits)]
            ffmpeg_argv = pin + ["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", source, "-c:v", "libx264",
                                 "-b:v", str(vbits), "-s", f"{width}x{height}", "-r", str(rate), "-pix_fmt",
                                 "yuv420p", "-c:a", "aac", "-b:a", str(abits), "-ar", str(srate), "-ac",
                                 str(channels), "-f", "mp4", ffmpeg_file]
            if hdr:
                ffmpeg_argv[-1:-1] = ["-vf", f"scale={width}:{height}," + hlg_clip.SDR_RENDERING]
            argvs = {"ours": ours_argv, "ffmpeg": ffmpeg_argv}
            if options.copies and (width, height) == (SOURCE_WIDTH, SOURCE_HEIGHT):
                copies = ffmpeg_argv.index("-c:v")
                argvs["copies"] = ffmpeg_argv[:copies] + ["-vf", "copy,copy"] + ffmpeg_argv[copies:]
            who_all = list(argvs)
            times = {who: [] for who in who_all}
            cpu = {who: [] for who in who_all}
            converting = []  # ours: the conversion alone
            print(f"  {name}")
            for i in range(options.runs):
                # Each program in turn goes first; with two that is the usual swap every run.
                order = who_all[i % len(who_all):] + who_all[:i % len(who_all)]
                for who in order:
                    if who == "ours" and os.path.lexists(ours_file):
                        os.unlink(ours_file)  # the converter never writes over a file
                    wall, alone, used = timed(argvs[who], env if who == "ours" else None)
                    times[who].append(wall)
                    cpu[who].append(used)
                    if who == "ours":
                        converting.append(alone)
                    extra = f" (the conversion alone {alone:.2f} s)" if who == "ours" else ""
                    print(f"    run {i + 1} {who:6} {wall:7.2f} s, processor {used:6.2f} s{extra}", flush=True)
            ours, ffmpeg = statistics.median(times["ours"]), statistics.median(times["ffmpeg"])
            print(f"    median: ours {ours:.2f} s, ffmpeg {ffmpeg:.2f} s, "
                  f"ours/ffmpeg {compared(times['ours'], times['ffmpeg'])}", flush=True)
            print(f"    the conversion alone, as the Basic editor converts an added file: "
                  f"{statistics.median(converting):.2f} s, /ffmpeg {compared(converting, times['ffmpeg'])}", flush=True)
            print(f"    processor time: ours {statistics.median(cpu['ours']):.2f} s, ffmpeg "
                  f"{statistics.median(cpu['ffmpeg']):.2f} s, ours/ffmpeg {compared(cpu['ours'], cpu['ffmpeg'])}",
                  flush=True)
            if "copies" in times:
                print(f"    ffmpeg with two more copies: {statistics.median(times['copies']):.2f} s, "
                      f"/ffmpeg {compared(times['copies'], times['ffmpeg'])}; processor "
                      f"{statistics.median(cpu['copies']):.2f} s, /ffmpeg {compared(cpu['copies'], cpu['ffmpeg'])}",
                      flush=True)
        print(f"  load average after: {load()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
