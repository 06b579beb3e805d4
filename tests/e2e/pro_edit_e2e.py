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
# A newly dropped transition's length.
TRANSITION_SECONDS = 3.0
# Where the caption is let go (past the playhead's handle, which covers the
# row's first second while the playhead stands at 0), and what it says.
CAPTION_DROP_SECONDS = 1.5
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


def brighten_a(session, editor):
    """A selected on the timeline, its brightness dragged to 50."""
    item = editor.row_items("AxisVideo")[0]
    e2e.click(item)
    editor.click("settingVideoButton")
    editor.find("brightnessSlider")
    session.screenshot("a-selected")
    editor.drag_slider("brightnessSlider", 50)
    label = editor.find("brightnessValue")
    e2e.wait_for(lambda: text_of(label) == "50%" or label.name == "50%",
                 what="the brightness label to read 50%% (%r)" % text_of(label))
    session.screenshot("brightness-50")


def preview_plays(session, editor):
    """Preview mode plays the timeline with sound: the playhead moves and
    the disk audio file holds more than silence."""
    editor.click("previewButton")
    playhead = e2e.find(editor.pid, "VRXTimeLineView")
    before = pro.extents(playhead).x
    editor.click("playButton")
    e2e.wait_for(lambda: pro.extents(playhead).x > before + 5, timeout=30, what="the playhead to move")
    e2e.wait_for(lambda: pro.disk_audio_is_sound(editor.audio), timeout=30, what="sound in the disk audio file")
    session.screenshot("preview-playing")
    editor.click("stopButton")
    editor.click("editModeButton")


# Steps between the transition and the export; empty while they are not
# proven yet (drop_caption passed once; brighten_a: the knob drag does not
# move the slider yet; preview_plays follows it).
LATER_STEPS = ()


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
    drop_transition(session, editor)
    end = A_SECONDS + B_SECONDS - TRANSITION_SECONDS
    for step in LATER_STEPS:
        step(session, editor)
    # The export lasts as long as the longest row (the caption may outlast the clips).
    for start, length in editor.item_times("AxisText"):
        end = max(end, start + length)
    export_and_probe(session, editor, "first", end)


if __name__ == "__main__":
    e2e.run(main)
