"""The Pro editing scenario continued with its project file: after the first
export the project is saved through the File menu ("Save Project", the save
panel, a name typed without extension), the editor quits without asking
(everything is saved), CutDesk starts again with the project's path as its
only argument, the restored timeline and storyboard are shown (screenshots),
the rows hold the same items at the same times as before, and a second
export with "MPEG-4 AVC" gives the first export's duration (within a frame)
and streams.

Called by pro_edit_e2e.py at the end of its run:
    editor = continue_with_saved_project(session, suite, editor, first_export)
"""

import os

import pyatspi

import cutdesk_e2e as e2e
import pro_driver as pro

ROWS = ("AxisVideo", "AxisVideoB", "AxisText", "AxisAudio")
PROJECT_NAME = "holiday"
PROJECT_EXTENSION = ".QXProj"
SAVE_PROMPT = "Do you want to save changes to the project ?"
BROKEN_PROJECT = "Project error! The project has been broken!"
# The timeline's zoom while the rows are compared: 10 points a second.
COMPARE_ZOOM = 120
# The main video row's clips, left to right (their files' base names).
MAIN_ROW_CLIPS = ("clipA", "clipB")
# Stream fields the two exports must share.
STREAM_FIELDS = ("codec_type", "codec_name", "width", "height", "pix_fmt", "sample_rate", "channels")


def choose_menu_item(editor, menu, item):
    """Opens a menu of the title bar and clicks one of its items (a click:
    the item may open a modal window)."""
    e2e.click(editor.find("winMain." + menu))
    e2e.click(editor.find("winMain." + item))


def timeline_state(editor):
    """Each row's items as (start, length) in seconds, at the compare zoom."""
    editor.zoom_to(COMPARE_ZOOM)
    return {row: editor.item_times(row) for row in ROWS}


def same_times(before, after, tolerance):
    return all(len(before[row]) == len(after[row]) and
               all(abs(a - b) <= tolerance for old, new in zip(before[row], after[row]) for a, b in zip(old, new))
               for row in ROWS)


