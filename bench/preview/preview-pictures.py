#!/usr/bin/env python3
"""How many distinct pictures a second the editors' previews show while they
play a 1080p30 clip.

Usage: preview-pictures.py [--out BUILD-OUT] [--runs 5] [--seconds 10] [--cores all 0,1]
                           [--editors pro basic] (also: pro-fx) [--source 1080p30|hlg2160p|sdr2160p]

Each run starts one of the built suite's editors under Xvfb with an
accessibility bus (as the end-to-end tests do; under taskset -c LIST for a
core set other than "all", Xvfb and the editor alike) with a 20 s 1920x1080
30 fps clip with sound:
  pro    the clip imported, placed on the main video row and the timeline
         played in preview mode;
  pro-fx the same with the effect list's first effect added to the clip
         and the first caption template on the caption row from 0 s (it
         lasts 10 s: at most 7 s after the first two are counted);
  basic  the clip added and selected (its preview plays and loops).
The editor runs with "CUTDESK_COUNT_PICTURES=1", so each of its preview views
writes a line a second with the number of draws that showed a new picture;
the first two seconds of playing are left out and the next S seconds are
read. A run's figure is its slowest view's mean over the views that show
new pictures (the Basic editor's source and result views). The editors and
core sets take turns; prints per run the pictures a second of each view, and
per editor and core set the median.

With --source hlg2160p the clip is a phone's HDR clip instead (3840x2160
30 fps HEVC Main10, BT.2020, HLG; bench/hdr/hlg_clip.py), which the previews
show tone-mapped for SDR; with sdr2160p the same clip in SDR BT.709, what
the HDR clip's figures compare with.
"""
import argparse
import importlib.util
import os
import re
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
_spec = importlib.util.spec_from_file_location("idle_cpu", os.path.join(ROOT, "bench", "idle", "idle-cpu.py"))
idle_cpu = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(idle_cpu)
_spec = importlib.util.spec_from_file_location("hlg_clip", os.path.join(ROOT, "bench", "hdr", "hlg_clip.py"))
hlg_clip = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(hlg_clip)

CAPTION_SECONDS = 10
LINE = re.compile(r"preview pictures: (\d+) in (\d+) ms(?: \(view (\w+)\))?")
RESULT = re.compile(r"^pictures a second: ([0-9.]+)", re.M)
SKIPPED_SECONDS = 2
CLIP_SECONDS = 20


def counts(log):
    """{view: [pictures a second, one a line]} from the editor's output."""
    views = {}
    with open(log) as text:
        for n, ms, view in LINE.findall(text.read()):
            views.setdefault(view or "-", []).append(int(n) * 1000.0 / int(ms))
    return views


def lines(log):
    return max((len(rates) for rates in counts(log).values()), default=0)


def placed_pro(session, options):
    """The Pro editor with the clip on the main video row."""
    import cutdesk_e2e as e2e
    import pro_driver as pro
    editor = pro.ProEditor(session, options.suite)
    cells = editor.import_files([options.clip])
    editor.drag_to_row(cells[0], "AxisVideo", 1.0)
    e2e.wait_for(lambda: editor.row_items("AxisVideo"), timeout=60, what="the clip on the main video row")
    return editor


def play_pro(editor):
    import cutdesk_e2e as e2e
    undo = editor.find("undoButton")
    editor.click("previewButton")
    e2e.wait_for(lambda: not e2e.is_showing(undo), what="preview mode (the undo button hidden)")
    play = editor.find("playButton", showing=False)
    if e2e.is_showing(play):
        e2e.click(play)
    return editor.process.log


def playing_pro(session, options):
    return play_pro(placed_pro(session, options))


def showing_cells(pid, list_name):
    """The cells on screen of the showing list named so ([] without one)."""
    import cutdesk_e2e as e2e
    import pyatspi
    node = next((n for n in e2e.find_all(pid, list_name)
                 if n.getRole() == pyatspi.ROLE_LIST and e2e.is_showing(n)), None)
    if node is None:
        return []
    return [c for c in (node.getChildAtIndex(i) for i in range(node.childCount)) if c is not None and e2e.is_showing(c)]


