#!/usr/bin/env python3
"""Exports one short timeline with two builds of the engine and compares them.

Usage: compare-export.py OLD-OUT NEW-OUT [--work DIR] [--driver PROGRAM]

OLD-OUT and NEW-OUT are build output folders (the one holding
libCutEngine_mac.so, ffdec and ffenc). The driver (export_compare_run, by
default the one in NEW-OUT) is copied beside links to each build's helpers and
libraries, since the engine starts its helpers from its program's folder.

Three exports per build:
  rgba    Matroska, PNG pictures (the engine's 32-bit pictures, lossless) and
          16-bit PCM: every picture and every sample must be identical.
  yuv420  Matroska, FFV1 in 4:2:0 (lossless after "ffenc"'s conversion) and
          PCM: pictures within 1 per channel, sound identical.
  split   MP4, H.264 and AAC split every 3 s: the same end message argument,
          the same part files with the same frame counts.
Exits 0 when everything matches, 1 otherwise.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

from buildlinks import environment, link_build

WIDTH, HEIGHT = 640, 360
RUNS = {
    # name: (container, extension, video codec, audio codec, split µs)
    "rgba": ("matroska", "mkv", "png", "pcm_s16le", 0),
    "yuv420": ("matroska", "mkv", "ffv1", "pcm_s16le", 0),
    "split": ("mp4", "mp4", "libx264", "aac", 3000000),
}


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", *args], check=True)


def make_clips(folder):
    os.makedirs(folder, exist_ok=True)
    clips = {
        "a.mp4": ("testsrc2", 440),
        "b.mp4": ("testsrc", 660),
    }
    for name, (source, tone) in clips.items():
        path = os.path.join(folder, name)
        if os.path.exists(path):
            continue
        ffmpeg("-f", "lavfi", "-i", f"{source}=size={WIDTH}x{HEIGHT}:rate=25:duration=5",
               "-f", "lavfi", "-i", f"sine=frequency={tone}:sample_rate=44100:duration=5",
               "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "25",
               "-c:a", "aac", "-shortest", path)
    picture = os.path.join(folder, "overlay.png")
    if not os.path.exists(picture):
        ffmpeg("-f", "lavfi", "-i", "testsrc2=size=300x200:rate=1", "-frames:v", "1", picture)


def export(bin_folder, clips, run, out_folder):
    container, ext, video, audio, split = RUNS[run]
    shutil.rmtree(out_folder, ignore_errors=True)
    os.makedirs(out_folder)
    env = environment(bin_folder, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run([os.path.join(bin_folder, "export_compare_run"), clips,
                             os.path.join(out_folder, "film." + ext), container, video, audio, str(split),
                             str(WIDTH), str(HEIGHT)], env=env, capture_output=True, text=True)
    end = None
    for line in result.stdout.splitlines():
        if line.startswith("end "):
            end = int(line.split()[1])
    if result.returncode != 0:
        print(result.stderr, file=sys.stderr)
    return end


def decode(path, what, pix_fmt=None):
    """A pipe of raw pictures (in pix_fmt) or 16-bit samples."""
    args = ["ffmpeg", "-nostdin", "-v", "error", "-i", path]
    if what == "video":
        args += ["-map", "0:v:0", "-f", "rawvideo", "-pix_fmt", pix_fmt, "-"]
    else:
        args += ["-map", "0:a:0", "-f", "s16le", "-"]
    return subprocess.Popen(args, stdout=subprocess.PIPE)


def read_exactly(stream, size):
    data = bytearray()
    while len(data) < size:
        chunk = stream.read(size - len(data))
        if not chunk:
            break
        data += chunk
    return bytes(data)


def compare_pictures(old, new, pix_fmt, frame_bytes):
    """(frames old, frames new, identical frames, largest difference, first differing frame)."""
    a, b = decode(old, "video", pix_fmt), decode(new, "video", pix_fmt)
    counts, same, largest, first = [0, 0], 0, 0, None
    index = 0
    while True:
        x, y = read_exactly(a.stdout, frame_bytes), read_exactly(b.stdout, frame_bytes)
        counts[0] += len(x) == frame_bytes
        counts[1] += len(y) == frame_bytes
        if len(x) < frame_bytes or len(y) < frame_bytes:
            break
        if x == y:
            same += 1
        else:
            largest = max(largest, max(abs(p - q) for p, q in zip(x, y)))
            if first is None:
                first = index
        index += 1
    for p in (a, b):
        p.stdout.read()
        p.wait()
    return counts[0], counts[1], same, largest, first


def same_sound(old, new):
    a, b = decode(old, "audio"), decode(new, "audio")
    x, y = a.stdout.read(), b.stdout.read()
    a.wait()
    b.wait()
    return x == y and len(x) > 0, len(x) // 2, len(y) // 2


def frame_count(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                          "stream=nb_read_packets", "-of", "csv=p=0", path], capture_output=True, text=True).stdout
    return out.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--work", help="work folder (default: a fresh one under /tmp, removed after)")
    parser.add_argument("--driver", help="export_compare_run to use (default: the one in NEW)")
    options = parser.parse_args()
    driver = options.driver or os.path.join(options.new, "export_compare_run")
    if not os.path.isfile(driver):
        sys.exit(f"no driver program at {driver}: build the target export_compare_run")
    work = options.work or tempfile.mkdtemp(prefix="export-compare-")
    os.makedirs(work, exist_ok=True)
    clips = os.path.join(work, "clips")
    make_clips(clips)
    sides = {"old": options.old, "new": options.new}
    for side, out in sides.items():
        link_build(out, driver, os.path.join(work, side + "-bin"))

    ok = True
    for run, (container, ext, video, audio, split) in RUNS.items():
        ends = {}
        for side in sides:
            ends[side] = export(os.path.join(work, side + "-bin"), clips, run, os.path.join(work, side, run))
        folders = {side: os.path.join(work, side, run) for side in sides}
        parts = {side: sorted(os.listdir(folders[side])) for side in sides}
        line = f"{run}: end old {ends['old']} new {ends['new']}; parts {parts['new']}"
        good = ends["old"] is not None and ends["old"] == ends["new"] and parts["old"] == parts["new"]
        if run == "split":
            counts = {side: [frame_count(os.path.join(folders[side], p)) for p in parts[side]] for side in sides}
            line += f"; frames old {counts['old']} new {counts['new']}"
            good = good and counts["old"] == counts["new"]
        else:
            old_file, new_file = (os.path.join(folders[s], "film." + ext) for s in ("old", "new"))
            pix_fmt, frame_bytes, allowed = (("bgra", WIDTH * HEIGHT * 4, 0) if run == "rgba" else
                                             ("yuv420p", WIDTH * HEIGHT * 3 // 2, 1))
            n_old, n_new, same, largest, first = compare_pictures(old_file, new_file, pix_fmt, frame_bytes)
            sound, samples_old, samples_new = same_sound(old_file, new_file)
            line += (f"; frames old {n_old} new {n_new}, identical {same}, largest difference {largest}"
                     f" (allowed {allowed})" + (f", first differing frame {first}" if first is not None else "") +
                     f"; sound {'identical' if sound else 'DIFFERENT'} ({samples_old} / {samples_new} samples)")
            good = good and n_old == n_new and n_old > 0 and largest <= allowed and sound
        print(("OK    " if good else "FAIL  ") + line)
        ok = ok and good
    if not options.work:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"outputs kept in {work}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
