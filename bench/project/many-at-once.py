#!/usr/bin/env python3
"""Opening and playing projects with many items at one time in the real Pro
editor: the processes, the memory and the longest time the window did not
answer.

Usage: many-at-once.py [--out BUILD-OUT] [--before OLD-OUT] [--runs 1]
                       [--cases media15 at-once-8 at-once-64 at-once-1024 at-once-10240 staggered-1024]
                       [--settle 8] [--play 10] [--limit-gb 8] [--export-limit 120] [--work DIR]

The cases, written with the editor's own project format (the keyed-archive
writer of the project tests, tests/project/crafted_projects.py):
  media15        a normal project: 8 clips of 5 s end to end on the main
                 video row, 4 on the overlay row, 3 pieces of music on the
                 sound row, 2 captions (15 clips, 8 files of their own);
  at-once-N      N clips of 10 s at 0 s on each of the four rows (main
                 video, overlay, caption, sound), all of one 1080p30 clip
                 with sound (the sound row: of one piece of music), as a
                 damaged or crafted file may hold them; the engine takes
                 1024 a row, and the editor says so in an alert for 10 240;
  staggered-N    N clips of 10 s on each of the four rows, one starting
                 every 0.1 s (about a hundred on at every time, each
                 beside others that started and end at other times).
Each start runs in a session of its own (Xvfb, an accessibility bus, a
private HOME; the script starts those itself when DISPLAY is not set): the
editor is started with the project's path, every alert is answered with
OK, the editor is left S seconds once the project is up (--settle), then
preview mode is chosen, the play button pressed, and the timeline plays from
0 s for --play seconds.

Meanwhile /proc is read every 100 ms: the editor and all its descendants,
their number, the "ffdec" decoders among them, and the summed proportional
set size (Pss of /proc/PID/smaps_rollup: shared memory counted once over
its users), and the decoders started (the "ffdec" processes seen, each
counted once: one that lives less than 100 ms may go unseen). A probe in a process of its own asks the main window for its
extents over the accessibility bus every 100 ms (answered by the editor's
main thread) and times each answer. Prints per case the peaks while opening
(up to the press of play) and while playing, and the longest unanswered
time. A start whose tree passes --limit-gb (Pss) is stopped there, so that
a build that runs away does not take the machine with it; its figures are
marked "stopped".

A staggered case is also exported through the engine's exported functions
(staggered_export_run, from the build's out folder, run against each
build's engine and helpers), 640x360 H.264: the same peaks and decoder
starts, and how much of the timeline the export did in --export-limit
seconds (it is stopped then).

With --before, each case runs with the earlier build first, then with this one.
"""

import argparse
import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
E2E = os.path.join(ROOT, "tests", "e2e")
sys.path.insert(0, E2E)
sys.path.insert(0, os.path.join(ROOT, "tests", "project"))
sys.path.insert(0, os.path.join(ROOT, "bench", "export"))
_spec = importlib.util.spec_from_file_location("side_by_side", os.path.join(ROOT, "bench", "export", "side-by-side.py"))
side_by_side = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(side_by_side)

SAMPLE_SECONDS = 0.1
PROBE_SECONDS = 0.1
CLIP_SECONDS = 20
MUSIC_SECONDS = 60
AT_ONCE_LENGTH = 10.0
CAPTION_TEMPLATE = 99000
# How long an opening may take before the start is given up.
OPEN_LIMIT_SECONDS = 600
# How long the editor shows neither progress, backdrop nor alert before the
# project counts as open (the time it opened is the start of that stretch).
IDLE_SECONDS = 2.0
SLOW_LOOK_SECONDS = 0.5
ROW_KINDS = {"videoAViewsInfo": 1, "videoBViewsInfo": 1, "textViewsInfo": 5, "audioViewsInfo": 2}
# The timeline's views, whose children are the rows' items.
SKIPPED_VIEWS = ("timeScrollView", "AxisVideo", "AxisVideoB", "AxisText", "AxisAudio")
DEFAULT_CASES = ["media15", "at-once-8", "at-once-64", "at-once-1024", "at-once-10240", "staggered-1024"]
STAGGER_SECONDS = 0.1


def under_xvfb():
    """Runs this script again under Xvfb with a session bus and an
    accessibility bus, in Debian's Python (it has pyatspi)."""
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x800x24", "dbus-run-session", "--",
               "bash", os.path.join(E2E, "run-e2e.sh"), "/usr/bin/python3", os.path.abspath(__file__), *sys.argv[1:]]
    return subprocess.call(command, env=dict(os.environ, QT_QPA_PLATFORM="xcb"))