def playing_pro_fx(session, options):
    """The clip chosen on the row, the first effect added to it, the first
    caption template dropped on the caption row at 0 s, then played."""
    import cutdesk_e2e as e2e
    import pro_driver as pro
    editor = placed_pro(session, options)
    clip = pro.extents(editor.row_items("AxisVideo")[0])
    pro.mouse_to(clip.x + max(clip.width // 4, 14), clip.y + clip.height // 2)
    pro.click_here()
    editor.click("settingsButton")
    e2e.wait_for(lambda: e2e.is_enabled(editor.find("settingEffectButton")), what="the clip to be chosen")
    editor.click("settingEffectButton")
    cell = e2e.wait_for(lambda: (showing_cells(editor.pid, "EffectTableView") or [None])[0], what="an effect cell")
    e2e.click(cell)
    editor.click("addEffectButton")
    e2e.wait_for(lambda: showing_cells(editor.pid, "EffectViewList"), timeout=30, what="the effect on the clip")
    editor.click("textsButton")
    listing = e2e.find(editor.pid, "TextTableView")
    caption = e2e.wait_for(lambda: [c for c in e2e.descendants(listing, lambda n: n.description == "TextTableView"
                                                               and n is not listing)
                                    if e2e.is_showing(c) and pro.extents(c).width > 0], what="the caption templates")[0]
    editor.drag_to_row(caption, "AxisText", 0.0)
    e2e.wait_for(lambda: editor.row_items("AxisText"), timeout=30, what="a caption on the caption row")
    session.screenshot("effect-and-caption")
    # Placing the caption may have started the preview in edit mode; preview
    # mode plays from the start.
    pause = editor.find("pauseButton", showing=False)
    if e2e.is_showing(pause):
        e2e.click(pause)
    return play_pro(editor)


def playing_basic(session, options):
    idle_cpu.ready_basic(session, options.suite, options.clip)
    return session.processes[-1].log


PLAYING = {"pro": playing_pro, "pro-fx": playing_pro_fx, "basic": playing_basic}
# The seconds a case can count at most (after the two left out).
LONGEST = {"pro-fx": CAPTION_SECONDS - SKIPPED_SECONDS - 1}


def play_and_count(options):
    """Inside Xvfb: one run; prints the pictures a second."""
    import cutdesk_e2e as e2e
    with e2e.Session("preview-pictures-" + options.editors[0]) as session:
        session.env["CUTDESK_COUNT_PICTURES"] = "1"
        session.env["SDL_AUDIODRIVER"] = "disk"
        session.env["SDL_DISKAUDIOFILE"] = os.path.join(session.root, "audio.raw")
        log = PLAYING[options.editors[0]](session, options)
        e2e.wait_for(lambda: any(max(rates) > 0 for rates in counts(log).values()), timeout=60,
                     what="new pictures in the preview")
        start = lines(log)
        seconds = min(options.seconds, LONGEST.get(options.editors[0], options.seconds))
        wanted = start + SKIPPED_SECONDS + seconds
        e2e.wait_for(lambda: lines(log) >= wanted, timeout=seconds * 3 + 30,
                     what="%d seconds of counts" % seconds)
        session.screenshot("playing")
        views = {view: rates[start + SKIPPED_SECONDS:wanted] for view, rates in counts(log).items()}
    means = []
    for view, rates in sorted(views.items()):
        if rates and max(rates) > 0:
            means.append(sum(rates) / len(rates))
            print("view %s: %.2f a second (%s)" % (view, means[-1], " ".join("%.1f" % rate for rate in rates)))
    print("pictures a second: %.2f" % min(means))


def one_run(editor, cores, options):
    """A run of one editor in its own Xvfb, pinned to the cores unless "all"."""
    pin = [] if cores == "all" else ["taskset", "-c", cores]
    command = [*pin, "xvfb-run", "-a", "-s", "-screen 0 1280x800x24", "dbus-run-session", "--", "bash",
               os.path.join(idle_cpu.E2E, "run-e2e.sh"), "/usr/bin/python3", os.path.abspath(__file__),
               "--inside", "--editors", editor, "--out", options.out, "--work", options.work, "--seconds", str(options.seconds),
               "--source", options.source]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb",
               CUTDESK_E2E_OUT=os.path.join(options.work, "screens-" + cores.replace(",", "-")))
    result = subprocess.run(command, env=env, capture_output=True, text=True)
    found = RESULT.search(result.stdout)
    if result.returncode != 0 or not found:
        sys.exit("the %s run on %s failed:\n%s%s" % (editor, cores, result.stdout, result.stderr[-2000:]))
    return float(found.group(1)), result.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "out"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--cores", nargs="+", default=["all", "0,1"])
    parser.add_argument("--editors", nargs="+", default=["pro", "basic"], choices=sorted(PLAYING))
    parser.add_argument("--work", default="/tmp/preview-pictures")
    parser.add_argument("--source", choices=["1080p30", "hlg2160p", "sdr2160p"], default="1080p30")
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    options = parser.parse_args()
    options.out = os.path.abspath(options.out)
    options.work = os.path.abspath(options.work)
    options.suite = os.path.join(options.out, "CutDeskSuite.app")
    options.clip = os.path.join(options.work, "clip%s-%ds.mp4" % (options.source, CLIP_SECONDS))
    if options.inside:
        play_and_count(options)
        return 0
    os.makedirs(options.work, exist_ok=True)
    if not os.path.exists(options.clip):
        if options.source.endswith("2160p"):
            hlg_clip.make_hlg_clip(options.clip, CLIP_SECONDS, hdr=options.source == "hlg2160p")
        else:
            idle_cpu.make_clip(options.clip, CLIP_SECONDS)
    results = {(editor, cores): [] for editor in options.editors for cores in options.cores}
    for run in range(options.runs):
        for editor, cores in results:
            rate, text = one_run(editor, cores, options)
            results[(editor, cores)].append(rate)
            print("run %d %-6s cores %-4s %5.2f pictures a second" % (run + 1, editor, cores, rate))
            for line in text.splitlines():
                if line.startswith("view "):
                    print("    " + line)
            sys.stdout.flush()
    for (editor, cores), rates in results.items():
        print("%-6s cores %-4s median %5.2f pictures a second  (runs: %s)" % (
            editor, cores, statistics.median(rates), ", ".join("%.2f" % r for r in rates)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
