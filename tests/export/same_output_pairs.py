#!/usr/bin/env python3
"""Pairs of exports or conversions of different sources started together to one output name.

Usage: same_output_pairs.py [--out build/out] [--pairs 20] [--kinds convert export split] [--work DIR]

Each pair is two processes started at the same moment, each writing another
source to the same name in a fresh folder:
  convert  the Basic editor's converter layer (plain_convert): two 4 s clips
           with sound (different patterns and tones) to H.264 and AAC in MP4;
  export   the Pro editor's engine (export_compare_run): its 8 s timeline of
           two clips with effects, a crossfade, an overlay picture and a
           caption, from two different sets of clips, to H.264 and AAC in MP4;
  split    the same export split every 3 s into parts "film_0.mp4" ... .
The two runs of a pair write different picture sizes (320x180 and 256x144),
so a file shows whose it is. A pair passes when every file in its folder
decodes cleanly (the ffmpeg tool prints nothing at "-v error"), exactly one
run ended with success and every file of its output is its own, and the
other run failed giving a reason. Prints each pair, then per kind how many
runs finished, how many were refused because the name was taken, how many
failed otherwise, the files checked and those that did not decode cleanly.
Exits 0 when every pair passed. Build the targets plain_convert and
export_compare_run first.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SECONDS = 4  # of each conversion's source
SIZES = [(320, 180), (256, 144)]  # the first and the second run of a pair
RUN_LIMIT_S = 300  # a run that takes longer has hung
FINISHED = 0  # CUTENGINE_CONVERT_FINISHED, the export's end message argument
TAKEN = "already exists"  # in the reason of a run whose output name was taken
SPLIT_US = 3000000
SPLIT_PARTS = ["film_0.mp4", "film_1.mp4", "film_2.mp4"]  # of the 8 s timeline


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", *args], check=True)


def make_clip(path, pattern, tone, seconds):
    ffmpeg("-f", "lavfi", "-i", f"{pattern}=size=640x360:rate=25:duration={seconds}",
           "-f", "lavfi", "-i", f"sine=frequency={tone}:sample_rate=44100:duration={seconds}",
           "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "25",
           "-c:a", "aac", "-shortest", path)


def make_sources(work):
    """Per run of a pair: a clip to convert and a folder of clips to export."""
    sources = []
    for index, (a, b, tone) in enumerate([("testsrc2", "testsrc", 440), ("smptebars", "rgbtestsrc", 880)]):
        folder = os.path.join(work, "clips%d" % index)
        os.makedirs(folder, exist_ok=True)
        make_clip(os.path.join(folder, "a.mp4"), a, tone, 5)
        make_clip(os.path.join(folder, "b.mp4"), b, tone + 220, 5)
        ffmpeg("-f", "lavfi", "-i", f"{a}=size=300x200:rate=1", "-frames:v", "1", os.path.join(folder, "overlay.png"))
        clip = os.path.join(folder, "convert.mp4")
        make_clip(clip, b, tone, SECONDS)
        sources.append((clip, folder))
    return sources


def command(out, kind, source, output, size):
    clip, clips = source
    width, height = str(size[0]), str(size[1])
    if kind == "convert":
        return [os.path.join(out, "plain_convert"), clip, output, width, height, "25", "500000", "44100", "2",
                "96000"]
    split = str(SPLIT_US) if kind == "split" else "0"
    return [os.path.join(out, "export_compare_run"), clips, output, "mp4", "libx264", "aac", split, width, height]


def succeeded(kind, code, stdout):
    if kind == "convert":
        return code == 0
    ends = [line.split()[1] for line in stdout.splitlines() if line.startswith("end ")]
    return code == 0 and ends == [str(FINISHED)]


def decode_errors(path):
    """What the ffmpeg tool says decoding the whole file ("" when it decodes cleanly)."""
    result = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "null", "-"],
                            capture_output=True, text=True)
    text = (result.stdout + result.stderr).strip()
    if result.returncode != 0 and not text:
        text = "exit status %d" % result.returncode
    return text


def picture_size(path):
    result = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                             "stream=width,height", "-of", "csv=p=0", path], capture_output=True, text=True)
    fields = result.stdout.strip().split(",")
    return (int(fields[0]), int(fields[1])) if len(fields) == 2 and all(f.isdigit() for f in fields) else None


def run_pair(out, kind, sources, folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    output = os.path.join(folder, "film.mp4")
    env = dict(os.environ, LD_LIBRARY_PATH=out, QT_QPA_PLATFORM="offscreen")
    processes = [subprocess.Popen(command(out, kind, sources[i], output, SIZES[i]), env=env,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  text=True)
                 for i in range(2)]
    runs = []
    for process in processes:
        try:
            stdout, stderr = process.communicate(timeout=RUN_LIMIT_S)
        except subprocess.TimeoutExpired:
            process.kill()
            stdout, stderr = process.communicate()
            stderr += "\nno end within %d s" % RUN_LIMIT_S
        runs.append((succeeded(kind, process.returncode, stdout), stderr.strip()))
    return runs


def check_pair(kind, runs, folder):
    """The pair's problems (none: it passed), and per file the ffmpeg tool's errors."""
    problems = []
    files = sorted(os.listdir(folder))
    errors = {name: decode_errors(os.path.join(folder, name)) for name in files}
    for name, text in errors.items():
        if text:
            problems.append("%s does not decode cleanly: %s" % (name, text.splitlines()[0]))
    winners = [i for i, (ok, _) in enumerate(runs) if ok]
    if len(winners) != 1:
        problems.append("%d runs ended with success" % len(winners))
    expected = SPLIT_PARTS if kind == "split" else ["film.mp4"]
    for i in winners:
        for name in expected:
            path = os.path.join(folder, name)
            size = picture_size(path) if os.path.exists(path) else None
            if size != SIZES[i]:
                problems.append("run %d ended with success but %s is %s" %
                                (i + 1, name, "missing" if size is None else "%dx%d: not its own" % size))
    for i, (ok, reason) in enumerate(runs):
        # The drivers' last line says "...: <the reason>".
        if not ok and (not reason or reason.splitlines()[-1].endswith(":")):
            problems.append("run %d failed without a reason" % (i + 1))
    if winners and sorted(files) != sorted(expected):
        problems.append("the folder holds %s" % ", ".join(files))
    return problems, errors


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default="build/out")
    parser.add_argument("--pairs", type=int, default=20, help="pairs of each kind")
    parser.add_argument("--kinds", nargs="+", default=["convert", "export", "split"],
                        choices=["convert", "export", "split"])
    parser.add_argument("--work", help="folder for the sources and outputs (a new temporary one by default)")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    work = args.work or tempfile.mkdtemp(prefix="same-output-pairs-")
    sources = make_sources(work)
    failed_pairs = 0
    summary = []
    started = time.monotonic()
    for kind in args.kinds:
        finished = refused = other = checked = unclean = 0
        for pair in range(args.pairs):
            begin = time.monotonic()
            folder = os.path.join(work, "%s-%02d" % (kind, pair + 1))
            runs = run_pair(out, kind, sources, folder)
            problems, errors = check_pair(kind, runs, folder)
            finished += sum(1 for ok, _ in runs if ok)
            refused += sum(1 for ok, reason in runs if not ok and TAKEN in reason)
            other += sum(1 for ok, reason in runs if not ok and TAKEN not in reason)
            checked += len(errors)
            unclean += sum(1 for text in errors.values() if text)
            failed_pairs += 1 if problems else 0
            notes = ["run %d: %s" % (i + 1, "finished" if ok else (reason.splitlines() or ["failed"])[-1])
                     for i, (ok, reason) in enumerate(runs)]
            print("%-7s pair %2d  %-6s %5.1f s  %s" % (kind, pair + 1, "FAILED" if problems else "ok",
                                                      time.monotonic() - begin, "; ".join(notes)), flush=True)
            for problem in problems:
                print("        " + problem, flush=True)
        summary.append("%-7s %d pairs: %d runs finished, %d refused (name taken), %d failed otherwise; "
                       "%d files checked, %d did not decode cleanly" %
                       (kind, args.pairs, finished, refused, other, checked, unclean))
    print("\n".join(summary))
    print("%d of %d pairs failed; %.0f s" % (failed_pairs, args.pairs * len(args.kinds), time.monotonic() - started))
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if failed_pairs == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
