#!/usr/bin/env python3
"""How soon the Pro editor's preview shows the right picture after a cut into
a clip and after a seek into it, while playing: the time a person watching
waits for the picture of the time heard.

Usage: preview-cut-seek.py [--out BUILD-OUT] [--runs 1] [--cores all 0,1]
                           [--sources sdr2160p hlg2160p-rot90] [--seconds 6]
                           [--interval 0.05] [--work /tmp/preview-cut-seek]

The sources are preview-clock.py's timed clips (a frame-number grid in the
picture, three tones a frame in the sound; made once in the work folder),
and a 4 s 1920x1080 H.264 timed clip for the cut. Each run is one case in
its own Xvfb, pinned with taskset -c for a core set other than "all"
(preview_session.py), the editor with the SDL disk sound driver:
  cut   a 4 s 1080p clip and, right after it on the main video row, the
        source; the timeline is played in preview mode from its start. The
        cut is the moment the sound heard passes from the 1080p clip to the
        source (its frame number falls back).
  seek  the source alone on the row, played in preview mode; 3 s after the
        picture first moves, a click on the preview's progress bar at 12 s
        of its 20 s. The seek is the moment of the click.
From then on, for --seconds, the script grabs the preview view every
--interval seconds and reads the frame number it shows (the source's grid
read where the source's picture lies; before the cut, the 1080p clip's).
It prints, after the cut or seek:
  first     the time until a picture of the new place shows (a frame of the
            source: after a cut, one read where the source lies that is not
            the 1080p clip's last frames; after a seek, one within 2 s of
            12 s or later);
  right     the time until the picture shown is within 0.5 s of the clip
            time heard (the sound's frame at the grab's moment) and stays so
            for the next 3 grabs;
  black     the share of the grabs up to "right" that read nothing (black
            or no picture);
  frames    the frames read in the first second after "first", distinct;
  held      from "first" to the end, the longest a picture stayed on
            screen (black joins the picture before it);
  rate      from "first" to the end, the distinct frames read a second
            (at most one a grab).
A grab's moment is known to half its time and the sound's to 2 ms; the
figures are to about one --interval.
"""
import json
import os
import statistics
import subprocess
import sys
import time

import preview_session as ps
import timed_clip as tc

clock = ps.load("preview_clock", "preview", "preview-clock.py")

CUT_CLIP_SECONDS = 4
SEEK_TO = 12.0
RIGHT_FRAMES = 15  # 0.5 s
SETTLED_GRABS = 3


def cut_clip(work):
    path = os.path.join(work, "clip1080p30-timed-%ds.mp4" % CUT_CLIP_SECONDS)
    if not os.path.exists(path):
        ps.idle_cpu.make_clip(path, CUT_CLIP_SECONDS, picture=tc.picture_source(1920, 1080, CUT_CLIP_SECONDS),
                              sound=tc.sound_source(CUT_CLIP_SECONDS))
    return path


def pro_with_clips(session, options, clips):
    """The Pro editor with the clips one after the other on the main row."""
    import cutdesk_e2e as e2e
    import pro_driver as pro
    editor = pro.ProEditor(session, options.suite)
    cells = editor.import_files(clips)
    at = 0.0
    for n, cell in enumerate(cells):
        editor.drag_to_row(cell, "AxisVideo", at + 0.5)
        e2e.wait_for(lambda: len(editor.row_items("AxisVideo")) == n + 1, timeout=60,
                     what="clip %d on the main video row" % (n + 1))
        start, length = sorted(editor.item_times("AxisVideo"))[-1]
        at = start + length
    return editor


def read_grab(pixels, box, layouts):
    """(frame, layout index) of the first layout whose grid reads, or None."""
    for index, (stored, turn) in enumerate(layouts):
        frame = tc.read_frame(pixels, tc.shown_rect(box, stored, turn), stored, turn)
        if frame is not None:
            return frame, index
    return None


