#!/usr/bin/env python3
"""How many distinct pictures a second the editors' previews show while they
play a 1080p30 clip.

Usage: preview-pictures.py [--out BUILD-OUT] [--runs 5] [--seconds 10] [--cores all 0,1]
                           [--editors pro basic] (also: pro-fx)
                           [--source 1080p30|hlg2160p|sdr2160p|hlg2160p-rot90]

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
the HDR clip's figures compare with; with hlg2160p-rot90 the HLG clip tagged
to be shown turned a quarter, as a phone held upright records it. Starting
and playing the editors: preview_session.py.
"""
import os
import re
import statistics
import sys

import preview_session as ps
from preview_session import SKIPPED_SECONDS, playing_basic, playing_pro

CAPTION_SECONDS = 10
RESULT = re.compile(r"^pictures a second: ([0-9.]+)", re.M)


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
    editor = ps.placed_pro(session, options)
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
    return editor.process, ps.play_pro(editor)


PLAYING = {"pro": playing_pro, "pro-fx": playing_pro_fx, "basic": playing_basic}
# The seconds a case can count at most (after the two left out).
LONGEST = {"pro-fx": CAPTION_SECONDS - SKIPPED_SECONDS - 1}


def play_and_count(options):
    """Inside Xvfb: one run; prints the pictures a second."""
    import cutdesk_e2e as e2e
    with e2e.Session("preview-pictures-" + options.editors[0]) as session:
        ps.counting(session)
        _, log = PLAYING[options.editors[0]](session, options)
        start = ps.wait_playing(log) + SKIPPED_SECONDS
        seconds = min(options.seconds, LONGEST.get(options.editors[0], options.seconds))
        e2e.wait_for(lambda: ps.lines(log) >= start + seconds, timeout=seconds * 3 + 30,
                     what="%d seconds of counts" % seconds)
        session.screenshot("playing")
        views = ps.counted(log, start, seconds)
    means = []
    for view, rates in sorted(views.items()):
        means.append(sum(rates) / len(rates))
        print("view %s: %.2f a second (%s)" % (view, means[-1], " ".join("%.1f" % rate for rate in rates)))
    print("pictures a second: %.2f" % min(means))


def one_run(editor, cores, options):
    """A run of one editor in its own Xvfb, pinned to the cores unless "all"."""
    result = ps.run_pinned(os.path.abspath(__file__), cores, options,
                           ["--editors", editor, "--seconds", str(options.seconds), "--source", options.source])
    found = RESULT.search(result.stdout)
    if result.returncode != 0 or not found:
        sys.exit("the %s run on %s failed:\n%s%s" % (editor, cores, result.stdout, result.stderr[-2000:]))
    return float(found.group(1)), result.stdout


def main():
    parser = ps.options_parser(__doc__, 5, "/tmp/preview-pictures", PLAYING)
    parser.add_argument("--source", choices=sorted(ps.SOURCES), default="1080p30")
    options = ps.parsed(parser)
    options.clip = ps.clip_path(options.work, options.source)
    if options.inside:
        play_and_count(options)
        return 0
    os.makedirs(options.work, exist_ok=True)
    ps.make_source(options.clip, options.source)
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
