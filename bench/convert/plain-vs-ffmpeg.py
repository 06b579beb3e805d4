#!/usr/bin/env python3
"""Plain conversion: the Basic editor's converter layer against the ffmpeg tool.

Usage: plain-vs-ffmpeg.py [--out BUILD-OUT] [--work DIR] [--runs N] [--seconds S] [--cores LIST ...] [--copies]
                          [--source NAME ...]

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

Sources that a converter must turn or widen as it converts them (--source,
several may be named; the ffmpeg tool turns them by their display matrix,
scales them to the size they fit in and pads them, in one scaling, as the
suite fits them):
  2160p-r90    3840x2160 30 fps H.264 at 40 Mbit/s tagged rotate=90 (a
               portrait phone clip);
  2160p        the same clip without the tag;
  2160p10-r270 3840x2160 30 fps 10-bit HEVC tagged rotate=270;
  hlg2160p-r90 the HDR clip above tagged rotate=90;
  1080p-r90    1920x1080 30 fps H.264 at 8 Mbit/s tagged rotate=90;
  hdv1440      1440x1080 30 fps MPEG-2 at 25 Mbit/s with 4:3 pixels.

With --copies, the 1080p30 case also times the ffmpeg tool with two more
copies of every picture in its pipeline (-vf copy,copy), the two copies a
picture goes through between our processes (decoder to engine, engine to
encoder): the time this design would take with nothing else lost. The three
programs take turns first; the figures compare each with plain ffmpeg.
"""
import argparse
import json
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


def make_source(name, path, seconds):
    """The source `name` at `path` (made once)."""
    if os.path.exists(path):
        return
    tone = ["-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={seconds}", "-ac", "2"]
    def encode(out, size, rate, codec):
        subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                        f"testsrc2=size={size}:rate={rate}:duration={seconds}", *tone, *codec,
                        "-c:a", "aac", "-b:a", "128k", "-shortest", out], check=True)
    def tagged(inner, rotation):
        subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", inner, "-c", "copy",
                        "-metadata:s:v", f"rotate={rotation}", path], check=True)
        os.remove(inner)
    inner = path + ".untagged.mp4"
    h264_4k = ["-c:v", "libx264", "-preset", "veryfast", "-b:v", "40M", "-pix_fmt", "yuv420p"]
    if name == "1080p30":
        encode(path, f"{SOURCE_WIDTH}x{SOURCE_HEIGHT}", 30,
               ["-c:v", "libx264", "-preset", "veryfast", "-b:v", "8M", "-pix_fmt", "yuv420p"])
    elif name == "hlg2160p":
        hlg_clip.make_hlg_clip(path, seconds)
    elif name == "2160p":
        encode(path, "3840x2160", 30, h264_4k)
    elif name == "2160p-r90":
        encode(inner, "3840x2160", 30, h264_4k)
        tagged(inner, 90)
    elif name == "2160p10-r270":
        encode(inner, "3840x2160", 30, ["-c:v", "libx265", "-preset", "ultrafast", "-b:v", "20M",
                                        "-pix_fmt", "yuv420p10le", "-x265-params", "log-level=error",
                                        "-tag:v", "hvc1"])
        tagged(inner, 270)
    elif name == "hlg2160p-r90":
        hlg_clip.make_hlg_clip(inner, seconds)
        tagged(inner, 90)
    elif name == "1080p-r90":
        encode(inner, f"{SOURCE_WIDTH}x{SOURCE_HEIGHT}", 30,
               ["-c:v", "libx264", "-preset", "veryfast", "-b:v", "8M", "-pix_fmt", "yuv420p"])
        tagged(inner, 90)
    elif name == "hdv1440":
        encode(path, "1440x1080", 30, ["-vf", "setsar=4/3", "-c:v", "mpeg2video", "-b:v", "25M",
                                       "-maxrate", "25M", "-bufsize", "9M", "-pix_fmt", "yuv420p"])
    else:
        sys.exit(f"unknown source {name}")


def shown_size(path):
    """The size a player shows the file's pictures at: square pixels, turned by its rotation."""
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=width,height,sample_aspect_ratio:stream_side_data=rotation",
                            "-of", "json", path], check=True, capture_output=True, text=True).stdout
    stream = json.loads(probe)["streams"][0]
    width, height = stream["width"], stream["height"]
    sar = stream.get("sample_aspect_ratio", "1:1")
    num, den = (int(v) for v in sar.split(":")) if ":" in sar else (1, 1)
    if num > 0 and den > 0 and num != den:
        width = round(width * num / den)
    rotation = next((int(d.get("rotation", 0)) for d in stream.get("side_data_list", []) if "rotation" in d), 0)
    if rotation % 180:
        width, height = height, width
    return width, height


def fitted(shown, width, height):
    """The shown picture fitted into width x height (even sizes, as the encoder wants)."""
    sw, sh = shown
    if sw * height <= sh * width:
        return max(2, round(sw * height / sh / 2) * 2), height
    return width, max(2, round(sh * width / sw / 2) * 2)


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
    parser.add_argument("--source", nargs="+", default=["1080p30"],
                        choices=["1080p30", "hlg2160p", "2160p", "2160p-r90", "2160p10-r270", "hlg2160p-r90",
                                 "1080p-r90", "hdv1440"])
    options = parser.parse_args()
    out = os.path.abspath(options.out)
    work = os.path.abspath(options.work)
    os.makedirs(work, exist_ok=True)
    for source_name in options.source:
        source = os.path.join(work, f"source-{source_name}-{options.seconds}s.mp4")
        make_source(source_name, source, options.seconds)
        print(f"=== source {source_name}: shown {shown_size(source)[0]}x{shown_size(source)[1]}", flush=True)
        compare(options, out, work, source, source_name.startswith("hlg"))
    return 0


def compare(options, out, work, source, hdr):
    """Every case and core set for one source."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    ours_file, ffmpeg_file = os.path.join(work, "ours.mp4"), os.path.join(work, "ffmpeg.mp4")
    shown = shown_size(source)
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
            fw, fh = fitted(shown, width, height)
            fit = f"scale={fw}:{fh},setsar=1"
            if (fw, fh) != (width, height):
                fit += f",pad={width}:{height}:(ow-iw)/2:(oh-ih)/2"
            if hdr:
                ffmpeg_argv[-1:-1] = ["-vf", f"scale={fw}:{fh}," + hlg_clip.SDR_RENDERING + fit[len(f"scale={fw}:{fh}"):]]
            elif fit != f"scale={width}:{height},setsar=1" or shown != (SOURCE_WIDTH, SOURCE_HEIGHT):
                ffmpeg_argv[-1:-1] = ["-vf", fit]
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


if __name__ == "__main__":
    sys.exit(main())
