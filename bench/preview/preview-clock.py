#!/usr/bin/env python3
"""How fast the editors' previews really play, and how far their picture is
from their sound: what a person watching sees and hears.

Usage: preview-clock.py [--out BUILD-OUT] [--runs 1] [--seconds 10] [--cores all 0,1 7 6,7]
                        [--editors pro basic] [--sources 1080p30 sdr2160p hlg2160p hlg2160p-rot90]
                        [--interval 0.2] [--work /tmp/preview-clock]

The sources (20 s, 30 fps, with sound; made once in the work folder): a
1920x1080 H.264 clip, a 3840x2160 HEVC Main10 clip in SDR BT.709 and in HLG
(bench/hdr/hlg_clip.py), and the HLG clip tagged to be shown turned a
quarter (portrait). Their pictures and sound carry their own time
(timed_clip.py: a grid of large black and white cells that holds the frame
number, with a check; three tones a frame whose frequencies give it); each
clip is checked as the ffmpeg tool renders it at the preview's size (the
HLG clips tone-mapped) before it is used.

Each run plays one source in one editor in its own Xvfb with an
accessibility bus, pinned with taskset -c for a core set other than "all"
(preview_session.py: Pro, the clip on the main video row played in preview
mode; Basic, the clip added and selected, its preview looping). The editor
runs with "CUTDESK_COUNT_PICTURES=1" and the SDL disk sound driver. The first
2 s of playing are left out; for the next S seconds the script reads, every
--interval seconds, each preview view's area of the screen (found by its
accessibility extents; X shared-memory grabs, timed at their middle; a grab that
took longer than --slowest, a frame by default, is left out of speed and
sync) and, every 2 ms, the size of the sound file. Afterwards it reads the
frame number in each grab (the grid's place taken from the picture's edges
as seen in a few grabs, so a picture drawn squeezed or small still reads;
the picture's size is printed) and the sound file. Then:
  speed         the slope of the frame numbers read against wall time,
                fitted over the stretch, over 30 (1.00: real time); per
                view (Basic: its source and result views);
  pictures/s    the editor's own count of new pictures drawn a second
                (the mean of the stretch's lines; the slowest view's);
  sync          picture time minus sound time at each grab, in frames of
                1/30 s: the frame read (at the middle of its 1/30 s) minus
                the clip time of the sample the sound driver was playing
                then; median and worst absolute;
  / clock       the speed over the disk driver's clock (samples it writes
                a wall second over 22050: it sleeps a buffer's length in
                whole milliseconds after each write, and on a busy machine
                it runs late), what a sound card's steady clock would give;
  sound         the sound's own speed (clip time heard per wall second)
                and the share of the stretch that is silent;
  held          the longest a picture stayed on screen: from the first grab
                that read it to the first that read another (to one
                --interval; use 0.1 or less for slow decoders), and the
                distinct frames the grabs read a second (at most one a grab);
  of f*30       pictures/s over 30 times the ffmpeg tool's decoding speed on
                the same cores (below): the share of the pictures a decoder
                that slow can give that the preview shows.
The disk driver writes a buffer (one tick of 735 samples) and then sleeps
its length; the C library buffers the file, so its size moves in steps of
its buffer. The sample playing at a moment is reckoned from the times the
size stepped, each step telling the buffers written by then: the start of
the last buffer written, plus the time since, interpolated between steps.
The tool's resolution: a frame number read is exact (a misread fails the
grid's check; each clip is read back frame by frame first); the sound's
clip time is read to 0.06 frame (2 ms, against the ffmpeg tool's decoding
of the clip); a grab's moment is known to half its time (slower grabs than
a frame are left out) and the sample playing then to the 2 ms of polling
and the spacing of the file's steps (a tick and a third). A picture stays
a whole frame, so a player in perfect sync reads within +-0.5 frame at each
grab and about 0 at the median. The speed's standard error from the fit is
printed beside it (+-0.001 to +-0.01 over 10 s).
Beside each source and core set: the ffmpeg tool's own decoding speed of the
clip on those cores (`ffmpeg -i clip -f null -`, clip seconds over wall
seconds). Prints per run and a summary per editor, source and core set (the
medians over runs), with the load average. Screenshots of grabbed views
(the sampled cell middles marked in red) go to the work folder's screens-*
folders.
"""
import json
import os
import statistics
import subprocess
import sys
import time

import preview_session as ps
import timed_clip as tc

PLAYING = {"pro": ps.playing_pro, "basic": ps.playing_basic}
FRAMES = ps.CLIP_SECONDS * tc.RATE


