"""A person's editing session in the real Pro editor, over the accessibility
bus and real pointer and keyboard input: clips A (8 s) and B (6 s) imported
through "Add Files" and the open panel, both dragged onto the main video
row, a transition dropped on A, a caption dropped on the caption row with
its text typed, A's brightness dragged to 50, preview mode playing the
timeline with sound (the disk sound driver's file), exported with the
"MPEG-4 AVC" profile through the export settings dialog; the exported file
has one video and one audio stream and the
timeline's length, A's frames are brighter, the transition's differ from
both clips and the caption shows green in the top-left cell. Then the
project is saved, the editor quits and starts again with it, and a second
export matches the first (pro_project_steps). A screenshot of the screen
per step in <build>/e2e/pro_edit_e2e.

Usage: pro_edit_e2e.py <CutDeskSuite.app>
"""

import os
import sys

import cutdesk_e2e as e2e
import pro_driver as pro
import pro_project_steps

A_SECONDS = 8.0
B_SECONDS = 6.0
# A newly dropped transition's length.
TRANSITION_SECONDS = 3.0
# Where the caption is let go, and what it says: at the start of the
# timeline, where the playhead's needle stands over the row (a drop there
# goes on to the row beneath); the export's length follows from the rows.
CAPTION_DROP_SECONDS = 0.0
CAPTION_TEXT = "HELLO CUTDESK"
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
        # The edits and the first export, then the project saved, the editor
        # quit and started again with it, and exported again.
        pro.recording_failures(session, editor, lambda: pro_project_steps.continue_with_saved_project(
            session, suite, editor, scenario(session, editor, a, b)))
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


def template_cell(editor, tab, view_id, index=0):
    """A showing cell of a template list opened by its tab."""
    editor.click(tab)
    listing = e2e.find(editor.pid, view_id)
    cells = e2e.wait_for(lambda: [c for c in e2e.descendants(listing, lambda n: n.description == view_id and n is not listing)
                                  if e2e.is_showing(c) and pro.extents(c).width > 0], what="the cells of %s" % view_id)
    return cells[index]


def drop_transition(session, editor):
    """A transition template dragged onto A: B moves to 5 s, the timeline
    lasts 11 s."""
    cell = template_cell(editor, "transitionButton", "TransitionTableView")
    session.screenshot("transition-list")
    start, length = editor.item_times("AxisVideo")[0]
    editor.drag_to_row(cell, "AxisVideo", start + length / 2)
    rate = editor.seconds_per_point()
    e2e.wait_for(lambda: abs(editor.item_times("AxisVideo")[1][0] - (A_SECONDS - TRANSITION_SECONDS)) <= 2 * rate,
                 timeout=30, what="B to start at 5 s (%r)" % editor.item_times("AxisVideo"))
    session.screenshot("transition-on-A")


def drop_caption(session, editor):
    """The first caption template dragged onto the caption row: it starts
    where it was let go and lasts 10 s; its text typed into the caption
    panel (the settings tab)."""
    cell = template_cell(editor, "textsButton", "TextTableView")
    session.screenshot("caption-list")
    editor.drag_to_row(cell, "AxisText", CAPTION_DROP_SECONDS)
    e2e.wait_for(lambda: editor.row_items("AxisText"), timeout=30, what="a caption on the caption row")
    start, length = editor.item_times("AxisText")[0]
    rate = editor.seconds_per_point()
    e2e.check(abs(start - CAPTION_DROP_SECONDS) <= 2 * rate and abs(length - 10.0) <= 2 * rate,
              "the caption lies at %.2f s for %.2f s" % (start, length))
    editor.click("settingsButton")
    field = editor.find("contextTextField")
    e2e.click(field)
    pro.key("ctrl+a")
    e2e.type_text(CAPTION_TEXT)
    e2e.wait_for(lambda: CAPTION_TEXT in text_of(field), what="the caption text in its field")
    session.screenshot("caption-typed")
    return start, length


def text_of(node):
    """The text of a text field, or of the first text child (a text edit's viewport)."""
    found = e2e._find_where(node, lambda n: "Text" in n.get_interfaces())
    return found.queryText().getText(0, -1) if found is not None else ""


