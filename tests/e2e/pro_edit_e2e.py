"""A person's editing session in the real Pro editor, over the accessibility
bus and real pointer and keyboard input: clips A (8 s) and B (6 s) imported
through "Add Files" and the open panel, both dragged onto the main video
row (A taken away in the storyboard between the two and given back by the
undo the timeline view offers), a transition dropped on A, a caption
dropped on the caption row with its text typed and its style changed there
and back (its item follows, the caption plays), A's brightness dragged to
50 and its sound panel's volume to 30, preview mode playing the timeline
with sound (the disk sound driver's file); an export at 1920 x 1080 and
59.94 fps (picked in the settings' lists with the pointer) cancelled, a
second one with its cancel question left open until it ends, then the real
export with the "MPEG-4 AVC" profile's defaults; the exported file has one
video and one audio stream and
the timeline's length, A's frames are brighter and its sound quieter, the
transition's differ from both clips and the caption shows green in the
top-left cell. Then the project is saved, the editor quits and starts
again with it, and a second export matches the first (pro_project_steps).
A screenshot of the screen per step in <build>/e2e/pro_edit_e2e.

Usage: pro_edit_e2e.py <CutDeskSuite.app>
"""

import os
import re
import subprocess
import sys

import pyatspi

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
# A's volume in its sound panel (per cent).
A_VOLUME = 30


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
    """Imports A and B and drags them onto the main video row in order;
    between the two, A is taken away in the storyboard and given back by
    undo."""
    cells = editor.import_files([a, b])
    session.screenshot("imported")
    editor.zoom_to(EDIT_ZOOM)
    for index, cell in enumerate(cells[:2]):
        end = sum(length for _, length in editor.item_times("AxisVideo"))
        editor.drag_to_row(cell, "AxisVideo", end + 2.0)
        e2e.wait_for(lambda: len(editor.row_items("AxisVideo")) == index + 1, timeout=30,
                     what="clip %d on the main video row" % (index + 1))
        session.screenshot("clip-%d-placed" % (index + 1))
        if index == 0:
            undo_after_storyboard_removal(session, editor)
    times = editor.item_times("AxisVideo")
    rate = editor.seconds_per_point()
    e2e.check(abs(times[0][0]) <= rate and abs(times[1][0] - A_SECONDS) <= 2 * rate,
              "A at 0 s and B at 8 s: %r" % times)


def undo_after_storyboard_removal(session, editor):
    """The only clip chosen on its row (the row takes the keyboard), then
    removed in the storyboard: back in the timeline view, with nothing on
    the timeline, undo and redo are offered because the removal can be
    undone, and undo puts the clip back where it was."""
    before = editor.item_times("AxisVideo")
    click_clear_of_playhead(editor, editor.row_items("AxisVideo")[0])
    pause = editor.find("pauseButton", showing=False)
    editor.click("videoTransitionButton")
    board_view = editor.find("videoTransitionScrollView")
    # Choosing the storyboard plays the current clip; paused, it leaves the
    # editor idle for the next clicks.
    e2e.wait_for(lambda: e2e.is_showing(pause), timeout=pro.LONG_TIMEOUT, what="the chosen clip to play")
    e2e.click(pause)
    e2e.find(editor.pid, "TransitionListView", timeout=30, within=board_view)
    session.screenshot("storyboard-before-removal")
    editor.click("deleteItemViewButton")
    e2e.wait_for(lambda: not e2e.is_showing(editor.find("deleteItemViewButton", showing=False)), timeout=30,
                 what="the delete button to go with the last clip")
    session.screenshot("storyboard-after-removal")
    editor.click("timeAxisButton")
    e2e.wait_for(lambda: not editor.row_items("AxisVideo"), timeout=30, what="the clip to have left the main row")
    undo = editor.find("undoButton", showing=False)
    e2e.wait_for(lambda: e2e.is_showing(undo), what="the undo button with the removal to undo")
    e2e.check(e2e.is_showing(editor.find("recoverButton", showing=False)), "the redo button shows beside undo")
    session.screenshot("undo-offered-after-storyboard-removal")
    e2e.click(undo)
    e2e.wait_for(lambda: len(editor.row_items("AxisVideo")) == 1, timeout=30, what="undo to put the clip back")
    rate = editor.seconds_per_point()
    after = editor.item_times("AxisVideo")
    e2e.check(all(abs(x - y) <= 2 * rate for old, new in zip(before, after) for x, y in zip(old, new)),
              "the clip came back at %r, it was at %r" % (after, before))
    session.screenshot("removal-undone")
    # Back to the clip list for the next clip.
    editor.click("videosButton")
    editor.media_list()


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
    change_caption_style(session, editor)
    return start, length