class DiskSound:
    """The SDL disk driver's file followed over time: when its size moved."""

    def __init__(self, path):
        self.path = path
        self.steps = []  # (monotonic time, size)
        self.restarted = None  # when the file was last started afresh

    def poll(self):
        try:
            size = os.path.getsize(self.path)
        except OSError:
            size = 0
        last = self.steps[-1][1] if self.steps else 0
        if size < last:
            self.steps, self.restarted = [], time.monotonic()
        if size != last:
            self.steps.append((time.monotonic(), size))

    def buffers(self, buffer_bytes):
        """[(time, buffers written by then)] at each step: a step to a size
        means the buffer whose end lies at or past that size was just written."""
        return [(t, -(-size // buffer_bytes)) for t, size in self.steps]

    def playing(self, when, buffer_bytes, written):
        """The sample frame playing at `when` (from the file's start), or None
        outside the steps seen."""
        for (t0, k0), (t1, k1) in zip(written, written[1:]):
            if t0 <= when < t1:
                buffers = k0 + (k1 - k0) * (when - t0) / (t1 - t0)
                # Buffer k starts playing when written: at k - 1 buffers.
                return (buffers - 1) * buffer_bytes / tc.SOUND_BYTES
        return None


def fit(points):
    """Least squares (slope, intercept) of [(x, y)]."""
    n = len(points)
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    sxx = sum((x - mx) ** 2 for x, _ in points)
    slope = sum((x - mx) * (y - my) for x, y in points) / sxx if sxx else 0.0
    return slope, my - slope * mx


def unwrapped(values):
    """Frame numbers that jump back by more than half the clip (the Basic
    preview loops) carried on past its end."""
    out, offset, last = [], 0, None
    for value in values:
        if last is not None and value + offset < last - FRAMES / 2:
            offset += FRAMES
        out.append(value + offset)
        last = value + offset
    return out


def clock_of(readings):
    """(speed, its standard error, spread) from [(time, frame)]: the fitted
    slope over 30, and the root mean square of the frames read about the
    fitted line (how unevenly the pictures come)."""
    if len(readings) < 3:
        return None, None, None
    points = list(zip([t for t, _ in readings], unwrapped([f for _, f in readings])))
    slope, at = fit(points)
    squares = sum((y - (slope * x + at)) ** 2 for x, y in points)
    mean_x = sum(x for x, _ in points) / len(points)
    sxx = sum((x - mean_x) ** 2 for x, _ in points)
    error = (squares / (len(points) - 2) / sxx) ** 0.5 if sxx else None
    return slope / tc.RATE, error and error / tc.RATE, (squares / len(points)) ** 0.5


def wrap(difference):
    return (difference + FRAMES / 2) % FRAMES - FRAMES / 2


def save_grab(session, label, pixels, rect, stored, turn):
    ppm = os.path.join(session.out, label + ".ppm")
    with open(ppm, "wb") as out:
        out.write(tc.mark_cells(pixels, rect, stored, turn))
    subprocess.run(["convert", ppm, os.path.join(session.out, label + ".png")], check=True)
    os.remove(ppm)


def measure(options):
    """Inside Xvfb: one run of one editor and source; prints its figures as
    a JSON line."""
    import cutdesk_e2e as e2e
    editor = options.editors[0]
    width, height, turn, _ = ps.SOURCES[options.source]
    stored = (width, height)
    with e2e.Session("preview-clock-%s-%s" % (editor, options.source)) as session:
        sound = DiskSound(ps.counting(session))
        process, log = PLAYING[editor](session, options)
        first_line = ps.wait_playing(log)
        began = time.monotonic()
        views = []
        for name in ps.VIEWS[editor]:
            box = e2e.extents_of(e2e.find(process.pid, name))
            views.append((name.split(".")[-1].split("_")[-1], (box.x, box.y, box.width, box.height)))
        screen = ps.ScreenGrabs(session.env.get("DISPLAY"))
        grabs = []  # (view index, middle time, seconds taken, pixels)
        start, end = began + ps.SKIPPED_SECONDS, began + ps.SKIPPED_SECONDS + options.seconds
        next_grab = start
        while True:
            now = time.monotonic()
            sound.poll()
            if now >= end:
                break
            if now >= start and now >= next_grab:
                for index, (_, box) in enumerate(views):
                    t0 = time.monotonic()
                    pixels = screen.grab(*box)
                    t1 = time.monotonic()
                    grabs.append((index, (t0 + t1) / 2, t1 - t0, pixels))
                next_grab += options.interval
            time.sleep(0.002)
        screen.close()
        # The C library's buffer holds the last writes: let them reach the file.
        time.sleep(0.5)
        with open(sound.path, "rb") as recorded:
            samples = tc.mono(recorded.read())
        e2e.wait_for(lambda: ps.lines(log) >= first_line + ps.SKIPPED_SECONDS + options.seconds,
                     timeout=options.seconds * 3 + 30, what="%d seconds of counts" % options.seconds)
        pictures = ps.counted(log, first_line + ps.SKIPPED_SECONDS, options.seconds)
        session.screenshot("playing")
        result = analyse(session, views, grabs, sound, samples, stored, turn, options.slowest)
    result["pictures"] = {view: sum(rates) / len(rates) for view, rates in pictures.items()}
    print("result: " + json.dumps(result))


def place_of(grabs, box, stored, turn):
    """Where the picture lies in a view: (the rectangle to read, the one
    found from the picture's edges in the grabs (the median of each side)
    or None in a view that stayed black, then the picture fitted to the
    view is read)."""
    found = [f for f in (tc.picture_box(g[3]) for g in grabs) if f is not None]
    if not found:
        return tc.shown_rect(box, stored, turn), None
    rect = tuple(statistics.median(f[i] for f in found) for i in range(4))
    return rect, rect


def analyse(session, views, grabs, sound, samples, stored, turn, slowest):
    """The figures of a run from its grabs and sound (see the top); grabs
    that took longer than `slowest` seconds (their moment unsure by more
    than half of that) count neither for speed nor for sync."""
    buffer_bytes = int(tc.FRAME_SAMPLES) * tc.SOUND_BYTES  # the player's tick, the driver's buffer
    written = sound.buffers(buffer_bytes)
    reader = tc.SoundReader(samples)
    result = {"views": {}, "grab_ms": 1000 * statistics.median(g[2] for g in grabs),
              "restarted": sound.restarted is not None and sound.restarted > grabs[0][1]}
    heard = {}
    for index, (name, box) in enumerate(views):
        mine = [g for g in grabs if g[0] == index]
        rect, found_rect = place_of(mine, box, stored, turn)
        readings, syncs, slow = [], [], 0
        table = open(os.path.join(session.out, "readings-%s.txt" % name), "w")
        table.write("# seconds into the stretch, grab ms, frame read, sound's clip time (frames), picture - sound\n")
        for at, (_, when, took, pixels) in enumerate(mine):
            frame = tc.read_frame(pixels, rect, stored, turn)
            if at in (0, len(mine) // 2, len(mine) - 1):
                save_grab(session, "grab-%s-%02d-frame-%s" % (name, at, frame), pixels, rect, stored, turn)
            position = sound.playing(when, buffer_bytes, written)
            found = reader.frame_at(position) if position is not None else None
            sound_time = found[0] + found[1] if found is not None else None
            sync = wrap(frame + 0.5 - sound_time) if frame is not None and sound_time is not None else None
            table.write("%6.3f %5.1f %5s %8s %7s\n" % (when - mine[0][1], 1000 * took, frame,
                                                      number(sound_time, "%.2f"), number(sync, "%+.2f")))
            if frame is None:
                continue
            if took > slowest:
                slow += 1
                continue
            readings.append((when, frame))
            if sync is not None:
                heard[when] = sound_time
                syncs.append(sync)
        table.close()
        speed, error, spread = clock_of(readings)
        held, distinct = holding(mine, rect, stored, turn)
        result["views"][name] = {
            "view": box[2:], "picture": found_rect and found_rect[2:], "fitted": tc.shown_rect(box, stored, turn)[2:],
            "first_read": readings[0][0] - mine[0][1] if readings else None,
            "grabs": len(mine), "read": len(readings) + slow, "slow": slow, "speed": speed, "speed_error": error,
            "spread": spread, "held_longest": held, "distinct_per_second": distinct,
            "sync_median": statistics.median(syncs) if syncs else None,
            "sync_worst": max((abs(s) for s in syncs), default=None), "sync_points": len(syncs)}
    result["sound_speed"] = clock_of(sorted(heard.items()))[0]
    moments = [p for p in (sound.playing(g[1], buffer_bytes, written) for g in grabs) if p is not None]
    result["silent"] = tc.silent_share(samples, min(moments), max(moments)) if moments else None
    if len(written) >= 2:
        slope, _ = fit(written)
        result["disk_clock"] = slope * buffer_bytes / tc.SOUND_BYTES / tc.SOUND_RATE
    return result


def holding(grabs, rect, stored, turn):
    """(the longest a picture stayed on screen, distinct frames read a second)
    from a view's grabs: a picture holds from the first grab that reads it to
    the first grab that reads another (grabs that read nothing join the
    picture before them); to one --interval."""
    changes, distinct, last = [], set(), None
    for _, when, _, pixels in grabs:
        frame = tc.read_frame(pixels, rect, stored, turn)
        if frame is None:
            continue
        distinct.add(frame)
        if frame != last:
            changes.append(when)
            last = frame
    if not grabs:
        return None, None
    stretch = grabs[-1][1] - grabs[0][1]
    edges = changes + [grabs[-1][1]]
    longest = max((b - a for a, b in zip(edges, edges[1:])), default=stretch)
    return longest, len(distinct) / stretch if stretch > 0 else None


def ffmpeg_speed(clip, cores):
    """The ffmpeg tool's decoding speed of the clip on the cores (clip
    seconds a wall second)."""
    pin = [] if cores == "all" else ["taskset", "-c", cores]
    began = time.monotonic()
    subprocess.run([*pin, "ffmpeg", "-nostdin", "-v", "error", "-i", clip, "-f", "null", "-"], check=True)
    return ps.CLIP_SECONDS / (time.monotonic() - began)


def check_source(clip, source):
    """The clip's grid and tones read back as the ffmpeg tool renders them
    at the preview's size (the HLG clips tone-mapped as ffmpeg does)."""
    width, height, turn, _ = ps.SOURCES[source]
    size = (145, 258) if turn else (406, 228)
    prefilter = ps.hlg_clip.SDR_RENDERING if source.startswith("hlg") else ""
    count, wrong = tc.check_pictures(clip, (width, height), size, turn, prefilter)
    worst, unread = tc.check_sound(clip)
    print("%-15s %s (%s): %d of %d frames read right at %dx%d; sound read at %d of 40 places, worst %.2f frames"
          " off" % (source, os.path.basename(clip), ps.SOURCES[source][3], count - wrong, count, size[0], size[1],
                    40 - unread, worst))
    if wrong or unread:
        sys.exit("the clip %s does not read back" % clip)


def one_run(editor, source, cores, options):
    """The figures of one run; a run whose editor did not come up (on a busy
    machine, pinned to one core, it may take longer than the driver waits)
    is tried once more."""
    for attempt in range(2):
        result = ps.run_pinned(os.path.abspath(__file__), cores, options,
                               ["--editors", editor, "--sources", source, "--seconds", str(options.seconds),
                                "--interval", str(options.interval), "--slowest", str(options.slowest)])
        found = [line for line in result.stdout.splitlines() if line.startswith("result: ")]
        if result.returncode == 0 and found:
            return json.loads(found[-1][len("result: "):])
        print("the %s run of %s on %s failed%s:\n%s%s" % (editor, source, cores, ", once more" if attempt == 0 else "",
                                                         result.stdout[-1000:], result.stderr[-1000:]))
    sys.exit("the %s run of %s on %s failed twice" % (editor, source, cores))


def number(value, form):
    return form % value if value is not None else "-"


def percent(share):
    return "%.0f %%" % (100 * share) if share is not None else "-"


def over_clock(speed, figures):
    """The speed over the disk driver's clock: what a sound card's steady
    clock would give a player that follows its sound."""
    clock = figures.get("disk_clock")
    return speed / clock if speed is not None and clock else None


def run_lines(figures):
    lines = ["pictures/s %s  sound speed %s  silent %s  disk clock %s  grab %.1f ms%s" % (
        " ".join("%.1f" % rate for _, rate in sorted(figures["pictures"].items())) or "-",
        number(figures.get("sound_speed"), "%.3f"), percent(figures.get("silent")),
        number(figures.get("disk_clock"), "%.3f"), figures["grab_ms"],
        "  (the sound file started again while grabbing)" if figures["restarted"] else "")]
    for name, view in figures["views"].items():
        lines.append("%-11s longest held %s s  distinct frames in the grabs %s a second" % (
            "", number(view.get("held_longest"), "%.2f"), number(view.get("distinct_per_second"), "%.1f")))
        lines.append("%-11s speed %s%s (%s of the clock)  spread %s frames  sync %s median, %s worst  read %d/%d%s" % (
            name, number(view["speed"], "%.3f"), number(view["speed_error"], " +-%.3f") if view["speed"] else "",
            number(over_clock(view["speed"], figures), "%.3f"),
            number(view["spread"], "%.1f"), number(view["sync_median"], "%+.2f"), number(view["sync_worst"], "%.2f"),
            view["read"], view["grabs"], " (%d too slow to time)" % view["slow"] if view["slow"] else ""))
        lines.append("%-11s picture %s in the %dx%d view (fitted to the view: %.0fx%.0f)%s" % (
            "", "%dx%d" % tuple(view["picture"]) if view["picture"] else "not seen (black)", view["view"][0],
            view["view"][1], view["fitted"][0], view["fitted"][1],
            "; first read %.1f s into the stretch" % view["first_read"] if (view["first_read"] or 0) > 0.5 else ""))
    return lines


def median_of(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def summary(results, decoding, runs):
    print("summary, medians over %d run(s): speed 1.00 = real time (wall clock; / clock: over the disk driver's "
          "clock); pictures/s: the editor's count of new pictures, its slowest view; of f*30: that over the "
          "ffmpeg tool's decoding speed on the same cores times 30; held: the longest a picture stayed on screen "
          "(s, to one grab interval); sync: picture minus sound in frames of 1/30 s, median / worst, where sound "
          "was heard; silent: the share of the stretch without sound; ffmpeg: its decoding speed on the same "
          "cores" % runs)
    print("%-5s %-15s %-4s %-11s %6s %7s %10s %7s %5s %14s %6s %7s" % (
        "", "source", "core", "view", "speed", "/ clock", "pictures/s", "of f*30", "held", "sync", "silent",
        "ffmpeg"))
    for (editor, source, cores), figures in results.items():
        pictures = median_of(min(f["pictures"].values(), default=None) for f in figures)
        f30 = statistics.median(decoding[(source, cores)]) * tc.RATE
        for name in figures[0]["views"]:
            views = [f["views"][name] for f in figures]
            print("%-5s %-15s %-4s %-11s %6s %7s %10s %7s %5s %6s / %5s %6s %6.2fx" % (
                editor, source, cores, name, number(median_of(v["speed"] for v in views), "%.3f"),
                number(median_of(over_clock(f["views"][name]["speed"], f) for f in figures), "%.3f"),
                number(pictures, "%.1f"), number(pictures / f30 if pictures is not None and f30 else None, "%.2f"),
                number(median_of(v.get("held_longest") for v in views), "%.2f"),
                number(median_of(v["sync_median"] for v in views), "%+.1f"),
                number(median_of(v["sync_worst"] for v in views), "%.1f"),
                percent(median_of(f.get("silent") for f in figures)), f30 / tc.RATE))


def main():
    parser = ps.options_parser(__doc__, 1, "/tmp/preview-clock", PLAYING)
    parser.add_argument("--sources", nargs="+", default=list(ps.SOURCES), choices=list(ps.SOURCES))
    parser.add_argument("--interval", type=float, default=0.2, help="seconds between grabs")
    parser.add_argument("--slowest", type=float, default=1.0 / tc.RATE,
                        help="seconds a grab may take and still count")
    options = ps.parsed(parser)
    if options.seconds > ps.CLIP_SECONDS - ps.SKIPPED_SECONDS - 3:
        parser.error("at most %d seconds: the Pro editor's timeline ends with the clip"
                     % (ps.CLIP_SECONDS - ps.SKIPPED_SECONDS - 3))
    if options.inside:
        options.source = options.sources[0]
        options.clip = ps.clip_path(options.work, options.source, timed=True)
        measure(options)
        return 0
    os.makedirs(options.work, exist_ok=True)
    clips = {}
    for source in options.sources:
        clips[source] = ps.clip_path(options.work, source, timed=True)
        if not os.path.exists(clips[source]):
            ps.make_source(clips[source], source, timed=True)
            check_source(clips[source], source)
    print("load average before: %s" % ps.load_average())
    results = {(e, s, c): [] for s in options.sources for e in options.editors for c in options.cores}
    decoding = {(s, c): [] for s in options.sources for c in options.cores}
    for run in range(options.runs):
        for source in options.sources:
            for cores in options.cores:
                decoding[(source, cores)].append(ffmpeg_speed(clips[source], cores))
                print("run %d %-15s cores %-4s ffmpeg decodes at %.2fx  (load %s)" % (
                    run + 1, source, cores, decoding[(source, cores)][-1], ps.load_average()))
            for editor in options.editors:
                for cores in options.cores:
                    figures = one_run(editor, source, cores, options)
                    results[(editor, source, cores)].append(figures)
                    print("run %d %-5s %-15s cores %-4s load %s" % (run + 1, editor, source, cores,
                                                                    ps.load_average()))
                    for line in run_lines(figures):
                        print("    " + line)
                    sys.stdout.flush()
    print("load average after: %s" % ps.load_average())
    summary(results, decoding, options.runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
