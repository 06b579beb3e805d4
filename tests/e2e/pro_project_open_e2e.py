"""Opening projects in the real Pro editor, over the accessibility bus.

A project of 48 clips (1080p copies of one clip) on the main video row and
in the video list is written as the editor writes projects. Two of its files
are moved away: the editor started with the project refuses it with an alert
that names both files with their old paths and calls the project file
intact. The files are put back and the project is opened through the File
menu: the backdrop and the progress sheet show while the files are probed,
the editor keeps answering the accessibility bus meanwhile, and the rows and
the list fill without an alert. Screenshots per step in
<build>/e2e/pro_project_open_e2e.

Usage: pro_project_open_e2e.py <CutDeskSuite.app>
"""

import os
import shutil
import sys
import time

import pyatspi

import cutdesk_e2e as e2e
import pro_driver as pro

# The keyed-archive writer of the project tests' crafted files.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "project"))
from crafted_projects import Archive  # noqa: E402

CLIPS = 48
CLIP_SECONDS = 4.0
MOVED = (5, 11)
SHEET = "winMain.progressPanel"
BACKDROP = "windMain_backView1"


def write_project(path, clips):
    """Every clip in the video list and, one after the other, on the main row."""
    archive = Archive()

    def clip(path):
        return archive.record("VideoInfo", videoPath=archive.add(path),
                              videoName=archive.add(os.path.basename(path)))

    listed = [clip(c) for c in clips]
    records = []
    for index, c in enumerate(clips):
        records.append(archive.record("VRXtimeAxisDataInfo", idTag=clip(c), nameStr=archive.add(os.path.basename(c)),
                                      videoLen=CLIP_SECONDS, currStartTime=index * CLIP_SECONDS,
                                      currTimeLen=CLIP_SECONDS, startTime=0.0, endTime=CLIP_SECONDS, type=1))
    empty = [archive.array([]) for _ in range(6)]
    archive.project(fileName=archive.add(path), videoData=archive.array(listed), imageData=empty[0],
                    audioData=empty[1], saveInfo=empty[2], videoAViewsInfo=archive.array(records),
                    videoBViewsInfo=empty[3], textViewsInfo=empty[4], audioViewsInfo=empty[5], muteAudio=0)
    archive.write(path)


def make_clips(folder):
    os.makedirs(folder)
    first = pro.make_clip(os.path.join(folder, "clip00.mp4"), CLIP_SECONDS, "testsrc2", 440, size="1920x1080")
    clips = [first]
    for index in range(1, CLIPS):
        path = os.path.join(folder, "clip%02d.mp4" % index)
        shutil.copyfile(first, path)
        clips.append(path)
    return clips


def showing_label(editor, test):
    return e2e._find_where(e2e.application_of(editor.pid),
                           lambda n: n.getRole() == pyatspi.ROLE_LABEL and e2e.is_showing(n) and test(n.name or ""))


def top_window(editor, description):
    """A showing top-level window of the editor with that description: a
    look at the application's windows only, quick enough to catch a sheet."""
    app = e2e.application_of(editor.pid)
    if app is None:
        return None
    for index in range(app.childCount):
        try:
            window = app.getChildAtIndex(index)
            if window is not None and window.description == description and e2e.is_showing(window):
                return window
        except Exception:
            continue
    return None


def refused_with_moved_files(session, editor, clips, elsewhere):
    alert = e2e.wait_for(lambda: showing_label(editor, lambda text: "intact" in text), timeout=pro.LONG_TIMEOUT,
                         what="the alert naming the moved files")
    text = alert.name
    session.screenshot("moved-files-alert")
    e2e.check("broken" not in text, "the alert calls the project broken: %r" % text)
    e2e.check("these %d media files" % len(MOVED) in text, "the alert counts the moved files: %r" % text)
    for index in MOVED:
        old = clips[index]
        e2e.check("%s  (%s)" % (os.path.basename(old), old) in text, "the alert names %s: %r" % (old, text))
    e2e.press(e2e.find_role(editor.pid, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    e2e.wait_for(lambda: showing_label(editor, lambda t: "intact" in t) is None, what="the alert to close")
    e2e.check(len(editor.row_items("AxisVideo")) == 0, "the refused project left clips on the main row")
    session.screenshot("refused")


def opened_with_progress(session, editor, project):
    e2e.click(editor.find("winMain.fileMenu"))
    e2e.click(editor.find("winMain.openProjectMenuItem"))
    panel = editor.find("winMain.openProjectPanel")
    e2e.wait_for(lambda: e2e._find_where(
        panel, lambda n: n.getRole() == pyatspi.ROLE_TEXT and n.getState().contains(pyatspi.STATE_FOCUSED)),
        what="the open panel's file name field to have the focus")
    e2e.type_text(project)
    pro.key("Return")

    # The sheet over the backdrop while the files are probed; meanwhile the
    # editor answers the accessibility bus (its main thread runs).
    e2e.wait_for(lambda: top_window(editor, SHEET), timeout=pro.LONG_TIMEOUT, what="the progress sheet")
    session.screenshot("progress-sheet")
    # A walk through the main window's tree while the sheet is up: answered
    # only by an editor whose main thread handles its events.
    started = time.monotonic()
    backdrop = editor.find(BACKDROP, timeout=10)
    still_up = top_window(editor, SHEET) is not None
    print("the main window answered in %.2f s, the sheet %s" % (time.monotonic() - started,
                                                                "still up" if still_up else "gone"))
    e2e.check(e2e.is_showing(backdrop), "the backdrop is not shown during the rebuild")
    e2e.check(still_up, "the probes ended before the main window's tree was read")

    e2e.wait_for(lambda: len(editor.row_items("AxisVideo")) == CLIPS, timeout=pro.LONG_TIMEOUT,
                 what="%d clips on the main row" % CLIPS)
    e2e.wait_for(lambda: top_window(editor, SHEET) is None, what="the progress sheet to close")
    e2e.check(showing_label(editor, lambda t: "Decode failed" in t or "intact" in t) is None,
              "an alert after the open")
    e2e.check(len(editor.list_cells()) == CLIPS, "the video list holds %d entries" % len(editor.list_cells()))
    session.screenshot("opened")


def main():
    suite = sys.argv[1]
    with e2e.Session("pro_project_open_e2e") as session:
        clips = make_clips(os.path.join(session.root, "media"))
        project = os.path.join(session.root, "holiday.QXProj")
        write_project(project, clips)
        elsewhere = os.path.join(session.root, "elsewhere")
        os.makedirs(elsewhere)
        for index in MOVED:
            shutil.move(clips[index], elsewhere)

        editor = pro.ProEditor(session, suite, [project])

        def steps():
            refused_with_moved_files(session, editor, clips, elsewhere)
            for index in MOVED:
                shutil.move(os.path.join(elsewhere, os.path.basename(clips[index])), clips[index])
            opened_with_progress(session, editor, project)

        pro.recording_failures(session, editor, steps)
    return 0


if __name__ == "__main__":
    e2e.run(main)
