"""An output folder removed while the real Basic editor converts into it,
driven over the accessibility bus: a minute-long clip added through the open
panel and converted with the start profile; once the output file is being
written, its folder is removed. The log's line tells the conversion as failed,
naming the folder and the file, never "Convert Successfully!", and no folder
is opened. A screenshot of the screen per step in
<build>/e2e/basic_lost_output_e2e.

Usage: basic_lost_output_e2e.py <CutDeskSuite.app>
"""

import os
import shutil
import sys

import basic_convert_e2e as conv
import basic_editor
import cutdesk_e2e as e2e
from basic_editor import add_files, tree_rows


def main():
    suite = sys.argv[1]
    with e2e.Session("basic_lost_output_e2e") as session:
        media = os.path.join(session.root, "media")
        os.makedirs(media)
        source = os.path.join(media, "long.mp4")
        conv.ffmpeg("-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=60",
                    "-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=60",
                    "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-shortest", source)
        process, opened = basic_editor.start_recorded(session, suite)
        try:
            scenario(session, process, source, opened)
        except Exception:
            session.screenshot("failure")
            raise
        print("ok: screenshots in " + session.out)
    return 0


def scenario(session, process, source, opened):
    pid = process.pid
    e2e.find(pid, basic_editor.FORM)
    folder = basic_editor.field_text(pid, "txtfldOutputPath")
    output = os.path.join(folder, "long.mp4")
    add_files(pid, [source])
    e2e.wait_for(lambda: len(tree_rows(pid)) == 1, what="long.mp4 in the tree")

    conv.start_long_run(pid)
    e2e.wait_for(lambda: os.path.exists(output), timeout=conv.CONVERT_TIMEOUT, what="the output to be written")
    session.screenshot("converting")
    e2e.check(e2e.find(pid, conv.converter("btClose")).name == "Cancel",
              "the conversion ended before its folder could be removed")
    shutil.rmtree(folder)
    e2e.wait_for(lambda: e2e.find(pid, conv.converter("btClose")).name == "Close", timeout=conv.CONVERT_TIMEOUT,
                 what="the conversion to end")
    log = conv.log_text(pid)
    session.screenshot("told")
    e2e.check("Convert Successfully!" not in log, "a conversion whose folder was removed told as a success: %r" % log)
    told = "file:long.mp4 Convert Failed! The folder %s was removed or renamed: %s is lost." % (folder, output)
    e2e.check(told in log, "the line names the folder and the file: %r" % log)
    e2e.check(not conv.opened_lines(opened), "a failed conversion opened a folder: %r" % conv.opened_lines(opened))
    conv.close_window(pid)


if __name__ == "__main__":
    e2e.run(main)