# --- media and projects ------------------------------------------------------

def ffmpeg(*arguments):
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", *arguments], check=True)


def make_media(folder):
    """One 1080p30 clip with sound, copied eight times, and three pieces of music."""
    os.makedirs(folder, exist_ok=True)
    clip = os.path.join(folder, "clip1.mp4")
    if not os.path.exists(clip):
        ffmpeg("-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=%d" % CLIP_SECONDS,
               "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=%d" % CLIP_SECONDS,
               "-ac", "2", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "30",
               "-c:a", "aac", "-b:a", "128k", clip + ".part.mp4")
        os.rename(clip + ".part.mp4", clip)
    clips = [clip]
    for n in range(2, 9):
        path = os.path.join(folder, "clip%d.mp4" % n)
        if not os.path.exists(path):
            shutil.copyfile(clip, path)
        clips.append(path)
    music = []
    for n in range(1, 4):
        path = os.path.join(folder, "music%d.m4a" % n)
        if not os.path.exists(path):
            ffmpeg("-f", "lavfi", "-i", "sine=frequency=%d:sample_rate=44100:duration=%d" % (220 + 110 * n,
                                                                                               MUSIC_SECONDS),
                   "-ac", "2", "-c:a", "aac", "-b:a", "160k", path + ".part.m4a")
            os.rename(path + ".part.m4a", path)
        music.append(path)
    return clips, music


def write_project(path, rows, listed_clips, listed_music):
    """rows: {row key: [(file or caption text, start, length, in-point)]}."""
    from crafted_projects import Archive
    archive = Archive()

    def entry(media):
        return archive.record("VideoInfo", videoPath=archive.add(media), videoName=archive.add(os.path.basename(media)))

    fields = {}
    for key, kind in ROW_KINDS.items():
        records = []
        for what, start, length, in_point in rows.get(key, []):
            if kind == 5:
                tag = archive.record("TextInfo", effectID=CAPTION_TEMPLATE, context=archive.add(what))
            else:
                tag = entry(what)
            records.append(archive.record("VRXtimeAxisDataInfo", idTag=tag, type=kind,
                                          nameStr=archive.add(os.path.basename(what)), currStartTime=float(start),
                                          currTimeLen=float(length), startTime=float(in_point),
                                          endTime=float(in_point + length), videoLen=float(length)))
        fields[key] = archive.array(records)
    archive.project(fileName=archive.add(path), videoData=archive.array([entry(c) for c in listed_clips]),
                    imageData=archive.array([]), audioData=archive.array([entry(m) for m in listed_music]),
                    saveInfo=archive.array([]), muteAudio=0, **fields)
    archive.write(path)


def make_project(case, folder, clips, music):
    path = os.path.join(folder, case + ".QXProj")
    if os.path.exists(path):
        return path
    if case == "media15":
        rows = {"videoAViewsInfo": [(clips[n], 5.0 * n, 5.0, 0.0) for n in range(8)],
                "videoBViewsInfo": [(clips[n], 2.5 + 10.0 * n, 5.0, 5.0) for n in range(4)],
                "audioViewsInfo": [(music[n], 15.0 * n, 15.0, 0.0) for n in range(3)],
                "textViewsInfo": [("Caption one", 0.0, 5.0, 0.0), ("Caption two", 20.0, 5.0, 0.0)]}
        write_project(path, rows, clips, music)
    elif case.startswith("staggered-"):
        count = int(case.rsplit("-", 1)[1])
        at = [STAGGER_SECONDS * n for n in range(count)]
        rows = {"videoAViewsInfo": [(clips[0], t, AT_ONCE_LENGTH, 0.0) for t in at],
                "videoBViewsInfo": [(clips[0], t, AT_ONCE_LENGTH, 0.0) for t in at],
                "audioViewsInfo": [(music[0], t, AT_ONCE_LENGTH, 0.0) for t in at],
                "textViewsInfo": [("Caption %d" % (n + 1), t, AT_ONCE_LENGTH, 0.0) for n, t in enumerate(at)]}
        write_project(path, rows, clips[:1], music[:1])
    else:
        count = int(case.rsplit("-", 1)[1])
        rows = {"videoAViewsInfo": [(clips[0], 0.0, AT_ONCE_LENGTH, 0.0)] * count,
                "videoBViewsInfo": [(clips[0], 0.0, AT_ONCE_LENGTH, 0.0)] * count,
                "audioViewsInfo": [(music[0], 0.0, AT_ONCE_LENGTH, 0.0)] * count,
                "textViewsInfo": [("Caption %d" % (n + 1), 0.0, AT_ONCE_LENGTH, 0.0) for n in range(count)]}
        write_project(path, rows, clips[:1], music[:1])
    return path


