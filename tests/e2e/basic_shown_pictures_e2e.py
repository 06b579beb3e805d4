"""Pictures as a player shows them, in the real Basic editor over the
accessibility bus: a phone clip stored landscape and tagged to be shown
turned a quarter, and an anamorphic PAL clip (720 x 576 stored with 64:45
pixels, 16:9 shown), each of four coloured quadrants (red, green / blue,
white as stored). The properties show their shown sizes, the source view
shows the phone clip upright in its own shape (as the result view and the
converted file do), a snapshot of the phone clip is upright at its own size,
and both convert with the start
profile (MPEG-4, 640 x 360): the phone clip upright between bars, the PAL
clip filling the 16:9 frame. ffprobe and the pixels check the files. A
screenshot of the screen per step in <build>/e2e/basic_shown_pictures_e2e.

Usage: basic_shown_pictures_e2e.py <CutDeskSuite.app>
"""

import glob
import os
import subprocess
import sys

import basic_convert_e2e as conv
import basic_editor
import cutdesk_e2e as e2e
from basic_editor import add_files, grab, name, picture_in
from cutdesk_e2e import colour_at, quadrants

QUADRANTS = "[0][1]hstack[t];[2][3]hstack[b];[t][b]vstack"


def quadrant_inputs(width, height):
    args = []
    for colour in ("red", "0x00FF00", "blue", "white"):
        args += ["-f", "lavfi", "-i", "color=c=%s:size=%dx%d:rate=25:duration=3" % (colour, width // 2, height // 2)]
    return args


def make_media(folder):
    os.makedirs(folder)
    phone, pal = os.path.join(folder, "phone.mp4"), os.path.join(folder, "pal.ts")
    # The tag is kept when the stream is copied (an encoding drops it).
    stored = os.path.join(folder, "stored.mp4")
    conv.ffmpeg(*quadrant_inputs(320, 180), "-filter_complex", QUADRANTS, "-c:v", "libx264", "-pix_fmt", "yuv420p",
                stored)
    conv.ffmpeg("-i", stored, "-c", "copy", "-metadata:s:v", "rotate=90", phone)
    os.remove(stored)
    conv.ffmpeg(*quadrant_inputs(720, 576), "-filter_complex", QUADRANTS + ",setsar=64/45", "-c:v", "mpeg2video",
                "-q:v", "2", "-f", "mpegts", pal)
    return phone, pal


def source_view_keeps_shape(session, pid, width, height, expected):
    """The source view (the crop view) shows the whole clip of width x height
    in its own shape, centred with bars: its quadrants in the quarters of that
    place, its colours out to near the place's sides, black beside it."""
    view = e2e.find(pid, name("imgvCroper"))
    extents = e2e.extents_of(view)
    left, top, shown_w, shown_h = picture_in(extents, width, height)
    x, y, w, h = int(left - extents.x), int(top - extents.y), int(shown_w), int(shown_h)
    path = os.path.join(session.out, "grab-source-view.png")
    wanted = [expected, expected[0], expected[3], "K", "K"]
    seen = []

    def shown():
        grab(session, view, "source-view")
        seen[:] = [quadrants(path, x, y, w, h), colour_at(path, x + w // 10, y + h // 4),
                   colour_at(path, x + w * 9 // 10, y + h * 3 // 4), colour_at(path, x // 2, y + h // 2),
                   colour_at(path, (extents.width + x + w) // 2, y + h // 2)]
        return seen == wanted

    try:
        e2e.wait_for(shown, what="the source view to show the clip in its shape")
    except e2e.E2EFailure:
        # Quadrants, colours near the left and right sides, bars left and right.
        raise e2e.E2EFailure("the source view shows the %d x %d clip in its shape at %r: %r seen, %r wanted"
                             % (width, height, (x, y, w, h), seen, wanted))


def main():
    suite = sys.argv[1]
    with e2e.Session("basic_shown_pictures_e2e") as session:
        media = make_media(os.path.join(session.root, "media"))
        process, _ = basic_editor.start_recorded(session, suite)
        try:
            scenario(session, process, media)
        except Exception:
            session.screenshot("failure")
            raise
        print("ok: screenshots in " + session.out)
    return 0


def scenario(session, process, media):
    pid = process.pid
    phone, pal = media
    e2e.find(pid, basic_editor.FORM)
    folder = basic_editor.field_text(pid, "txtfldOutputPath")
    add_files(pid, [phone, pal])
    e2e.wait_for(lambda: len(conv.tree_rows(pid)) == 2, what="two files in the tree")

    # The crop limits follow the picture as shown: the upright phone clip is
    # 180 wide and 320 high (each margin leaves at least 16 pixels).
    conv.select_file(pid, "phone.mp4")
    conv.pause(pid)
    session.screenshot("phone-selected")
    source_view_keeps_shape(session, pid, 180, 320, "GWRB")
    limits = tuple(int(e2e.find(pid, name(stepper)).queryValue().maximumValue)
                   for stepper in ("stpCropLeft", "stpCropTop"))
    e2e.check(limits == (164, 304), "the crop margins' limits are the shown picture's: %r" % (limits,))

    # A snapshot of the phone clip: upright, at its own size.
    e2e.click(e2e.find(pid, name("btMainPhoto")))
    shots = e2e.wait_for(lambda: glob.glob(os.path.join(session.home, "**", "0000*.jpg"), recursive=True),
                         what="the snapshot file")
    size = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0",
                           shots[0]], capture_output=True, text=True, check=True).stdout.strip()
    e2e.check(size == "180,320", "the snapshot is the clip at its shown size: %s" % size)
    e2e.check(quadrants(shots[0], 0, 0, 180, 320) == "GWRB",
              "the snapshot is upright: %s" % quadrants(shots[0], 0, 0, 180, 320))

    conv.convert(session, pid, "converted", middle=False)
    log = conv.log_text(pid)
    e2e.check(log.count("Convert Successfully!") == 2, "two successes: %r" % log)
    conv.close_window(pid)

    # The phone clip: upright between bars in the 640 x 360 frame (its
    # picture 202 x 360 in the middle).
    out_phone = os.path.join(folder, "phone.mp4")
    info = conv.probe(out_phone)
    video = conv.streams(info, "video")[0]
    e2e.check((video["width"], video["height"]) == (640, 360), "phone.mp4 is 640 x 360: %r" % video)
    frame = conv.frame_at(out_phone, 1, os.path.join(session.out, "phone-output.png"))
    e2e.check(quadrants(frame, 219, 0, 202, 360) == "GWRB",
              "the phone clip stands upright: %s" % quadrants(frame, 219, 0, 202, 360))
    e2e.check(colour_at(frame, 60, 180) == "K" and colour_at(frame, 580, 180) == "K",
              "bars beside the upright picture")

    # The PAL clip: 16:9, edge to edge.
    out_pal = os.path.join(folder, "pal.mp4")
    frame = conv.frame_at(out_pal, 1, os.path.join(session.out, "pal-output.png"))
    e2e.check(quadrants(frame, 0, 0, 640, 360) == "RGBW", "the PAL clip's quadrants: %s" % quadrants(frame, 0, 0, 640, 360))
    e2e.check(colour_at(frame, 8, 90) == "R" and colour_at(frame, 632, 270) == "W",
              "the PAL clip fills the frame to its sides")
    session.screenshot("done")


if __name__ == "__main__":
    e2e.run(main)