def change_caption_style(session, editor):
    """Another style picked in the caption panel's style list: the caption's
    item on the timeline shows the style's name at once and the caption
    plays; the first style picked again, the item shows its name again."""
    styles = e2e.find(editor.pid, "TextTableView2")
    cells = e2e.wait_for(lambda: [c for c in e2e.descendants(styles, lambda n: n.description == "TextTableView2"
                                                             and n is not styles)
                                  if e2e.is_showing(c) and pro.extents(c).width > 0],
                         what="the caption styles")
    e2e.check(len(cells) >= 2, "two caption styles to choose from: %r" % [c.name for c in cells])
    item = lambda: editor.row_items("AxisText")[0]
    first_name = item().name
    pause = editor.find("pauseButton", showing=False)
    for cell, wanted in ((cells[1], None), (cells[0], first_name)):
        if e2e.is_showing(pause):
            editor.click("stopButton")
            e2e.wait_for(lambda: not e2e.is_showing(pause), what="the preview to stop")
        before = item().name
        e2e.click(cell)
        e2e.wait_for(lambda: item().name != before and (wanted is None or item().name == wanted), timeout=30,
                     what="the caption item to show the new style (it shows %r)" % item().name)
        e2e.wait_for(lambda: e2e.is_showing(pause), timeout=30, what="the caption to play with its new style")
        session.screenshot("caption-style-" + item().name.replace(" ", "-"))
    editor.click("pauseButton")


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


def quieten_a(session, editor):
    """A's sound panel: its Volume slider dragged to 30 reads "30%" (the
    export checks that A's sound is quieter)."""
    editor.click("settingAudioButton")
    label = editor.find("volumeValue")
    e2e.check(text_of(label) == "100%" or label.name == "100%", "A's volume reads %r" % text_of(label))
    slider = editor.find("audioVolumeSlider")
    e2e.check(int(round(slider.queryValue().currentValue)) == 100,
              "the Volume slider stands at %r beside \"100%%\"" % slider.queryValue().currentValue)
    editor.drag_knob("audioVolumeSlider", A_VOLUME)
    e2e.wait_for(lambda: text_of(label) == "%d%%" % A_VOLUME or label.name == "%d%%" % A_VOLUME,
                 what="the volume label to read %d%% (%r)" % (A_VOLUME, text_of(label)))
    session.screenshot("volume-%d" % A_VOLUME)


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
# first three left (the caption, the brightened and quieter A).
LATER_STEPS = (drop_caption, brighten_a, quieten_a, preview_plays)


# The large export settings, picked in their lists with the pointer: they
# make an export slow enough to be cancelled or asked about while it runs.
LARGE_RESOLUTION = "1920 x 1080"
LARGE_FRAME_RATE = "59.94 fps"


def large_export_settings(editor, folder, name, shot=None):
    """The settings dialog at the large resolution and frame rate, each
    picked in its list by pointer."""
    dialog = editor.export_settings(folder, name)
    editor.pick_from_combo(e2e.find(editor.pid, "winSet.cmbVideoResolution", within=dialog), LARGE_RESOLUTION,
                           shot=shot)
    editor.pick_from_combo(e2e.find(editor.pid, "winSet.cmbVideoFrameRate", within=dialog), LARGE_FRAME_RATE)
    return dialog


def ask_to_cancel(session, editor, window, label):
    """The export window's Cancel: the question "Cancel the task?" shows.

    Cancel is pressed once the export runs (its rate shows): the window starts
    its export a tenth of a second after it shows, and a Cancel before that
    closes it with nothing started and nothing to ask."""
    rate = e2e.find(editor.pid, "converter.textRate", within=window)
    e2e.wait_for(lambda: rate.queryText().getText(0, -1), what="the export to start")
    e2e.click(e2e.find(editor.pid, "converter.cancelButton", within=window))
    e2e.wait_for(lambda: editor.alert_text("Cancel the task?") or editor.alert_text("Task finished !"),
                 what="the cancel question")
    e2e.check(editor.alert_text("Cancel the task?") is not None, "the export ended before its cancel question")
    session.screenshot(label)