# --- what is measured ----------------------------------------------------------

def name_of(pid):
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().strip()
    except OSError:
        return None


class Sampler(threading.Thread):
    """Reads the tree under `pid` every 100 ms; keeps the peaks of the
    current phase, and stops the tree past `limit_kb`."""

    def __init__(self, pid, limit_kb):
        super().__init__(daemon=True)
        self.pid, self.limit_kb = pid, limit_kb
        self.phases = {}
        self.decoders_seen = {}  # phase: the "ffdec" processes seen
        self.phase = "open"
        self.stopped_over = False
        self.done = threading.Event()

    def run(self):
        while not self.done.is_set():
            processes = decoders = pss = 0
            for p in side_by_side.descendants(self.pid):
                name = name_of(p)
                if name is None:
                    continue
                processes += 1
                if name == "ffdec":
                    decoders += 1
                    self.decoders_seen.setdefault(self.phase, set()).add(p)
                pss += side_by_side.pss_kb(p)
            peak = self.phases.setdefault(self.phase, [0, 0, 0])
            peak[0], peak[1], peak[2] = max(peak[0], processes), max(peak[1], decoders), max(peak[2], pss)
            if pss > self.limit_kb and not self.stopped_over:
                self.stopped_over = True
                for p in reversed(side_by_side.descendants(self.pid)):
                    try:
                        os.kill(p, signal.SIGKILL)
                    except OSError:
                        pass
            time.sleep(SAMPLE_SECONDS)


def answer_probe(pid, record):
    """Run in a process of its own: asks the editor's first window for its
    extents every 100 ms and writes, before each question, "sent T" and
    after it "answered T SECONDS" (monotonic clock) to `record`."""
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    import pyatspi
    Atspi.set_timeout(600000, 600000)
    with open(record, "w", buffering=1) as out:
        window = None
        while window is None:
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                try:
                    app = desktop.getChildAtIndex(index)
                    if app is not None and app.get_process_id() == pid and app.childCount > 0:
                        window = app.getChildAtIndex(0)
                except Exception:
                    continue
            if window is None:
                time.sleep(PROBE_SECONDS)
        while True:
            sent = time.monotonic()
            out.write("sent %.3f\n" % sent)
            try:
                window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            except Exception:
                pass
            answered = time.monotonic()
            out.write("answered %.3f %.3f\n" % (answered, answered - sent))
            time.sleep(max(0.0, PROBE_SECONDS - (answered - sent)))


def longest_unanswered(record, since, until):
    """The longest wait for an answer between `since` and `until`, a
    question still open at `until` counted up to then."""
    longest, open_since = 0.0, None
    try:
        with open(record) as lines:
            for line in lines:
                parts = line.split()
                if parts[0] == "sent" and len(parts) == 2:
                    open_since = float(parts[1])
                elif parts[0] == "answered" and len(parts) == 3:
                    sent = float(parts[1]) - float(parts[2])
                    if float(parts[1]) >= since and sent <= until:
                        longest = max(longest, min(float(parts[1]), until) - max(sent, since))
                    open_since = None
    except OSError:
        return None
    if open_since is not None and open_since < until:
        longest = max(longest, until - max(open_since, since))
    return longest


# --- one start -----------------------------------------------------------------

def top_windows(pid):
    """The editor's showing top-level windows (its main window, the progress
    sheet, alerts). Only these are looked at: a walk through the main
    window's tree would ask for every item of the rows, thousands of them."""
    import cutdesk_e2e as e2e
    app = e2e.application_of(pid)
    if app is None:
        return []
    found = []
    for _, window in e2e.windows(app):
        try:
            if e2e.is_showing(window):
                found.append(window)
        except Exception:
            continue
    return found


