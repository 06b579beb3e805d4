"""A person's path through the real Basic editor, over the accessibility bus:
started with the launcher's arguments, two clips, a text file named bad.mp4
and a photograph added through the open panel (the text file and the
photograph are refused by an alert, the photograph with its reason),
a trim handle dragged (the drawer's start row and the tree's trim length
follow at once), the preview plays in proportion (bars around the picture) with sound (the SDL disk driver's file), brightness,
rotation, a typed crop and a dragged crop corner reach the properties table
(and the first three the preview; the bars stay black when it brightens),
a snapshot is taken, the options switch snapshots to PNG in another folder,
the drawer closes and opens, About and
help open, and quitting writes the settings file. A screenshot of the screen per step in <build>/e2e/basic_e2e.

Usage: basic_e2e.py <CutDeskSuite.app>
"""

import glob
import os
import shutil
import subprocess
import sys
import time

import pyatspi

import basic_editor
import cutdesk_e2e as e2e
from basic_editor import (FORM, area_mean_and_spread, cell_text, field_text, grab, key, menu_item, name,
                          picture_in, property_rows, put_first_on_path, recording_opener)

# The clips made for the scenario.
SOURCE_WIDTH = 640
SOURCE_HEIGHT = 360


def make_media(folder):
    """Two short clips with moving pictures and a tone, a text file named
    like a clip and a photograph."""
    os.makedirs(folder)
    clips = []
    for index, tone in ((1, 440), (2, 660)):
        path = os.path.join(folder, "clip%d.mp4" % index)
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                        "testsrc2=size=%dx%d:rate=25:duration=6" % (SOURCE_WIDTH, SOURCE_HEIGHT),
                        "-f", "lavfi", "-i", "sine=frequency=%d:sample_rate=44100:duration=6" % tone,
                        "-c:v", "libx264", "-c:a", "aac", "-shortest", path], check=True)
        clips.append(path)
    bad = os.path.join(folder, "bad.mp4")
    with open(bad, "w") as text:
        text.write("not a clip\n")
    photo = os.path.join(folder, "photo.jpg")
    subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=1", "-frames:v", "1",
                    photo], check=True)
    return clips, [bad, photo]


def crop_margins(pid):
    """The crop fields' numbers as {"Top": .., "Left": .., ...}, or None while one is not a number."""
    margins = {}
    for side in ("Top", "Bottom", "Left", "Right"):
        text = field_text(pid, "txfldCrop" + side)
        if not text.strip().lstrip("-").isdigit():
            return None
        margins[side] = int(text)
    return margins


def drag(start, end, steps=8):
    """A real left-button drag: hover (the crop view picks the zone under the
    pointer while no button is down), press, move in steps, release."""
    e2e.move_pointer(*start)
    # A second motion inside the same zone makes sure the view saw the pointer
    # there with no button down.
    e2e.move_pointer(start[0], start[1] + 1)
    subprocess.run(["xdotool", "mousedown", "1"], check=True)
    for step in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * step // steps
        y = start[1] + 1 + (end[1] - start[1] - 1) * step // steps
        e2e.move_pointer(x, y)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)


def drag_crop_corner(session, pid):
    """Drags the crop rectangle's top-left corner inward in the crop view. The
    view shows the whole 640 x 360 source in proportion (bars above and
    below in the nearly square view), so the corner lies at the left and top
    margins scaled to the picture; the left and top margins follow the
    pointer, the right and bottom ones stay exactly."""
    before = e2e.wait_for(lambda: crop_margins(pid), what="the crop fields to hold numbers")
    view = e2e.find(pid, name("imgvCroper"))
    extents = e2e.extents_of(view)
    e2e.check(extents.width > 20 and extents.height > 20, "the crop view has a size: %r" % (extents,))
    left, top, shown_w, shown_h = picture_in(extents, SOURCE_WIDTH, SOURCE_HEIGHT)
    scale_x = shown_w / SOURCE_WIDTH
    scale_y = shown_h / SOURCE_HEIGHT
    corner = (int(round(left + before["Left"] * scale_x)) + 1, int(round(top + before["Top"] * scale_y)))
    target = (int(left + shown_w / 4), int(top + shown_h * 2 / 5))
    grab(session, view, "crop-view-before")
    session.screenshot("crop-drag-before")
    drag(corner, target)
    want_left = (target[0] - left) / scale_x
    want_top = (target[1] - top) / scale_y

    def followed():
        now = crop_margins(pid)
        return now is not None and now["Left"] > before["Left"] + 40 and now["Top"] > before["Top"] + 40 and now

    after = e2e.wait_for(followed, what="the left and top crop margins to follow the drag (were %r)" % before)
    e2e.check(abs(after["Left"] - want_left) <= 0.1 * SOURCE_WIDTH
              and abs(after["Top"] - want_top) <= 0.1 * SOURCE_HEIGHT,
              "the corner went where the pointer let go: %r, about %d, %d wanted" % (after, want_left, want_top))
    e2e.check(after["Right"] == before["Right"] and after["Bottom"] == before["Bottom"],
              "the right and bottom margins stay: %r before, %r after" % (before, after))
    e2e.wait_for(lambda: all(property_rows(pid).get("Crop" + side) == str(after[side]) for side in after),
                 what="the crop rows to read %r" % after)
    grab(session, view, "crop-view-after")
    session.screenshot("crop-drag-after")