def click_clear_of_playhead(editor, item):
    """Clicks a timeline item where the playhead's handle (which may stand
    over the item, and moves while the preview plays) is farthest away."""
    box = pro.extents(item)
    handle = pro.extents(e2e.find(editor.pid, "VRXTimeLineView"))
    middle = handle.x + handle.width / 2.0
    x = box.x + 3 if middle - box.x > box.x + box.width - middle else box.x + box.width - 4
    pro.mouse_to(x, box.y + box.height // 2)
    pro.click_here()


def brighten_a(session, editor):
    """A selected on the timeline, its brightness dragged to 50."""
    click_clear_of_playhead(editor, editor.row_items("AxisVideo")[0])
    editor.click("settingVideoButton")
    editor.find("brightnessSlider")
    session.screenshot("a-selected")
    editor.drag_knob("brightnessSlider", 50)
    label = editor.find("brightnessValue")
    e2e.wait_for(lambda: text_of(label) == "50%" or label.name == "50%",
                 what="the brightness label to read 50%% (%r)" % text_of(label))
    session.screenshot("brightness-50")


def preview_plays(session, editor):
    """Preview mode plays the timeline with sound: the editing tools hide,
    the playhead moves and the disk audio file gains more than silence;
    stop, then back to edit mode."""
    undo = editor.find("undoButton")
    written = pro.disk_audio_size(editor.audio)
    playhead = e2e.find(editor.pid, "VRXTimeLineView")
    editor.click("previewButton")
    e2e.wait_for(lambda: not e2e.is_showing(undo), what="preview mode (the undo button hidden)")
    before = pro.extents(playhead).x
    # Preview mode starts playing by itself; play if it has not.
    play = editor.find("playButton", showing=False)
    if e2e.is_showing(play):
        e2e.click(play)
    e2e.wait_for(lambda: pro.extents(playhead).x > before + 5, timeout=30, what="the playhead to move")
    e2e.wait_for(lambda: pro.disk_audio_is_sound(editor.audio, written), timeout=30,
                 what="sound in the disk audio file")
    session.screenshot("preview-playing")
    editor.click("stopButton")
    e2e.wait_for(lambda: e2e.is_showing(play), what="the play button after the stop")
    session.screenshot("preview-stopped")
    editor.click("editModeButton")
    e2e.wait_for(lambda: e2e.is_showing(undo), what="edit mode (the undo button shown)")
    session.screenshot("edit-mode-again")


# Steps between the transition and the export; the export checks what the
# first two left (the brightened A, the caption).
LATER_STEPS = (drop_caption, brighten_a, preview_plays)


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


def is_green(r, g, b):
    """A pixel of the default caption's green."""
    return g > r + 60 and g > b + 60


def check_frames(session, output, a, b, done):
    """The exported pictures: A brightened, the transition between A and B,
    the caption's colour in its position's cell (top-left)."""
    if "brighten_a" in done:
        exported, own = pro.small_frame(output, 1.0), pro.small_frame(a, 1.0)
        e2e.check(pro.frame_mean(exported) > pro.frame_mean(own) + 8,
                  "the frame at 1 s (mean %.1f) is brighter than A's (%.1f)"
                  % (pro.frame_mean(exported), pro.frame_mean(own)))
    middle = A_SECONDS - TRANSITION_SECONDS + TRANSITION_SECONDS / 2
    exported = pro.small_frame(output, middle)
    for clip, at in ((a, middle), (b, middle - (A_SECONDS - TRANSITION_SECONDS))):
        difference = pro.frame_difference(exported, pro.small_frame(clip, at))
        e2e.check(difference > 6, "the frame at %.1f s differs from %s at %.1f s (by %.1f)"
                  % (middle, os.path.basename(clip), at, difference))
    if "drop_caption" in done:
        start, length = done["drop_caption"]
        # A time in the caption where B plays alone: B has no green of that shade.
        at = min(start + length, A_SECONDS + B_SECONDS - TRANSITION_SECONDS) - 1.0
        pro.frame_at(output, at, os.path.join(session.out, "export-caption-frame.png"))
        stream = pro.streams_of(output, "video")[0]
        size = (int(stream["width"]), int(stream["height"]))
        counts = pro.cell_counts(pro.small_frame(output, at, size), is_green)
        plain = pro.cell_counts(pro.small_frame(b, at - (A_SECONDS - TRANSITION_SECONDS), size), is_green)
        added = {cell: counts[cell] - plain[cell] for cell in counts}
        e2e.check(added[(1, 1)] > 30 and added[(1, 1)] == max(added.values()),
                  "the caption's green in the top-left cell at %.1f s: %r (B alone: %r)" % (at, counts, plain))


def scenario(session, editor, a, b):
    session.screenshot("started")
    place_clips(session, editor, a, b)
    drop_transition(session, editor)
    end = A_SECONDS + B_SECONDS - TRANSITION_SECONDS
    done = {}
    for step in LATER_STEPS:
        done[step.__name__] = step(session, editor)
    # The export lasts as long as the longest row (the caption may outlast the clips).
    for start, length in editor.item_times("AxisText"):
        end = max(end, start + length)
    output = export_and_probe(session, editor, "first", end)
    check_frames(session, output, a, b, done)
    return output


if __name__ == "__main__":
    e2e.run(main)
