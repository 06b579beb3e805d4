"""Real-world media through the real Pro editor, over the accessibility bus
and real pointer input: a phone clip stored landscape and tagged to be shown
turned a quarter (the media fixture rot90.mp4 with a 440 Hz tone added) and
an anamorphic PAL clip (anamorphic.ts: 720 x 576 stored with 64:45 pixels,
16:9 shown), each of four coloured quadrants (red, green / blue, white as
stored), imported and placed on the main video row. The "MPEG-4 AVC" export
(640 x 360) shows the phone clip upright between bars and the PAL clip
filling the 16:9 frame; the "MP3 Audio" export is sound only, as long as the
timeline, with the phone clip's sound at its level. Then cut.mp4 (its header
says 20 s, its media ends at about 10 s) is placed after them: the export is
told as cut short where that source ended, naming it and the time, and the
file holds what the sources hold. ffprobe and the pixels check the files. A
screenshot of the screen per step in <build>/e2e/pro_shown_pictures_e2e.

Usage: pro_shown_pictures_e2e.py <CutDeskSuite.app>
"""

import json
import os
import re
import shutil
import subprocess
import sys

import cutdesk_e2e as e2e
import pro_driver as pro

# Each quadrant clip lasts 1 s; the phone clip's tone lasts as long.
CLIP_SECONDS = 1.0
# What cut.mp4's header claims; its media ends at about half of it.
CUT_CLAIMED_SECONDS = 20.0
# The timeline's zoom while clips are placed: 10 points a second.
EDIT_ZOOM = 120
SOUND_ONLY_TOLERANCE = 0.1
LEVEL_TOLERANCE = 1.0


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", *args], check=True)


def rotation_of(path):
    """The display rotation ffprobe reads from a file's picture stream (0 without one)."""
    result = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_streams", "-of", "json", path],
                            capture_output=True, text=True, check=True)
    for side in json.loads(result.stdout)["streams"][0].get("side_data_list", []):
        if "rotation" in side:
            return int(side["rotation"])
    return 0


def make_media(folder):
    os.makedirs(folder)
    phone, pal, cut = (os.path.join(folder, n) for n in ("phone.mp4", "pal.ts", "cut.mp4"))
    # The picture stream copied keeps its display matrix.
    ffmpeg("-i", e2e.fixture("rot90.mp4"), "-f", "lavfi",
           "-i", "sine=frequency=440:sample_rate=44100:duration=%g" % CLIP_SECONDS,
           "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac", "-shortest", phone)
    e2e.check(abs(rotation_of(phone)) == 90, "the phone clip is tagged to turn a quarter: %r" % rotation_of(phone))
    shutil.copy(e2e.fixture("anamorphic.ts"), pal)
    shutil.copy(e2e.fixture("cut.mp4"), cut)
    return phone, pal, cut


def main():
    suite = sys.argv[1]
    with e2e.Session("pro_shown_pictures_e2e") as session:
        media = make_media(os.path.join(session.root, "media"))
        editor = pro.ProEditor(session, suite)
        pro.recording_failures(session, editor, lambda: scenario(session, editor, *media))
    return 0


def place(session, editor, cell, label):
    """Drags a list entry onto the main video row after what it holds."""
    count = len(editor.row_items("AxisVideo"))
    end = sum(length for _, length in editor.item_times("AxisVideo"))
    editor.drag_to_row(cell, "AxisVideo", end + 2.0)
    e2e.wait_for(lambda: len(editor.row_items("AxisVideo")) == count + 1, timeout=30,
                 what="%s on the main video row" % label)
    session.screenshot(label + "-placed")


def exports_folder(session, label):
    folder = os.path.join(session.root, "exports", label)
    os.makedirs(folder)
    return folder


def keep(session, path):
    shutil.copy(path, os.path.join(session.out, "output-" + os.path.basename(path)))