def find_beside_rows(node, description, depth=0):
    """The control with that description under `node`, the timeline left
    out (its rows hold the items: the editor lists a row's children one by
    one, each at the cost of the whole row)."""
    import cutdesk_e2e as e2e
    try:
        mine = node.description
    except Exception:
        return None
    if mine == description:
        return node
    if mine in SKIPPED_VIEWS or depth > e2e.MAX_DEPTH:
        return None
    for _, child in e2e._children(node):
        found = find_beside_rows(child, description, depth + 1)
        if found is not None:
            return found
    return None


def main_window(pid, timeout=OPEN_LIMIT_SECONDS):
    import cutdesk_e2e as e2e
    import pro_driver as pro
    return e2e.wait_for(lambda: next((w for w in top_windows(pid) if w.description == pro.FORM), None),
                        timeout=timeout, what="the main window")


def busy_opening(pid, seen):
    """One look while the project opens: presses OK on a showing alert
    (counted in seen["alerts"]); True while the progress sheet, the backdrop
    over the main window or an alert shows, or when the editor did not say."""
    import cutdesk_e2e as e2e
    import pyatspi
    try:
        busy = False
        for window in top_windows(pid):
            if window.description == "winMain.progressPanel":
                busy = True
            elif window.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                ok = e2e._find_where(window, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK")
                if ok is not None:
                    e2e.press(ok)
                    seen["alerts"] = seen.get("alerts", 0) + 1
                busy = True
        if "backdrop" not in seen:
            seen["backdrop"] = find_beside_rows(main_window(pid, 1), "windMain_backView1")
        return busy or seen["backdrop"] is None or e2e.is_showing(seen["backdrop"])
    except Exception:  # no answer, or a window going away while it was looked at
        return True


def one_start(suite, project, options, label):
    import cutdesk_e2e as e2e
    import pro_driver as pro
    figures = {"label": label}
    with e2e.Session("many-at-once-" + label) as session:
        session.env["SDL_AUDIODRIVER"] = "disk"
        session.env["SDL_DISKAUDIOFILE"] = os.path.join(session.root, "audio.raw")
        record = os.path.join(session.root, "answers.txt")
        started = time.monotonic()
        process = session.start(pro.editor_path(suite), [project])
        print("%s: the editor's process %d" % (label, process.pid), flush=True)
        sampler = Sampler(process.pid, options.limit_gb * 1024 * 1024)
        sampler.start()
        probe = subprocess.Popen(["/usr/bin/python3", os.path.abspath(__file__), "--answer-probe",
                                  str(process.pid), record], env=session.env)
        try:
            opened_at = played_at = idle_since = None
            seen = {}
            deadline = started + OPEN_LIMIT_SECONDS
            main_window(process.pid)
            while time.monotonic() < deadline and process.poll() is None:
                asked = time.monotonic()
                # A look the editor was slow to answer is no idle one.
                if busy_opening(process.pid, seen) or time.monotonic() - asked > SLOW_LOOK_SECONDS:
                    idle_since = None
                elif idle_since is None:
                    idle_since = time.monotonic()
                elif time.monotonic() - idle_since >= IDLE_SECONDS:
                    opened_at = idle_since
                    break
                time.sleep(PROBE_SECONDS)
            if opened_at is not None:
                figures["open"] = opened_at - started
                end = opened_at + options.settle
                while time.monotonic() < end and process.poll() is None:
                    busy_opening(process.pid, seen)
                    time.sleep(0.5)
                figures["alerts"] = seen.get("alerts", 0)
                session.screenshot("opened")
                sampler.phase = "play"
                played_at = time.monotonic()
                if process.poll() is None:
                    # The play button is found through the main window's
                    # own controls, never through the rows.
                    # Preview mode, whose play button plays the timeline
                    # from the playhead (at 0 s).
                    main = main_window(process.pid)
                    e2e.click(find_beside_rows(main, pro.outlet("previewButton")))
                    time.sleep(1.0)
                    play = find_beside_rows(main, pro.outlet("playButton"))
                    if play is not None and e2e.is_showing(play):
                        e2e.click(play)
                    time.sleep(options.play)
                    session.screenshot("playing")
            ended = time.monotonic()
            figures["answers"] = {"open": longest_unanswered(record, started, played_at or ended),
                                  "play": longest_unanswered(record, played_at, ended) if played_at else None}
        finally:
            sampler.done.set()
            sampler.join()
            probe.terminate()
            probe.wait()
        figures["peaks"] = sampler.phases
        figures["starts"] = {phase: len(seen) for phase, seen in sampler.decoders_seen.items()}
        figures["stopped"] = sampler.stopped_over
        figures["exited"] = process.poll()
    return figures


def one_export(out, case, clips, music, options, label):
    """The staggered case exported through the engine's exported functions
    with build output `out`: the peaks, the decoders started and the
    program's line (how far the export came in --export-limit seconds)."""
    from buildlinks import environment, link_build
    program = os.path.join(os.path.abspath(options.out), "staggered_export_run")
    folder = os.path.join(os.path.abspath(options.work), "export-" + label)
    copy = link_build(out, program, folder)
    output = os.path.join(folder, "staggered.mp4")
    count = int(case.rsplit("-", 1)[1])
    process = subprocess.Popen([copy, clips[0], music[0], output, str(count),
                                str(STAGGER_SECONDS), str(AT_ONCE_LENGTH), str(options.export_limit)],
                               env=environment(folder), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    sampler = Sampler(process.pid, options.limit_gb * 1024 * 1024)
    sampler.phase = "export"
    sampler.start()
    try:
        line, _ = process.communicate(timeout=options.export_limit + 300)
    except subprocess.TimeoutExpired:
        process.kill()
        line, _ = process.communicate()
    finally:
        sampler.done.set()
        sampler.join()
    peak = sampler.phases.get("export", [0, 0, 0])
    return "export: %4d processes, %3d decoders, %5d decoders started, %6.2f GB Pss; %s" % (
        peak[0], peak[1], len(sampler.decoders_seen.get("export", ())), peak[2] / 1024.0 / 1024.0,
        (line or "no line").strip().splitlines()[-1] if (line or "").strip() else "no line")


def shown(figures):
    parts = []
    for phase in ("open", "play"):
        peak = figures["peaks"].get(phase)
        answer = figures.get("answers", {}).get(phase)
        if peak is None:
            parts.append("%s: -" % phase)
            continue
        parts.append("%s: %4d processes, %4d decoders, %5d started, %6.2f GB Pss, no answer %5s" % (
            phase, peak[0], peak[1], figures.get("starts", {}).get(phase, 0), peak[2] / 1024.0 / 1024.0,
            "-" if answer is None else "%.1f s" % answer))
    note = ""
    if figures["stopped"]:
        note = "  STOPPED over the memory limit"
    elif figures["exited"] is not None:
        note = "  the editor ended (%r)" % figures["exited"]
    opening = "opened in %5.1f s (%d alerts)" % (figures["open"], figures.get("alerts", 0)) \
        if "open" in figures else "not opened"
    return "%s; %s%s" % (opening, "; ".join(parts), note)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--answer-probe":
        answer_probe(int(sys.argv[2]), sys.argv[3])
        return 0
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "out"))
    parser.add_argument("--before", help="an earlier build's out folder, run first in each case")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--cases", nargs="+", default=DEFAULT_CASES)
    parser.add_argument("--settle", type=float, default=8.0, help="seconds between the opening and play")
    parser.add_argument("--play", type=float, default=10.0, help="seconds of playing")
    parser.add_argument("--limit-gb", type=float, default=8.0, help="Pss past which a start is stopped")
    parser.add_argument("--export-limit", type=float, default=120.0,
                        help="seconds a staggered case's export runs before it is stopped")
    parser.add_argument("--work", default="/tmp/many-at-once")
    options = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        return under_xvfb()
    work = os.path.abspath(options.work)
    os.environ.setdefault("CUTDESK_E2E_OUT", os.path.join(work, "screens"))
    clips, music = make_media(os.path.join(work, "media"))
    projects = {case: make_project(case, work, clips, music) for case in options.cases}
    builds = [("new", os.path.abspath(options.out))]
    if options.before:
        builds.insert(0, ("before", os.path.abspath(options.before)))
    for run in range(options.runs):
        for case in options.cases:
            for build, out in builds:
                suite = os.path.join(out, "CutDeskSuite.app")
                figures = one_start(suite, projects[case], options, "%s-%s" % (build, case))
                print("run %d %-6s %-14s %s" % (run + 1, build, case, shown(figures)))
                sys.stdout.flush()
                if case.startswith("staggered-"):
                    print("run %d %-6s %-14s %s" % (run + 1, build, case,
                                                    one_export(out, case, clips, music, options,
                                                               "%s-%s" % (build, case))))
                    sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