def cancelled_export(session, editor, folder):
    """A large export cancelled with "Yes": it says it was cancelled, opens
    nothing and says nothing of a finish."""
    opened = len(pro.opened_addresses(session.opener))
    window = editor.start_export(large_export_settings(editor, folder, "cancelled", shot="resolution-list-open"))
    ask_to_cancel(session, editor, window, "cancel-question")
    e2e.press(e2e.find_role(editor.pid, pyatspi.ROLE_PUSH_BUTTON, "Yes"))
    e2e.wait_for(lambda: editor.alert_text("Task cancelled !") or editor.alert_text("Task finished !"),
                 timeout=pro.LONG_TIMEOUT, what="the end of the cancelled export")
    session.screenshot("export-cancelled")
    e2e.check(editor.alert_text("Task finished !") is None, "a cancelled export was told as finished")
    e2e.press(e2e.find_role(editor.pid, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    e2e.wait_for(lambda: not e2e.is_showing(window), what="the export window to close")
    e2e.check(len(pro.opened_addresses(session.opener)) == opened, "a cancelled export opened its folder")


def export_answering_late(session, editor, folder):
    """A large export with its cancel question left unanswered until the
    export ends: the end takes the question back before it says "Task
    finished !", and nothing is left over the main window, which takes
    clicks again."""
    window = editor.start_export(large_export_settings(editor, folder, "unanswered"))
    ask_to_cancel(session, editor, window, "cancel-question-left-open")
    e2e.wait_for(lambda: editor.alert_text("Task finished !"), timeout=pro.LONG_TIMEOUT,
                 what="the export to end while the question is open")
    e2e.check(editor.alert_text("Cancel the task?") is None, "the cancel question stays over \"Task finished !\"")
    editor.wait_export_finished(folder, "unanswered")
    e2e.wait_for(lambda: not e2e.is_showing(window), what="the export window to close")
    e2e.check(editor.alert_text("Cancel the task?") is None, "the cancel question outlived the export")
    session.screenshot("export-ended-no-question-left")
    editor.click("settingAudioButton")
    volume = editor.find("volumeValue", showing=False)
    e2e.wait_for(lambda: e2e.is_showing(volume), what="the main window to take a click again (its Audio tab)")


def real_export(session, editor, folder, name):
    """The export whose file the scenario checks, at the "MPEG-4 AVC"
    profile's default settings."""
    dialog = editor.export_settings(folder, name)
    e2e.click(e2e.find(editor.pid, "winSet.btDefault", within=dialog))
    editor.start_export(dialog)
    return editor.wait_export_finished(folder, name)


def export_and_probe(session, editor, name, seconds):
    folder = os.path.join(session.root, "exports")
    os.makedirs(folder, exist_ok=True)
    cancelled_export(session, editor, folder)
    export_answering_late(session, editor, folder)
    output = real_export(session, editor, folder, name)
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


def mean_volume(path, start, seconds):
    """ffmpeg's mean volume (dB) of a stretch of a file's sound."""
    result = subprocess.run(["ffmpeg", "-v", "info", "-ss", "%.3f" % start, "-t", "%.3f" % seconds, "-i", path,
                             "-vn", "-af", "volumedetect", "-f", "null", "-"], capture_output=True, text=True)
    found = re.search(r"mean_volume: (-?[0-9.]+) dB", result.stderr)
    e2e.check(found is not None, "a mean volume of %s: %s" % (path, result.stderr[-400:]))
    return float(found.group(1))


def check_sound(output, a, b):
    """A's stretch at 30 % volume: about 10 dB quieter than A itself; B's
    stretch as loud as B."""
    exported_a, own_a = mean_volume(output, 0.5, 3.0), mean_volume(a, 0.5, 3.0)
    e2e.check(exported_a < own_a - 6, "A's sound in the export %.1f dB, A's own %.1f dB" % (exported_a, own_a))
    at_b = A_SECONDS + 1.0
    exported_b = mean_volume(output, at_b, 2.0)
    own_b = mean_volume(b, at_b - (A_SECONDS - TRANSITION_SECONDS), 2.0)
    e2e.check(abs(exported_b - own_b) < 3, "B's sound in the export %.1f dB, B's own %.1f dB" % (exported_b, own_b))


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
    check_sound(output, a, b)
    return output


if __name__ == "__main__":
    e2e.run(main)
