"""A person's editing session in the real Pro editor, over the accessibility
bus and real pointer and keyboard input: clips A (8 s) and B (6 s) imported
through "Add Files" and the open panel, both dragged onto the main video
row, exported with the "MPEG-4 AVC" profile through the export settings
dialog; the exported file has one video and one audio stream and the
timeline's length. A screenshot of the screen per step in <build>/e2e/pro_edit_e2e.

Usage: pro_edit_e2e.py <CutDeskSuite.app>
"""

import os
import sys

import cutdesk_e2e as e2e
import pro_driver as pro

A_SECONDS = 8.0
B_SECONDS = 6.0
# The zoom slider's value while the scenario edits: 10 points a second.
EDIT_ZOOM = 120


def make_media(folder):
    os.makedirs(folder)
    a = pro.make_clip(os.path.join(folder, "clipA.mp4"), A_SECONDS, "testsrc2", 440)
    b = pro.make_clip(os.path.join(folder, "clipB.mp4"), B_SECONDS, "smptebars", 880)
    return a, b


def main():
    suite = sys.argv[1]
    with e2e.Session("pro_edit_e2e") as session:
        a, b = make_media(os.path.join(session.root, "media"))
        editor = pro.ProEditor(session, suite)
        try:
            scenario(session, editor, a, b)
        except e2e.E2EFailure:
            session.screenshot("failure")
            pro.dump_tree(editor.pid, os.path.join(session.out, "failure-tree.txt"))
            raise
        print("ok: screenshots in " + session.out)
    return 0


def place_clips(session, editor, a, b):
    """Imports A and B and drags them onto the main video row in order."""
    cells = editor.import_files([a, b])
    session.screenshot("imported")
    editor.zoom_to(EDIT_ZOOM)
    for index, cell in enumerate(cells[:2]):
        end = sum(length for _, length in editor.item_times("AxisVideo"))
        editor.drag_to_row(cell, "AxisVideo", end + 2.0)
        e2e.wait_for(lambda: len(editor.row_items("AxisVideo")) == index + 1, timeout=30,
                     what="clip %d on the main video row" % (index + 1))
        session.screenshot("clip-%d-placed" % (index + 1))
    times = editor.item_times("AxisVideo")
    rate = editor.seconds_per_point()
    e2e.check(abs(times[0][0]) <= rate and abs(times[1][0] - A_SECONDS) <= 2 * rate,
              "A at 0 s and B at 8 s: %r" % times)


def export_and_probe(session, editor, name, seconds):
    folder = os.path.join(session.root, "exports")
    os.makedirs(folder, exist_ok=True)
    output = editor.export(folder, name)
    opened = e2e.wait_for(lambda: pro.opened_addresses(session.opener), what="the output folder to be opened")
    e2e.check(any(folder in address for address in opened), "the output folder was opened: %r" % opened)
    e2e.check(len(pro.streams_of(output, "video")) == 1, "one video stream in %s" % output)
    e2e.check(len(pro.streams_of(output, "audio")) == 1, "one audio stream in %s" % output)
    length = pro.duration(output)
    e2e.check(abs(length - seconds) <= 1.0 / pro.frame_rate(output) + 1e-3,
              "the export lasts %.3f s, %.3f s wanted" % (length, seconds))
    return output


def scenario(session, editor, a, b):
    session.screenshot("started")
    place_clips(session, editor, a, b)
    export_and_probe(session, editor, "first", A_SECONDS + B_SECONDS)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except e2e.E2EFailure as fault:
        print("FAIL: %s" % fault)
        sys.exit(1)