def measure(options):
    """Inside Xvfb: one case; prints its figures as a JSON line."""
    import cutdesk_e2e as e2e
    import pro_driver as pro
    width, height, turn, _ = ps.SOURCES[options.source]
    source = ps.clip_path(options.work, options.source, timed=True)
    with e2e.Session("preview-cut-seek-%s-%s" % (options.case, options.source)) as session:
        sound = clock.DiskSound(ps.counting(session))
        if options.case == "cut":
            clips = [os.path.join(options.work, "clip1080p30-timed-%ds.mp4" % CUT_CLIP_SECONDS), source]
            layouts = [((width, height), turn), ((1920, 1080), 0)]
        else:
            clips = [source]
            layouts = [((width, height), turn)]
        editor = pro_with_clips(session, options, clips)
        log = ps.play_pro(editor)
        ps.wait_playing(log)
        box = e2e.extents_of(e2e.find(editor.process.pid, ps.VIEWS["pro"][0]))
        view = (box.x, box.y, box.width, box.height)
        screen = ps.ScreenGrabs(session.env.get("DISPLAY"))
        grabs = []  # (middle time, pixels)
        began = time.monotonic()
        clicked = None
        end = began + (CUT_CLIP_SECONDS + options.seconds if options.case == "cut" else 3 + options.seconds)
        next_grab = began
        while True:
            now = time.monotonic()
            sound.poll()
            if now >= end:
                break
            if options.case == "seek" and clicked is None and now >= began + 3:
                # The preview's progress bar spans the timeline (the clip alone).
                bar = pro.extents(editor.find("playProgress"))
                pro.mouse_to(bar.x + int(round(bar.width * SEEK_TO / ps.CLIP_SECONDS)), bar.y + bar.height // 2)
                clicked = time.monotonic()
                pro.click_here()
                clicked = (clicked + time.monotonic()) / 2
            if now >= next_grab:
                t0 = time.monotonic()
                pixels = screen.grab(*view)
                grabs.append(((t0 + time.monotonic()) / 2, pixels))
                next_grab += options.interval
            time.sleep(0.002)
        screen.close()
        time.sleep(0.5)
        with open(sound.path, "rb") as recorded:
            samples = tc.mono(recorded.read())
        session.screenshot("after")
        result = analyse(options, session, view, layouts, grabs, sound, samples, clicked)
    print("result: " + json.dumps(result))


def analyse(options, session, view, layouts, grabs, sound, samples, clicked):
    buffer_bytes = int(tc.FRAME_SAMPLES) * tc.SOUND_BYTES
    written = sound.buffers(buffer_bytes)
    reader = tc.SoundReader(samples)
    rows = []  # (time, frame read or None, layout index, heard frame or None)
    table = open(os.path.join(session.out, "readings-%s.txt" % options.case), "w")
    table.write("# seconds from the first grab, frame read, layout (0: the source), frame heard\n")
    for when, pixels in grabs:
        found = read_grab(pixels, view, layouts)
        position = sound.playing(when, buffer_bytes, written)
        heard = reader.frame_at(position) if position is not None else None
        heard = heard[0] + heard[1] if heard is not None else None
        rows.append((when, found[0] if found else None, found[1] if found else None, heard))
        table.write("%7.3f %5s %2s %8s\n" % (when - grabs[0][0], rows[-1][1], rows[-1][2],
                                             "%.2f" % heard if heard is not None else "-"))
    table.close()
    if options.case == "cut":
        # The cut: the first grab whose sound is the source's (its frame
        # number fell back from the 1080p clip's end).
        moment = None
        for (t0, _, _, h0), (t1, _, _, h1) in zip(rows, rows[1:]):
            if h0 is not None and h1 is not None and h0 > CUT_CLIP_SECONDS * tc.RATE - 20 and h1 < 20:
                moment = (t0 + t1) / 2
                break
        last_of_cut = CUT_CLIP_SECONDS * tc.RATE - 15

        def of_new(frame, layout):
            return layout == 0 and not (frame >= last_of_cut and len(layouts) > 1 and frame < CUT_CLIP_SECONDS
                                         * tc.RATE)
    else:
        moment = clicked
        new_from = (SEEK_TO - 2) * tc.RATE

        def of_new(frame, layout):
            return frame >= new_from

    if moment is None:
        return {"moment": None}
    after = [r for r in rows if r[0] >= moment]
    first = next((r[0] for r in after if r[1] is not None and of_new(r[1], r[2])), None)
    right = None
    for n, r in enumerate(after):
        window = after[n:n + 1 + SETTLED_GRABS]
        if len(window) == 1 + SETTLED_GRABS and all(
                w[1] is not None and w[3] is not None and of_new(w[1], w[2]) and abs(w[1] + 0.5 - w[3]) <= RIGHT_FRAMES
                for w in window):
            right = r[0]
            break
    until = [r for r in after if right is None or r[0] <= right]
    black = sum(1 for r in until if r[1] is None) / len(until) if until else None
    seen = {r[1] for r in after if first is not None and first <= r[0] < first + 1 and r[1] is not None}
    # From the first picture of the new place to the end: the longest a
    # picture stayed (black joins the picture before it) and the distinct
    # frames read a second.
    later = [r for r in after if first is not None and r[0] >= first]
    changes, last = [], None
    for when, frame, _, _ in later:
        if frame is not None and frame != last:
            changes.append(when)
            last = frame
    edges = changes + ([later[-1][0]] if later else [])
    held = max((b - a for a, b in zip(edges, edges[1:])), default=None)
    span = later[-1][0] - later[0][0] if len(later) > 1 else None
    rate = len({r[1] for r in later if r[1] is not None}) / span if span else None
    return {"moment": moment - rows[0][0], "first": first - moment if first is not None else None,
            "right": right - moment if right is not None else None, "black": black, "frames": len(seen),
            "held": held, "rate": rate,
            "grab_ms": 1000 * statistics.median(b[0] - a[0] for a, b in zip(grabs, grabs[1:]))}


def one_run(case, source, cores, options):
    """The figures of one run (tried once more when the editor did not come
    up), or None."""
    for attempt in range(2):
        result = ps.run_pinned(os.path.abspath(__file__), cores, options,
                               ["--case", case, "--sources", source, "--seconds", str(options.seconds),
                                "--interval", str(options.interval)])
        found = [line for line in result.stdout.splitlines() if line.startswith("result: ")]
        if result.returncode == 0 and found:
            return json.loads(found[-1][len("result: "):])
        print("the %s run of %s on %s failed:\n%s%s" % (case, source, cores, result.stdout[-1000:],
                                                        result.stderr[-1000:]))
    return None


def number(value, form):
    return form % value if value is not None else "-"


def main():
    parser = ps.options_parser(__doc__, 1, "/tmp/preview-cut-seek", {"pro": None})
    parser.add_argument("--sources", nargs="+", default=["sdr2160p", "hlg2160p-rot90"], choices=list(ps.SOURCES))
    parser.add_argument("--cases", nargs="+", default=["cut", "seek"], choices=["cut", "seek"])
    parser.add_argument("--case", choices=["cut", "seek"], help=argparse_suppress())
    parser.add_argument("--interval", type=float, default=0.05, help="seconds between grabs")
    parser.set_defaults(seconds=6)
    options = ps.parsed(parser)
    if options.inside:
        options.source = options.sources[0]
        measure(options)
        return 0
    os.makedirs(options.work, exist_ok=True)
    cut_clip(options.work)
    for source in options.sources:
        path = ps.clip_path(options.work, source, timed=True)
        if not os.path.exists(path):
            ps.make_source(path, source, timed=True)
            clock.check_source(path, source)
    print("load average before: %s" % ps.load_average())
    results = {}
    for run in range(options.runs):
        for source in options.sources:
            for cores in options.cores:
                for case in options.cases:
                    figures = one_run(case, source, cores, options)
                    results.setdefault((case, source, cores), []).append(figures)
                    print("run %d %-4s %-15s cores %-4s load %s: %s" % (run + 1, case, source, cores,
                                                                       ps.load_average(), json.dumps(figures)))
                    sys.stdout.flush()
    print("load average after: %s" % ps.load_average())
    print("summary, medians over %d run(s), seconds after the cut or seek: first = a picture of the new place, "
          "right = the picture within 0.5 s of the sound (for %d more grabs); black: share of grabs up to right "
          "without a picture; frames: distinct frames read in the second after first; held: the longest a picture "
          "stayed from first to the end (s); rate: distinct frames read a second from first to the end"
          % (options.runs, SETTLED_GRABS))
    print("%-5s %-15s %-4s %6s %6s %6s %6s %6s %6s" % ("case", "source", "core", "first", "right", "black", "frames",
                                                      "held", "rate"))
    for (case, source, cores), figures in results.items():
        figures = [f for f in figures if f and f.get("moment") is not None]

        def median(key):
            values = [f[key] for f in figures if f.get(key) is not None]
            return statistics.median(values) if values else None

        print("%-5s %-15s %-4s %6s %6s %6s %6s %6s %6s" % (
            case, source, cores, number(median("first"), "%.2f"), number(median("right"), "%.2f"),
            number(median("black"), "%.2f"), number(median("frames"), "%.0f"), number(median("held"), "%.2f"),
            number(median("rate"), "%.1f")))
    return 0


def argparse_suppress():
    import argparse
    return argparse.SUPPRESS


if __name__ == "__main__":
    sys.exit(main())
