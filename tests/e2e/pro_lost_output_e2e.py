"""An output folder removed while the real Pro editor exports into it, driven
over the accessibility bus: a minute-long clip imported and dragged onto the
main video row, exported with the "MPEG-4 AVC" profile into a folder of its
own; once the file is being written, the folder is removed. The alert that
ends the export tells it as failed, naming the folder and the file, never
"Task finished !", and no folder is opened. Screenshots per step in
<build>/e2e/pro_lost_output_e2e.

Usage: pro_lost_output_e2e.py <CutDeskSuite.app>
"""

import os
import shutil
import sys

import cutdesk_e2e as e2e
import pro_driver as pro

SECONDS = 60
EDIT_ZOOM = 40  # the whole minute in view


def scenario(session, editor, clip):
    cells = editor.import_files([clip])
    editor.zoom_to(EDIT_ZOOM)
    editor.drag_to_row(cells[0], "AxisVideo", 1.0)
    e2e.wait_for(lambda: len(editor.row_items("AxisVideo")) == 1, timeout=30, what="the clip on the main video row")
    session.screenshot("clip-placed")

    folder = os.path.join(session.root, "exports")
    os.makedirs(folder)
    output = os.path.join(folder, "lost.mp4")
    window = editor.start_export(editor.export_settings(folder, "lost"))
    e2e.wait_for(lambda: os.path.exists(output), timeout=pro.LONG_TIMEOUT, what="the output to be written")
    e2e.check(e2e.is_showing(window), "the export ended before its folder could be removed")
    shutil.rmtree(folder)
    told = editor.wait_export_told()
    e2e.check("Task finished !" not in told, "an export whose folder was removed told as finished: %r" % told)
    reason = "The folder %s was removed or renamed: %s is lost" % (folder, output)
    e2e.check(any(reason in text for text in told), "the alert names the folder and the file: %r" % told)
    e2e.check(not pro.opened_addresses(session.opener), "a failed export opened a folder")


def main():
    suite = sys.argv[1]
    with e2e.Session("pro_lost_output_e2e") as session:
        clip = pro.make_clip(os.path.join(session.root, "clip.mp4"), SECONDS, "testsrc2", 440)
        editor = pro.ProEditor(session, suite)
        pro.recording_failures(session, editor, lambda: scenario(session, editor, clip))
    return 0


if __name__ == "__main__":
    e2e.run(main)
