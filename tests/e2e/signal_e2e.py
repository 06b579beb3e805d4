"""The editors asked to end from outside (SIGTERM: a logout, a shutdown),
and started with no files where their settings should be.

Pro: FIFOs in the places of its settings store and its "Config.xml" (it
starts anyway: they are set aside and repaired), a clip imported and placed
on the main video row, preview playing with sound (SDL's disk driver), then
SIGTERM: the editor ends within its grace, its helper processes are gone,
no shared-memory block of its own is left in /dev/shm, and the unsaved
project is kept in a recovery copy in its data folder.

Basic: the same FIFOs; its window shows; SIGTERM ends it in order.

Usage: signal_e2e.py <CutDeskSuite.app>
"""

import glob
import os
import signal
import stat
import sys
import time

import basic_editor as basic
import cutdesk_e2e as e2e
import pro_driver as pro

# The editors' grace for an orderly end is 5 s; a loaded machine is given
# far more to show the end.
END_SECONDS = 60.0
CLIP_SECONDS = 30.0
# The zoom slider's value while placing the clip: 10 points a second.
EDIT_ZOOM = 120


def fifos_for(session, application):
    """FIFOs where the application's settings store and its settings file
    would be. Returns (store, Config.xml)."""
    config = session.env["XDG_CONFIG_HOME"]
    store = os.path.join(config, "Kestrava Studio", application + ".conf")
    settings = os.path.join(session.env["XDG_DATA_HOME"], "Kestrava Studio", application, "Config.xml")
    for path in (store, settings):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        os.mkfifo(path)
    return store, settings


def check_set_aside(store, settings):
    e2e.check(stat.S_ISFIFO(os.lstat(store + ".unreadable").st_mode), "the FIFO store was set aside")
    e2e.check(stat.S_ISREG(os.lstat(settings).st_mode), "Config.xml was repaired")


def helpers_of(pid):
    """Processes whose parent is `pid`, by name."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat_file:
                text = stat_file.read()
        except OSError:
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        parent = int(text[text.rindex(")") + 2:].split()[1])
        if parent == pid:
            found.append((int(entry), name))
    return found


def running(pid):
    """Whether a process runs (a zombie does not)."""
    try:
        with open("/proc/%d/stat" % pid) as stat_file:
            text = stat_file.read()
    except OSError:
        return False
    return text[text.rindex(")") + 2] not in "ZXx"


def blocks_of(pid):
    return sorted(glob.glob("/dev/shm/share-%d-*" % pid))


def ends_after(process, signal_number):
    process.send_signal(signal_number)
    try:
        return process.wait(END_SECONDS)
    except Exception:  # still running: the failure below says so
        return None


def case_pro(session, suite):
    store, settings = fifos_for(session, "CutDesk")
    os.makedirs(os.path.join(session.root, "media"))
    clip = pro.make_clip(os.path.join(session.root, "media", "long.mp4"), CLIP_SECONDS, "testsrc2", 440)
    editor = pro.ProEditor(session, suite)
    check_set_aside(store, settings)
    cells = editor.import_files([clip])
    editor.zoom_to(EDIT_ZOOM)
    editor.drag_to_row(cells[0], "AxisVideo", 2.0)
    e2e.wait_for(lambda: len(editor.row_items("AxisVideo")) == 1, timeout=30, what="the clip on the main video row")
    written = pro.disk_audio_size(editor.audio)
    editor.click("previewButton")
    play = editor.find("playButton", showing=False)
    if e2e.is_showing(play):
        e2e.click(play)
    e2e.wait_for(lambda: pro.disk_audio_is_sound(editor.audio, written), timeout=30, what="sound in the disk audio file")
    helpers = [pid for pid, name in helpers_of(editor.pid) if name in ("ffdec", "ffenc")]
    e2e.check(helpers, "a decoder runs for the preview")
    e2e.check(blocks_of(editor.pid), "the preview's blocks are in /dev/shm")
    session.screenshot("playing")

    status = ends_after(editor.process, signal.SIGTERM)
    e2e.check(status is not None, "the editor ended within %d s of SIGTERM" % END_SECONDS)
    left = [pid for pid in helpers if running(pid)]
    e2e.check(not left, "its helpers are gone (still running: %r)" % left)
    e2e.check(not blocks_of(editor.pid), "its blocks are gone: %r" % blocks_of(editor.pid))
    copies = glob.glob(os.path.join(session.env["XDG_DATA_HOME"], "Kestrava Studio", "CutDesk", "Recovered", "*.QXProj"))
    e2e.check(len(copies) == 1, "one recovery copy of the unsaved project: %r" % copies)
    with open(copies[0], "rb") as copy:
        e2e.check(copy.read(8) == b"bplist00", "the recovery copy is a project file")
    print("  the Pro editor ended with status %r; recovery copy %s" % (status, os.path.basename(copies[0])))


def case_basic(session, suite):
    store, settings = fifos_for(session, "CutDeskLite")
    editor = basic.start(session, suite)
    e2e.find(editor.pid, basic.FORM, timeout=60)
    check_set_aside(store, settings)
    session.screenshot("basic-started")
    status = ends_after(editor, signal.SIGTERM)
    e2e.check(status == 0, "the Basic editor ended in order on SIGTERM (status %r)" % status)
    e2e.check(not blocks_of(editor.pid), "its blocks are gone")


CASES = [
    ("Pro: FIFO settings, preview with sound, SIGTERM: helpers, blocks gone, work kept", case_pro),
    ("Basic: FIFO settings, SIGTERM: ends in order", case_basic),
]


def main():
    suite = sys.argv[1]
    failures = 0
    for title, case in CASES:
        name = case.__name__[len("case_"):]
        with e2e.Session("signal_e2e/" + name) as session:
            try:
                case(session, suite)
                print("ok   " + title)
            except Exception as fault:  # report every row
                failures += 1
                print("FAIL %s: %s" % (title, fault))
                session.screenshot("failure")
                for process in session.processes:
                    with open(process.log) as log:
                        print("     output of %s: %s" % (process.args[0], log.read()[-1500:]))
            time.sleep(0.1)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