def paused_picture(session, player):
    """The paused preview's picture, once it stands still: the same over a
    whole second (ten of the player's ticks, two of the editor's position
    timer). A pause in a clip's last second is sent back to the start by
    that timer and shows the start's picture, paused; a playing preview
    never stands still that long."""
    def stands_still():
        picture = grab(session, player, "paused")
        time.sleep(1.0)
        return grab(session, player, "paused-again") == picture and picture

    return e2e.wait_for(stands_still, timeout=30, what="the paused picture to stand still")


def keeps_proportions(session, view):
    """The 16:9 clip keeps its shape in the nearly square player view: plain
    black bars above and below, the picture between them (looked at until a
    drawn picture shows it)."""
    extents = view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    path = os.path.join(session.out, "grab-proportions.png")
    bar = extents.height * 15 // 100
    seen = []

    def shown():
        grab(session, view, "proportions")
        areas = [area_mean_and_spread(path, "%dx%d+0+%d" % (extents.width, bar, top))
                 for top in (0, extents.height - bar)]
        middle = area_mean_and_spread(path, "%dx%d+0+%d" % (extents.width, extents.height // 5, extents.height * 2 // 5))
        seen[:] = areas + [middle]
        return all(mean < 0.05 and spread < 0.02 for mean, spread in areas) and middle[1] > 0.1

    e2e.wait_for(shown, what="black bars above and below the picture in the player (top, bottom, middle: %r)" % seen)


def drag_trim_handle(session, pid):
    """Drags the start handle from 0 to about the middle of the 6 s clip."""
    handle = e2e.find(pid, name("btTrimLeft"))
    slider = e2e.find(pid, name("playProgressSlider")).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = e2e.centre(handle)
    drag((x, y), (slider.x + slider.width // 2, y))

    def followed():
        start = field_text(pid, "txfldTrimStart")
        rows = property_rows(pid)
        seconds = int(start.split(":")[-1]) if start.count(":") == 2 else 0
        return (seconds > 0 and rows.get("Start Time") == start
                and cell_text(pid, "clip2.mp4", 3) == "00:00:%02d" % (6 - seconds) and start)

    start = e2e.wait_for(followed, what="the start row and the tree's trim length to follow the handle (%r, %r)"
                         % (field_text(pid, "txfldTrimStart"), property_rows(pid).get("Start Time")))
    session.screenshot("trim-start-dragged-to-" + start.replace(":", ""))


def picture_size(path):
    """(width, height) of an image as ffprobe reads it."""
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=width,height", "-of", "csv=p=0", path], capture_output=True, text=True)
    width, height = probe.stdout.strip().split(",")
    return int(width), int(height)


def decodes(path):
    """The image's codec name as ffprobe reads it, or None."""
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=codec_name", "-of", "default=nw=1:nk=1", path],
                           capture_output=True, text=True)
    return probe.stdout.strip() if probe.returncode == 0 else None


def main():
    suite = sys.argv[1]
    with e2e.Session("basic_e2e") as session:
        clips, refused = make_media(os.path.join(session.root, "media"))
        opened = os.path.join(session.root, "opened.txt")
        put_first_on_path(session, recording_opener(os.path.join(session.root, "bin"), opened))
        audio = os.path.join(session.root, "audio.raw")
        session.env["SDL_AUDIODRIVER"] = "disk"
        session.env["SDL_DISKAUDIOFILE"] = audio
        process = basic_editor.start(session, suite)
        try:
            scenario(session, process, clips, refused, audio, opened)
        except e2e.E2EFailure:
            session.screenshot("failure")
            raise
        print("ok: screenshots in " + session.out)
    return 0


def scenario(session, process, clips, refused, audio, opened):
    pid = process.pid

    # Start-up: nothing to edit yet.
    e2e.find(pid, FORM)
    e2e.check(not e2e.is_enabled(e2e.find(pid, name("sldBrightness"))), "brightness starts disabled")
    session.screenshot("started")

    # Two clips, a text file and a photograph through the open panel: the
    # text file and the photograph are refused, the photograph with its reason.
    e2e.click(e2e.find(pid, name("btAddFile")))
    e2e.find_role(pid, pyatspi.ROLE_DIALOG)
    session.screenshot("open-panel")
    e2e.type_text(" ".join('"%s"' % path for path in clips + refused))
    key("Return")
    ok = e2e.find_role(pid, pyatspi.ROLE_PUSH_BUTTON, "OK")
    e2e.find_role(pid, pyatspi.ROLE_LABEL, "photo.jpg is a still picture: only video and sound files can be converted")
    session.screenshot("bad-file-alert")
    e2e.press(ok)
    slider = e2e.find(pid, name("sldBrightness"))
    e2e.wait_for(lambda: e2e.is_enabled(slider), what="the edit panels to be enabled")
    rows = property_rows(pid)
    e2e.check("clip2.mp4" in rows.values(), "the last clip is selected: %r" % rows)
    session.screenshot("two-clips-added")


    # The drawer opened by the second clip lies beside the window's right
    # edge; a click on its button closes it, and another opens it at the end.
    table = e2e.find(pid, name("tblvProperties"))
    e2e.click(e2e.find(pid, name("btOpenDrawer")))
    e2e.wait_for(lambda: not e2e.is_showing(table), what="the drawer to close")
    session.screenshot("drawer-closed")

    # The preview plays with sound.
    player = e2e.find(pid, name("imgvPlayer"))
    e2e.click(e2e.find(pid, name("btMainPlay")))
    e2e.wait_for(lambda: not e2e.is_enabled(e2e.find(pid, name("btMainPlay"))), what="the player to play")
    first = grab(session, player, "playing-1")
    keeps_proportions(session, player)
    e2e.wait_for(lambda: grab(session, player, "playing-2") != first, what="the player's picture to move")
    session.screenshot("playing")
    e2e.wait_for(lambda: os.path.exists(audio) and os.path.getsize(audio) > 4096, what="sound in the disk file")
    with open(audio, "rb") as sound:
        samples = sound.read()
    e2e.check(len(set(samples)) > 2, "the disk audio file is not silent")

    # Edits while paused: the rows and the preview follow.
    e2e.click(e2e.find(pid, name("btMainPause")))
    e2e.wait_for(lambda: e2e.is_enabled(e2e.find(pid, name("btMainPlay"))), what="the player to pause")
    still = paused_picture(session, player)
    slider.queryValue().currentValue = 50
    e2e.wait_for(lambda: property_rows(pid).get("Brightness") == "50", what="the brightness row to read 50")
    e2e.wait_for(lambda: grab(session, player, "brighter") != still, what="the paused preview to brighten")
    still = grab(session, player, "brighter")
    session.screenshot("brightness-50")
    # The brightness lifts the picture, not the bars above and below it.
    keeps_proportions(session, player)
    rotation = property_rows(pid).get("Rotate Angle")
    e2e.click(e2e.find(pid, name("btRotate")))
    e2e.wait_for(lambda: property_rows(pid).get("Rotate Angle") != rotation, what="the rotate angle row to change")
    e2e.wait_for(lambda: grab(session, player, "rotated") != still, what="the paused preview to turn")
    still = grab(session, player, "rotated")
    session.screenshot("rotated")
    top = e2e.find(pid, name("txfldCropTop"))
    e2e.click(top)
    key("ctrl+a")
    e2e.type_text("40")
    key("Tab")
    e2e.wait_for(lambda: property_rows(pid).get("CropTop") == "40", what="the crop top row to read 40")
    e2e.wait_for(lambda: grab(session, player, "cropped") != still, what="the paused preview to be cropped")
    session.screenshot("crop-top-40")
    drag_crop_corner(session, pid)

    # The start handle dragged along the play slider: the drawer's start row
    # and the tree's trim length follow at once.
    drag_trim_handle(session, pid)

    # Play, pause, snapshot.
    e2e.click(e2e.find(pid, name("btMainPlay")))
    time.sleep(0.7)
    e2e.click(e2e.find(pid, name("btMainPause")))
    e2e.click(e2e.find(pid, name("btMainPhoto")))
    shots = e2e.wait_for(lambda: glob.glob(os.path.join(session.home, "**", "0000*.jpg"), recursive=True),
                         what="the snapshot file")
    e2e.check(decodes(shots[0]) == "mjpeg", "the snapshot %s decodes as JPEG" % shots[0])
    shutil.copy(shots[0], os.path.join(session.out, "snapshot.jpg"))
    # The snapshot is the picture at the source's own size, not the preview
    # frame: the crop of the 640 x 360 clip, turned a quarter (upright), with
    # no bars beside it.
    margins = crop_margins(pid)
    upright = (SOURCE_HEIGHT - margins["Top"] - margins["Bottom"], SOURCE_WIDTH - margins["Left"] - margins["Right"])
    shot_size = picture_size(shots[0])
    e2e.check(shot_size == upright, "the snapshot is the turned crop %r: %r" % (upright, shot_size))
    w, h = shot_size
    _, middle_spread = area_mean_and_spread(shots[0], "%dx%d+%d+%d" % (w // 2, h // 2, w // 4, h // 4))
    e2e.check(middle_spread > 0.1, "the snapshot shows the test picture (spread %.3f)" % middle_spread)
    session.screenshot("snapshot")

    # Options: PNG into another folder.
    snaps = os.path.join(session.root, "snaps")
    menu_item(pid, "optionMenuItem")
    e2e.find(pid, "winOption")
    format_box = e2e.find(pid, "winOption.cmbPhotoFormat")
    e2e.click(format_box)
    e2e.click(e2e.find_role(pid, pyatspi.ROLE_LIST_ITEM, "png"))
    e2e.click(e2e.find(pid, "winOption.txfldphotoPath"))
    key("ctrl+a")
    e2e.type_text(snaps)
    session.screenshot("options")
    e2e.click(e2e.find(pid, "winOption.btOK"))
    e2e.click(e2e.find(pid, name("btMainPhoto")))
    pngs = e2e.wait_for(lambda: glob.glob(os.path.join(snaps, "*.png")), what="a PNG snapshot in the new folder")
    e2e.check(decodes(pngs[0]) == "png", "the snapshot %s decodes as PNG" % pngs[0])
    shutil.copy(pngs[0], os.path.join(session.out, "snapshot.png"))
    session.screenshot("png-snapshot")

    # About and help.
    e2e.click(e2e.find(pid, name("btOpenAbout")))
    about = e2e.find(pid, "winAbout")
    session.screenshot("about")
    e2e.click(e2e.find(pid, "closeButton", within=about))
    e2e.click(e2e.find(pid, name("btOpenHelp")))
    address = e2e.wait_for(lambda: os.path.exists(opened) and open(opened).read().strip(),
                           what="xdg-open to get the help address")
    e2e.check(address.startswith("http"), "help opens an address: %r" % address)
    session.screenshot("help")

    # The drawer opens again beside the window with the edited rows.
    e2e.click(e2e.find(pid, name("btOpenDrawer")))
    e2e.find(pid, name("tblvProperties"))
    session.screenshot("drawer-open")

    # Quit: the settings file holds the new values.
    menu_item(pid, "quitMenuItem")
    code, _ = e2e.wait_exit(process)
    e2e.check(code == 0, "exit code %r" % code)
    config = os.path.join(session.env["XDG_DATA_HOME"], "Kestrava Studio", "CutDeskLite", "Config.xml")
    with open(config) as settings:
        text = settings.read()
    e2e.check("<photooutputformat>png</photooutputformat>" in text, "Config.xml keeps png: %s" % text)
    e2e.check("<photooutputpath>%s</photooutputpath>" % snaps in text, "Config.xml keeps the folder: %s" % text)
    # The crop view found its corner pointers in the bundle.
    with open(process.log) as log:
        e2e.check("tempcurImg == nil" not in log.read(), "the bundle holds the crop-corner pointers")
    session.screenshot("quit")


if __name__ == "__main__":
    e2e.run(main)
