"""A source cut off halfway, converted in the real Basic editor over the
accessibility bus: the media fixture cut.mp4 (its header says 20 s, its
media ends at about 10 s) added through the open panel and converted with
the start profile. The log's line tells the output as cut short, neither
"Convert Successfully!" nor "Convert Failed!", naming the file and the time
its media ended; the output is a whole file of that length (ffprobe decodes
every frame) and the output folder opens. A screenshot of the screen per
step in <build>/e2e/basic_cut_source_e2e.

Usage: basic_cut_source_e2e.py <CutDeskSuite.app>
"""

import os
import re
import shutil
import subprocess
import sys

import basic_convert_e2e as conv
import basic_editor
import cutdesk_e2e as e2e
from basic_editor import add_files

CUT_CLAIMED_SECONDS = 20.0


def main():
    suite = sys.argv[1]
    with e2e.Session("basic_cut_source_e2e") as session:
        os.makedirs(os.path.join(session.root, "media"))
        cut = os.path.join(session.root, "media", "cut.mp4")
        shutil.copy(e2e.fixture("cut.mp4"), cut)
        process, opened = basic_editor.start_recorded(session, suite)
        try:
            scenario(session, process, cut, opened)
        except Exception:
            session.screenshot("failure")
            raise
        print("ok: screenshots in " + session.out)
    return 0


def scenario(session, process, cut, opened):
    pid = process.pid
    e2e.find(pid, basic_editor.FORM)
    folder = basic_editor.field_text(pid, "txtfldOutputPath")
    add_files(pid, [cut])
    e2e.wait_for(lambda: len(conv.tree_rows(pid)) == 1, what="cut.mp4 in the tree")
    session.screenshot("added")

    conv.convert(session, pid, "cut", middle=False)
    log = conv.log_text(pid)
    session.screenshot("converted")
    e2e.check("Convert Successfully!" not in log and "Convert Failed!" not in log,
              "told neither as a success nor as a failure: %r" % log)
    e2e.check(log.startswith("file:cut.mp4 Convert Incomplete! ") and cut in log, "the line names cut.mp4: %r" % log)
    found = re.search(r"ends at ([0-9.]+) s", log)
    e2e.check(found is not None and "The output was cut there." in log, "the line says where it ended: %r" % log)
    media_end = float(found.group(1))
    e2e.check(3.0 < media_end < CUT_CLAIMED_SECONDS - 3.0, "cut.mp4 ends well before its header's 20 s: %r" % log)
    e2e.wait_for(lambda: conv.opened_lines(opened), what="the output folder to open for the written file")
    conv.close_window(pid)

    output = os.path.join(folder, "cut.mp4")
    e2e.check(os.path.exists(output), "the shortened output: %r" % os.listdir(folder))
    shutil.copy(output, os.path.join(session.out, "output-cut.mp4"))
    info = conv.probe(output)
    video = conv.streams(info, "video")
    e2e.check(len(video) == 1 and len(conv.streams(info, "audio")) == 1, "pictures and sound: %r" % info["streams"])
    length = float(info["format"]["duration"])
    rate = 25.0
    e2e.check(abs(length - media_end) <= 2.0 / rate + 1e-3,
              "the output lasts %.3f s, to where cut.mp4's media ended (%.3f s)" % (length, media_end))
    frames = int(subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                 "stream=nb_read_frames", "-of", "csv=p=0", output],
                                capture_output=True, text=True, check=True).stdout.strip())
    e2e.check(abs(frames - length * rate) <= 2, "every frame of %.3f s decodes: %d" % (length, frames))


if __name__ == "__main__":
    e2e.run(main)