def check_pictures(session, output):
    """The phone clip upright between bars, then the PAL clip filling 16:9."""
    video = pro.streams_of(output, "video")
    e2e.check(len(video) == 1 and (video[0]["width"], video[0]["height"]) == (640, 360),
              "one 640 x 360 picture stream: %r" % video)
    e2e.check(video[0].get("display_aspect_ratio") in ("16:9", None), "shown at 16:9: %r" % video[0])
    length = pro.duration(output)
    e2e.check(abs(length - 2 * CLIP_SECONDS) <= 1.0 / pro.frame_rate(output) + 1e-3,
              "the export lasts %.3f s, %.1f s wanted" % (length, 2 * CLIP_SECONDS))
    # The upright phone picture (180 x 320 shown) fits the frame's height:
    # 202 x 360 in its middle.
    phone = pro.frame_at(output, 0.5, os.path.join(session.out, "phone-frame.png"))
    e2e.check(e2e.quadrants(phone, 219, 0, 202, 360) == "GWRB",
              "the phone clip stands upright: %s" % e2e.quadrants(phone, 219, 0, 202, 360))
    e2e.check(e2e.colour_at(phone, 60, 180) == "K" and e2e.colour_at(phone, 580, 180) == "K",
              "bars beside the upright picture")
    pal = pro.frame_at(output, 1.5, os.path.join(session.out, "pal-frame.png"))
    e2e.check(e2e.quadrants(pal, 0, 0, 640, 360) == "RGBW",
              "the PAL clip's quadrants: %s" % e2e.quadrants(pal, 0, 0, 640, 360))
    e2e.check(e2e.colour_at(pal, 8, 90) == "R" and e2e.colour_at(pal, 632, 270) == "W",
              "the PAL clip fills the frame to its sides")


def check_sound_only(output, phone):
    """No picture, the timeline's length, the phone clip's tone at its level."""
    probed = pro.probe(output)
    kinds = [s["codec_type"] for s in probed["streams"]]
    e2e.check(kinds == ["audio"], "sound only: %r" % kinds)
    length = float(probed["format"]["duration"])
    e2e.check(abs(length - 2 * CLIP_SECONDS) <= SOUND_ONLY_TOLERANCE,
              "the sound lasts %.3f s, %.1f s wanted" % (length, 2 * CLIP_SECONDS))
    # Leave out the first and last tenths, where the coders ramp.
    level = e2e.mean_volume(output, 0.1, CLIP_SECONDS - 0.2)
    source = e2e.mean_volume(phone, 0.1, CLIP_SECONDS - 0.2)
    e2e.check(level is not None and source is not None and abs(level - source) <= LEVEL_TOLERANCE,
              "the phone clip's sound at its level: %s dB, the source's %s dB" % (level, source))


def check_cut_short(session, told, output, cut):
    """The alert names cut.mp4 and where its media ended; the file is whole
    and ends there."""
    text = " ".join(told)
    e2e.check("Task finished !" not in told and "failed" not in text,
              "told neither as finished nor as failed: %r" % told)
    e2e.check(cut in text and "cut where the source ended" in text, "the alert names cut.mp4: %r" % told)
    found = re.search(r"ends at ([0-9.]+) s", text)
    e2e.check(found is not None, "the alert says where cut.mp4 ends: %r" % told)
    media_end = float(found.group(1))
    e2e.check(3.0 < media_end < CUT_CLAIMED_SECONDS - 3.0, "cut.mp4 ends well before its header's 20 s: %r" % told)
    e2e.check(output is not None, "the shortened file is there")
    keep(session, output)
    length = pro.duration(output)
    expected = 2 * CLIP_SECONDS + media_end
    rate = pro.frame_rate(output)
    e2e.check(abs(length - expected) <= 2.0 / rate + 1e-3,
              "the export lasts %.3f s: the clips before it and cut.mp4 up to %.3f s" % (length, media_end))
    video = pro.streams_of(output, "video")[0]
    frames = int(subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                 "stream=nb_read_frames", "-of", "csv=p=0", output],
                                capture_output=True, text=True, check=True).stdout.strip())
    e2e.check(abs(frames - length * rate) <= 2, "every frame of %.3f s decodes: %d of %s" % (length, frames, video))


def scenario(session, editor, phone, pal, cut):
    session.screenshot("started")
    cells = editor.import_files([phone, pal])
    session.screenshot("imported")
    editor.zoom_to(EDIT_ZOOM)
    place(session, editor, cells[0], "phone")
    place(session, editor, cells[1], "pal")

    output = editor.export(exports_folder(session, "pictures"), "pictures")
    keep(session, output)
    check_pictures(session, output)

    output = editor.export(exports_folder(session, "sound"), "sound", "MP3 Audio")
    keep(session, output)
    check_sound_only(output, phone)

    cells = editor.import_files([cut])
    place(session, editor, cells[-1], "cut")
    folder = exports_folder(session, "cut")
    told = editor.export_told(folder, "cut")
    outputs = pro.outputs_named(folder, "cut")
    check_cut_short(session, told, outputs[0] if outputs else None, cut)
    opened = e2e.wait_for(lambda: pro.opened_addresses(session.opener), what="an output folder to be opened")
    e2e.check(any(folder in address for address in opened), "the shortened file's folder was opened: %r" % opened)
    session.screenshot("done")


if __name__ == "__main__":
    e2e.run(main)
