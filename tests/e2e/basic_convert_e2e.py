"""Conversion in the real Basic editor, over the accessibility bus: three
files added through the open panel (A: 6 s with a 440 Hz tone, B: 4 s,
dark red left half and blue right half, C: an mp3) after an output folder
typed into its field, A trimmed to 1-4 s (the start typed, the end with its
stepper; the tree's trim length follows at once) and given 640 x 360 at 25 fps in its settings
dialog, B cropped to its left half, zoomed "Full" and brightened, C given
a sound-only profile through the picker. The conversion window converts
each into its own file (ffprobe checks them; C keeps its sound's level) and opens the output folder
(a recording xdg-open first on PATH); then C is unchecked and A and B are
merged into one "Merge Video.mp4"; then a long run goes on to its end
after the question's "No", and another stops at its "Yes". A screenshot of the screen per step in
<build>/e2e/basic_convert_e2e.

Usage: basic_convert_e2e.py <CutDeskSuite.app>
"""

import json
import os
import shutil
import subprocess
import sys
import urllib.parse

import pyatspi

import basic_editor
import cutdesk_e2e as e2e
from basic_editor import (add_files, area_mean_and_spread, cell_text, grab, name, property_rows, row_of, tree_rows,
                          type_into)

CONVERTER = "winKstConverting"
SETTING = "winKstSetting"
# Conversions of a few seconds of pictures on a loaded machine.
CONVERT_TIMEOUT = 120.0


def converter(outlet):
    return "winKstConverter." + outlet


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-v", "error", "-y", *args], check=True)


def make_media(folder):
    """A, B and C of the scenario, and D, a longer clip for the cancelled run."""
    os.makedirs(folder)
    a, b, c, d = (os.path.join(folder, n) for n in ("A.mp4", "B.mp4", "C.mp3", "D.mp4"))
    # A is larger and faster than the output it is given, so both show.
    ffmpeg("-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=6",
           "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=6",
           "-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac", "-shortest", a)
    ffmpeg("-f", "lavfi", "-i", "color=c=0x800000:size=320x360:rate=25:duration=4",
           "-f", "lavfi", "-i", "color=c=0x0000ff:size=320x360:rate=25:duration=4",
           "-f", "lavfi", "-i", "sine=frequency=660:sample_rate=44100:duration=4",
           "-filter_complex", "[0:v][1:v]hstack=inputs=2,format=yuv420p[v]", "-map", "[v]", "-map", "2:a",
           "-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac", "-shortest", b)
    ffmpeg("-f", "lavfi", "-i", "sine=frequency=880:sample_rate=44100:duration=5", "-c:a", "libmp3lame", c)
    ffmpeg("-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=60",
           "-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=60",
           "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-shortest", d)
    return a, b, c, d


def probe(path):
    """ffprobe's streams and format of a file."""
    result = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-show_format", "-of", "json", path],
                            capture_output=True, text=True, check=True)
    return json.loads(result.stdout)


def streams(info, kind):
    return [s for s in info["streams"] if s["codec_type"] == kind]


def frame_at(path, seconds, out):
    ffmpeg("-ss", str(seconds), "-i", path, "-frames:v", "1", out)
    return out


def channel_mean(image, channel, crop=None):
    """The mean (0..1) of one channel ("R", "G", "B") of an image or an area."""
    args = ["convert", image]
    if crop:
        args += ["-crop", crop]
    args += ["-channel", channel, "-separate", "-format", "%[fx:mean]", "info:"]
    return float(subprocess.run(args, capture_output=True, text=True, check=True).stdout.split()[0])


# --- the file tree ---------------------------------------------------------

def destinations(pid):
    try:
        return {row[1].name: row[4].name for row in tree_rows(pid)}
    except Exception:
        return {}


def select_file(pid, source):
    """Clicks the file's name in the tree; the properties show it."""
    e2e.click(row_of(pid, source)[1])
    e2e.wait_for(lambda: property_rows(pid).get("Source File") == source, what="%s to be selected" % source)