def save_through_file_menu(session, editor, folder):
    """"Save Project" of the File menu on an unnamed project opens the save
    panel; a name typed without extension (as a full path) is saved as
    "<name>.QXProj". Returns the project's path."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, PROJECT_NAME + PROJECT_EXTENSION)
    choose_menu_item(editor, "fileMenu", "saveProjectMenuItem")
    panel = editor.find("winMain.saveProjectPanel")
    e2e.wait_for(lambda: e2e._find_where(
        panel, lambda n: n.getRole() == pyatspi.ROLE_TEXT and n.getState().contains(pyatspi.STATE_FOCUSED)),
        what="the save panel's file name field to have the focus")
    session.screenshot("save-project-panel")
    e2e.type_text(os.path.join(folder, PROJECT_NAME))
    pro.key("Return")
    e2e.wait_for(lambda: not e2e.is_showing(panel), what="the save panel to close")
    e2e.wait_for(lambda: os.path.isfile(path) and os.path.getsize(path) > 0, what="%s to be written" % path)
    e2e.check(os.listdir(folder) == [os.path.basename(path)], "only the project in %s: %r" % (folder, os.listdir(folder)))
    session.screenshot("project-saved")
    return path


def quit_without_prompt(session, editor):
    """The saved project lets "Quit" end the editor at once: no save prompt."""
    choose_menu_item(editor, "productMenu", "quitMenuItem")

    def prompt():
        return e2e.first_showing(editor.pid, lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == SAVE_PROMPT)

    outcome = e2e.wait_for(lambda: "exited" if editor.process.poll() is not None else
                           ("prompt" if prompt() is not None else None),
                           timeout=60, what="the editor to quit")
    if outcome == "prompt":
        session.screenshot("unexpected-save-prompt")
    e2e.check(outcome == "exited", "quitting a saved project asked to save it")
    code, _ = e2e.wait_exit(editor.process)
    e2e.check(code == 0, "the editor's exit code %r" % code)
    session.screenshot("quit-after-save")


def wait_restored(session, editor, before):
    """The rows of an editor started with a project fill again."""
    counts = {row: len(items) for row, items in before.items()}

    def restored():
        broken = e2e.first_showing(editor.pid,
                                   lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == BROKEN_PROJECT)
        if broken is not None:
            raise e2e.E2EFailure("the project was reported broken")
        return all(len(editor.row_items(row)) == count for row, count in counts.items())

    e2e.wait_for(restored, timeout=pro.LONG_TIMEOUT, what="the rows to hold %r" % counts)
    session.screenshot("reopened")


def show_timeline_and_storyboard(session, editor, clip_names):
    """Screenshots of the restored timeline, then of the storyboard (its
    filled cells, named by their thumbnails, hold the main row's clips in
    order; the empty cells keep the component name), then back to the
    timeline."""
    e2e.grab(session, editor.find("timeScrollView"), "restored-timeline")
    session.screenshot("restored-timeline")
    # Choosing the storyboard selects the current clip's cell, which plays
    # that clip over and over; it is paused before the cells are read, so the
    # reading does not compete with the playback for the editor's time. The
    # controls are found first, while the editor is idle, and the storyboard
    # is then looked for inside its own scroll view rather than in the whole
    # window.
    pause = editor.find("pauseButton", showing=False)
    board_view = editor.find("videoTransitionScrollView", showing=False)
    editor.click("videoTransitionButton")
    e2e.wait_for(lambda: e2e.is_showing(pause), timeout=pro.LONG_TIMEOUT, what="the chosen clip to play")
    e2e.click(pause)
    storyboard = e2e.find(editor.pid, "TransitionListView", timeout=pro.LONG_TIMEOUT, within=board_view)

    def filled_names():
        # The cells in tree order, which is their order on screen; each name
        # is read once. A live cell always has a name (the thumbnail's, or
        # the component name while empty), so an empty name is a read that
        # got no reply (the editor busy, or a cell replaced meanwhile): the
        # whole reading is asked again.
        try:
            cells = e2e.descendants(storyboard, lambda n: n.description == "TransitionItemView"
                                    and e2e.is_showing(n))
            names = [cell.name for cell in cells]
        except Exception:
            return None
        if any(not name for name in names):
            return None
        filled = [name for name in names if name != "TransitionItemView"]
        return filled if len(filled) == len(clip_names) else None

    names = e2e.wait_for(filled_names, timeout=30, what="%d filled storyboard cells" % len(clip_names))
    e2e.check(all(name.startswith(clip) for name, clip in zip(names, clip_names)),
              "the storyboard's cells %r, clips %r" % (names, clip_names))
    e2e.grab(session, storyboard, "restored-storyboard")
    session.screenshot("restored-storyboard")
    editor.click("timeAxisButton")
    e2e.wait_for(lambda: e2e.is_showing(editor.find("timeScrollView", showing=False)),
                 what="the timeline to show again")


def stream_summary(path):
    return sorted(tuple((field, str(stream.get(field))) for field in STREAM_FIELDS)
                  for stream in pro.probe(path)["streams"])


def export_again(session, editor, first_export):
    """The reopened project exported with "MPEG-4 AVC": the first export's
    duration within a frame and the same streams."""
    folder = os.path.join(session.root, "exports-reopened")
    os.makedirs(folder)
    second = editor.export(folder, "second", "MPEG-4 AVC")
    first_length, second_length = pro.duration(first_export), pro.duration(second)
    e2e.check(abs(first_length - second_length) <= 1.0 / pro.frame_rate(first_export) + 1e-3,
              "the second export lasts %.3f s, the first %.3f s" % (second_length, first_length))
    e2e.check(stream_summary(first_export) == stream_summary(second),
              "the exports' streams differ: %r / %r" % (stream_summary(first_export), stream_summary(second)))
    session.screenshot("exported-again")
    return second



def continue_with_saved_project(session, suite, editor, first_export):
    """Save, quit, start with the project, compare, export again. Returns
    the reopened editor (the first one has quit)."""
    with pro.failures_recorded(session, editor, "failure-saving"):
        before = timeline_state(editor)
        e2e.check(before["AxisVideo"], "clips on the main video row before saving")
        project = save_through_file_menu(session, editor, os.path.join(session.root, "projects"))
        quit_without_prompt(session, editor)
    reopened = pro.ProEditor(session, suite, [project])
    with pro.failures_recorded(session, reopened, "failure-reopened"):
        wait_restored(session, reopened, before)
        after = timeline_state(reopened)
        tolerance = 2 * reopened.seconds_per_point()
        e2e.check(same_times(before, after, tolerance),
                  "the reopened rows differ: before %r, after %r" % (before, after))
        show_timeline_and_storyboard(session, reopened, MAIN_ROW_CLIPS)
        export_again(session, reopened, first_export)
    return reopened