def set_checked(pid, source, checked):
    """Clicks the file's check box when it is not as wanted."""
    if e2e.is_checked(row_of(pid, source)[0]) != checked:
        # The box is drawn at the cell's left edge.
        extents = e2e.extents_of(row_of(pid, source)[0])
        e2e.move_pointer(extents.x + 10, extents.y + extents.height // 2)
        subprocess.run(["xdotool", "click", "1"], check=True)
    e2e.wait_for(lambda: e2e.is_checked(row_of(pid, source)[0]) == checked,
                 what="%s's check box to be %s" % (source, "on" if checked else "off"))


# --- the edit panels and dialogs -------------------------------------------

def pause(pid):
    """Pauses the preview, which starts playing a newly selected file."""
    button = e2e.find(pid, name("btMainPause"))
    if e2e.is_enabled(button):
        e2e.click(button)
        e2e.wait_for(lambda: e2e.is_enabled(e2e.find(pid, name("btMainPlay"))), what="the preview to pause")


def step_to(pid, outlet, value):
    """Presses the stepper's arrows (its Increase / Decrease) until it shows `value`."""
    stepper = e2e.find(pid, name(outlet))
    for _ in range(20):
        now = int(stepper.queryValue().currentValue)
        if now == value:
            return
        action = stepper.queryAction()
        wanted = "Increase" if now < value else "Decrease"
        for index in range(action.nActions):
            if action.getName(index) == wanted:
                action.doAction(index)
        e2e.wait_for(lambda: int(stepper.queryValue().currentValue) != now, what="%s to step" % outlet)
    raise e2e.E2EFailure("%s did not reach %d" % (outlet, value))


def choose(pid, box, item):
    """Opens a combo box with a click and clicks one of its items."""
    e2e.click(e2e.find(pid, box))
    e2e.click(e2e.find_role(pid, pyatspi.ROLE_LIST_ITEM, item))
    e2e.wait_for(lambda: e2e.find(pid, box).name == item, what="%s to show %r" % (box, item))


def pick_profile(pid, profile):
    """Chooses a profile by name in the picker's menu over the accessibility
    bus, as a screen reader does."""
    e2e.pick_from_menu_button(e2e.find(pid, name("btProfile")), profile)
    e2e.wait_for(lambda: e2e.find(pid, name("btProfile")).name == profile, what="the picker to show " + profile)


# --- the conversion window ---------------------------------------------------

def log_text(pid):
    return e2e.find(pid, converter("txtfldConvertMessage")).queryText().getText(0, -1)


def bar_value(pid, outlet):
    return e2e.find(pid, converter(outlet)).queryValue().currentValue


def convert(session, pid, label, middle=True):
    """Clicks Convert; with `middle`, a screenshot while the whole-job bar
    moves. The window, once its button reads "Close"."""
    e2e.click(e2e.find(pid, name("btStartConvert")))
    window = e2e.find(pid, CONVERTER)
    if middle:
        try:
            e2e.wait_for(lambda: bar_value(pid, "pgbTotalProgress") > 0
                         and e2e.find(pid, converter("btClose")).name == "Cancel",
                         timeout=CONVERT_TIMEOUT, what="the whole-job bar to move")
            session.screenshot(label + "-converting")
        except e2e.E2EFailure:
            pass  # a short job may end before a poll sees it move
    e2e.wait_for(lambda: e2e.find(pid, converter("btClose")).name == "Close", timeout=CONVERT_TIMEOUT,
                 what="the conversion to end")
    return window


def close_window(pid):
    e2e.click(e2e.find(pid, converter("btClose")))
    e2e.wait_for(lambda: not e2e.is_shown(pid, CONVERTER),
                 what="the conversion window to close")


def opened_lines(record):
    """The folders xdg-open was asked for, file addresses made paths."""
    if not os.path.exists(record):
        return []
    with open(record) as lines:
        asked = [line.strip() for line in lines if line.strip()]
    return [os.path.normpath(urllib.parse.unquote(urllib.parse.urlparse(a).path) if a.startswith("file:") else a)
            for a in asked]


def main():
    suite = sys.argv[1]
    with e2e.Session("basic_convert_e2e") as session:
        media = make_media(os.path.join(session.root, "media"))
        process, opened = basic_editor.start_recorded(session, suite)
        try:
            scenario(session, process, media, opened)
        except Exception:
            session.screenshot("failure")
            raise
        print("ok: screenshots in " + session.out)
    return 0


def scenario(session, process, media, opened):
    pid = process.pid
    a, b, c, d = media
    e2e.find(pid, basic_editor.FORM)
    default_folder = basic_editor.field_text(pid, "txtfldOutputPath")
    e2e.check(default_folder and not os.path.exists(default_folder),
              "the output folder %r does not exist yet" % default_folder)
    session.screenshot("started")

    # A folder typed into the output field takes effect on Return: the
    # conversions write there and Open opens it.
    folder = os.path.join(session.root, "typed output")
    field = e2e.find(pid, name("txtfldOutputPath"))
    e2e.click(field)
    basic_editor.key("ctrl+a")
    e2e.type_text(folder + "/")
    basic_editor.key("Return")
    e2e.wait_for(lambda: basic_editor.field_text(pid, "txtfldOutputPath") == folder,
                 what="the output field to show the typed folder as taken")
    session.screenshot("output-folder-typed")

    # Three files through the open panel; each gets the start profile.
    add_files(pid, [a, b, c])
    e2e.wait_for(lambda: len(tree_rows(pid)) == 3, what="three files in the tree")
    e2e.check(destinations(pid) == {"A.mp4": "A.mp4", "B.mp4": "B.mp4", "C.mp3": "C.mp4"},
              "every file starts with the MPEG-4 profile: %r" % destinations(pid))
    session.screenshot("three-files")

    # A: trimmed to 1-4 s: the start typed into its field (taken on leaving
    # it), the end with its stepper and its Set button.
    select_file(pid, "A.mp4")
    pause(pid)
    type_into(e2e.find(pid, name("txfldTrimStart")), "00:00:01")
    e2e.wait_for(lambda: property_rows(pid).get("Start Time") == "00:00:01",
                 what="the typed start to reach A's start row (%r)" % property_rows(pid))
    step_to(pid, "stpTrimEnd", 4)
    e2e.click(e2e.find(pid, name("btEndTimeOK")))
    e2e.wait_for(lambda: property_rows(pid).get("Start Time") == "00:00:01"
                 and property_rows(pid).get("End Time") == "00:00:04",
                 what="A's start and end rows to read 1 s and 4 s (%r)" % property_rows(pid))
    e2e.check(basic_editor.field_text(pid, "txfldTrimEncoding") == "00:00:03", "A's length field reads 3 s")
    # The tree shows A's trimmed length at once, while A is still selected.
    e2e.wait_for(lambda: cell_text(pid, "A.mp4", 3) == "00:00:03", what="A's trim length to read 3 s in the tree")
    session.screenshot("a-trimmed")

    # A's settings: 640 x 360 at 25 fps.
    e2e.click(e2e.find(pid, name("btOpenSetting")))
    e2e.find(pid, SETTING)
    choose(pid, "winKstSet.cmbVideoResolution", "640 x 360")
    choose(pid, "winKstSet.cmbVideoFrameRate", "25 fps")
    session.screenshot("a-settings")
    e2e.click(e2e.find(pid, "winKstSet.btOK"))
    e2e.wait_for(lambda: not e2e.is_shown(pid, SETTING),
                 what="the settings dialog to close")

    # B: its left half, zoomed to the full frame, brighter.
    select_file(pid, "B.mp4")
    # A keeps its trim when another file is selected.
    e2e.wait_for(lambda: cell_text(pid, "A.mp4", 3) == "00:00:03", what="A's trim length to read 3 s")
    type_into(e2e.find(pid, name("txfldCropRight")), "320")
    e2e.wait_for(lambda: property_rows(pid).get("CropRight") == "320", what="B's crop right row to read 320")
    choose(pid, name("cmbZoom"), "Full")
    e2e.wait_for(lambda: property_rows(pid).get("Zoom") == "Full", what="B's zoom row to read Full")
    e2e.find(pid, name("sldBrightness")).queryValue().currentValue = 50
    e2e.wait_for(lambda: property_rows(pid).get("Brightness") == "50", what="B's brightness row to read 50")
    session.screenshot("b-edited")

    # C: a sound-only profile through the picker.
    select_file(pid, "C.mp3")
    pick_profile(pid, "MP3 Audio")
    # The tree is read again whole after the pick: both rows are polled together.
    e2e.wait_for(lambda: destinations(pid).get("C.mp3") == "C.mp3" and destinations(pid).get("A.mp4") == "A.mp4",
                 what="C's destination to become C.mp3 while A's stays A.mp4 (the pick is C's alone)")
    session.screenshot("c-sound-only")

    # Each file its own output, in tree order; the folder opens at the end.
    convert(session, pid, "each-file")
    log = log_text(pid)
    e2e.check(log.count("Convert Successfully!") == 3 and "Failed" not in log, "three successes: %r" % log)
    e2e.check(log.index("A.mp4") < log.index("B.mp4") < log.index("C.mp3"), "lines in tree order: %r" % log)
    e2e.check(e2e.is_checked(e2e.find(pid, converter("cbOpen"))), "the open box starts checked")
    e2e.wait_for(lambda: opened_lines(opened), what="xdg-open to be asked for the output folder")
    e2e.check(opened_lines(opened) == [os.path.normpath(folder)],
              "xdg-open got the output folder once: %r" % opened_lines(opened))
    session.screenshot("each-file-done")
    close_face = grab(session, e2e.find(pid, converter("btClose")), "close-button")
    close_window(pid)
    check_each_output(session, folder, b, c)
    e2e.check(not os.path.exists(default_folder), "nothing went to the folder shown before the typed one")

    # C unchecked, A selected, merge on: one output of A's 3 s and B's 4 s.
    set_checked(pid, "C.mp3", False)
    select_file(pid, "A.mp4")
    merge = e2e.find(pid, name("cbMergefile"))
    e2e.check(merge.getRole() == pyatspi.ROLE_PUSH_BUTTON and not e2e.is_checked(merge),
              "the merge box is a push button, off")
    e2e.click(merge)
    e2e.wait_for(lambda: e2e.is_checked(e2e.find(pid, name("cbMergefile"))), what="the merge box to be checked")
    session.screenshot("merge-on")
    convert(session, pid, "merge")
    log = log_text(pid)
    e2e.check("Failed" not in log and "Successfully" not in log, "a merge writes no line: %r" % log)
    session.screenshot("merge-done")
    close_window(pid)
    merged = os.path.join(folder, "Merge Video.mp4")
    e2e.check(os.path.exists(merged), "the merged file: %r" % sorted(os.listdir(folder)))
    info = probe(merged)
    video = streams(info, "video")
    e2e.check(len(video) == 1 and len(streams(info, "audio")) == 1, "the merge has pictures and sound: %r" % info)
    length = float(video[0].get("duration") or info["format"]["duration"])
    e2e.check(abs(length - 7.0) <= 1.0 / 25 + 1e-6, "the merge lasts 7 s within a frame: %.3f" % length)
    e2e.check(len(opened_lines(opened)) == 2, "the folder opened again: %r" % opened_lines(opened))

    # Long runs asked to cancel: "No" lets the run go on to its end, "Yes"
    # stops it. Each question is asked early in its own run, so a fast
    # machine cannot finish the run between the click and the question.
    add_files(pid, [d])
    e2e.wait_for(lambda: len(tree_rows(pid)) == 4, what="D in the tree")
    before = set(os.listdir(folder))
    start_long_run(pid)
    # The button shows its title: "Cancel" now, "Close" at the end.
    e2e.check(grab(session, e2e.find(pid, converter("btClose")), "cancel-button") != close_face,
              "the close button shows its title over the skin's face")
    e2e.click(e2e.find(pid, converter("btClose")))
    no = e2e.find_role(pid, pyatspi.ROLE_PUSH_BUTTON, "No")
    e2e.find_role(pid, pyatspi.ROLE_LABEL, "Cancel conversion ?")
    session.screenshot("cancel-question")
    e2e.press(no)
    e2e.wait_for(lambda: e2e.find(pid, converter("btClose")).name == "Close", timeout=CONVERT_TIMEOUT,
                 what="the run answered No to go on to its end")
    e2e.check(e2e.is_showing(e2e.find(pid, CONVERTER)), "after No the window stays")
    e2e.wait_for(lambda: len(opened_lines(opened)) == 3, what="the folder to open at the end of the run")
    session.screenshot("not-cancelled")
    close_window(pid)

    start_long_run(pid)
    e2e.click(e2e.find(pid, converter("btClose")))
    yes = e2e.find_role(pid, pyatspi.ROLE_PUSH_BUTTON, "Yes")
    session.screenshot("cancel-question-yes")
    e2e.press(yes)
    e2e.wait_for(lambda: not e2e.is_shown(pid, CONVERTER),
                 what="the cancelled window to close")
    session.screenshot("cancelled")
    e2e.check(e2e.stays_running(process, 2.0), "the editor runs on after the cancel")
    e2e.check(len(opened_lines(opened)) == 3, "a cancelled run opens no folder: %r" % opened_lines(opened))
    made = set(os.listdir(folder)) - before
    for made_name in made:
        e2e.check(made_name.startswith("Merge Video"), "only the merges' files may be left: %r" % made)


def start_long_run(pid):
    """Clicks Convert and waits until the run's whole-job bar moves."""
    e2e.click(e2e.find(pid, name("btStartConvert")))
    e2e.find(pid, CONVERTER)
    e2e.wait_for(lambda: bar_value(pid, "pgbTotalProgress") > 0, timeout=CONVERT_TIMEOUT,
                 what="the long run to start")


def check_each_output(session, folder, source_b, source_c):
    outputs = sorted(os.listdir(folder))
    e2e.check(outputs == ["A.mp4", "B.mp4", "C.mp3"], "one output per file: %r" % outputs)

    # A: 3 s, 640 x 360 (16:9), 25 fps, H.264 and AAC.
    info = probe(os.path.join(folder, "A.mp4"))
    video, audio = streams(info, "video"), streams(info, "audio")
    e2e.check(len(video) == 1 and len(audio) == 1, "A has pictures and sound: %r" % info["streams"])
    v = video[0]
    e2e.check((v["codec_name"], v["width"], v["height"]) == ("h264", 640, 360), "A is H.264 640 x 360: %r" % v)
    e2e.check(v.get("display_aspect_ratio") in ("16:9", None) and v.get("sample_aspect_ratio") in ("1:1", None),
              "A shows at 16:9: %r" % v)
    e2e.check(v["avg_frame_rate"] == "25/1" or v["r_frame_rate"] == "25/1", "A runs at 25 fps: %r" % v)
    e2e.check(audio[0]["codec_name"] == "aac", "A's sound is AAC: %r" % audio[0])
    e2e.check(abs(float(v["duration"]) - 3.0) <= 1.0 / 25 + 1e-6, "A lasts 3 s: %s" % v["duration"])

    # B: the dark red half only, filling the frame, brighter than the source.
    b_frame = frame_at(os.path.join(folder, "B.mp4"), 2, os.path.join(session.out, "B-output.png"))
    source_frame = frame_at(source_b, 2, os.path.join(session.out, "B-source.png"))
    # Brightening lifts every channel alike: blue stays level with green.
    red_out, green_out, blue_out = (channel_mean(b_frame, c) for c in ("R", "G", "B"))
    e2e.check(blue_out - green_out < 0.05 and red_out > blue_out + 0.3,
              "B has no blue: R %.3f G %.3f B %.3f" % (red_out, green_out, blue_out))
    red_in = channel_mean(source_frame, "R", "160x200+80+80")
    e2e.check(red_out > red_in + 0.05, "B is brighter: red %.3f from %.3f" % (red_out, red_in))
    _, spread = area_mean_and_spread(b_frame, "100%x100%+0+0")
    e2e.check(spread < 0.05, "B's picture is one colour edge to edge: spread %.3f" % spread)

    # C: sound only.
    info = probe(os.path.join(folder, "C.mp3"))
    e2e.check(not streams(info, "video") and len(streams(info, "audio")) == 1, "C is sound only: %r" % info["streams"])
    level, source_level = e2e.mean_volume(os.path.join(folder, "C.mp3")), e2e.mean_volume(source_c)
    e2e.check(level is not None and abs(level - source_level) <= 1.0,
              "C's sound is at its source's level: %s dB, source %s dB" % (level, source_level))
    for kept in ("A.mp4", "B.mp4", "C.mp3"):
        shutil.copy(os.path.join(folder, kept), os.path.join(session.out, "output-" + kept))


if __name__ == "__main__":
    e2e.run(main)
