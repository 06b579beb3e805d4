"""Every shipped output profile through the real Pro editor: a 2 s clip
(testsrc2 640 x 360 at 25 fps with a 440 Hz tone) imported and dragged onto
the main video row, then one export per profile of the editor's profile
folder, each picked by name over the accessibility bus (the picker's
"Press", then its menu item's "Press") in the export settings dialog.
ffprobe finds the profile's container, the encoder of each stream, the
profile's default size, frame rate, sample rate and channels, and 2 s
(within a frame; 0.1 s for sound only) and the clip's sound at its level; a
sound-only profile gives no picture stream, a picture-only one no sound
stream. Screenshots per step in
<build>/e2e/pro_profiles_e2e (the dialog with each profile, the menu open).

Usage: pro_profiles_e2e.py <CutDeskSuite.app>
"""

import glob
import os
import sys
import xml.etree.ElementTree as ElementTree

import cutdesk_e2e as e2e
import pro_driver as pro

SECONDS = 2.0
# The clip's tone: a sine at the ffmpeg tool's default amplitude (1/8), which
# every output with sound keeps (the Pro editor's clips play at full volume).
CLIP_LEVEL = -21.1
SOUND_ONLY_TOLERANCE = 0.1
# The timeline's zoom while the clip is placed: 10 points a second.
EDIT_ZOOM = 120

# ffprobe's codec name of each encoder the profiles name.
CODEC_OF_ENCODER = {
    "libx264": "h264", "libvpx-vp9": "vp9", "mpeg4": "mpeg4", "mpeg2video": "mpeg2video",
    "aac": "aac", "libvorbis": "vorbis", "libopus": "opus", "libmp3lame": "mp3", "mp2": "mp2",
    "pcm_s16le": "pcm_s16le", "flac": "flac",
}
# A part of ffprobe's format name for each container the profiles name.
FORMAT_OF_CONTAINER = {
    "mp4": "mp4", "mov": "mov", "matroska": "matroska", "webm": "webm", "avi": "avi",
    "mpeg": "mpeg", "vob": "mpeg", "mp3": "mp3", "adts": "aac", "aac": "aac", "wav": "wav",
    "flac": "flac", "ogg": "ogg",
}


class Profile:
    """A shipped profile as the dialog starts it: its defaults."""

    def __init__(self, path):
        root = ElementTree.parse(path).getroot()
        self.file = os.path.basename(path)
        self.name = root.get("DisplayName")
        self.container = root.get("Format")
        self.extension = root.get("ExtName")
        self.type = int(root.get("type"))
        self.defaults = {}
        for sub in root.findall("sub"):
            values = sub.get("ListValue").split(",")
            default = int(sub.get("DefaultValue"))
            self.defaults[sub.get("key")] = values[default] if 0 <= default < len(values) else None

    def has_video(self):
        return self.type in (0, 2)

    def has_audio(self):
        return self.type in (0, 1)


def shipped_profiles(suite):
    folder = os.path.join(os.path.dirname(pro.editor_path(suite)), "Resources", "profile")
    profiles = [Profile(path) for path in sorted(glob.glob(os.path.join(folder, "*.xml")))]
    e2e.check(len(profiles) >= 12, "the editor's profile folder %s holds the shipped profiles" % folder)
    return profiles


def expected_rate(text):
    """The frame rate a profile's "r" value gives: 23.97 is 24000/1001."""
    rates = {"23.97": 24000 / 1001, "29.97": 30000 / 1001, "59.94": 60000 / 1001}
    return rates.get(text, float(text))


def stream_rate(stream):
    num, den = stream["r_frame_rate"].split("/")
    return float(num) / float(den)


def check_export(profile, output, faults):
    """The probe's findings against the profile; a finding that differs is
    added to `faults`."""
    def expect(condition, message):
        if not condition:
            faults.append("%s (%s): %s" % (profile.name, os.path.basename(output), message))

    probed = pro.probe(output)
    format_name = probed["format"]["format_name"]
    expect(FORMAT_OF_CONTAINER[profile.container] in format_name,
           "container %r, wanted %r" % (format_name, profile.container))
    expect(output.endswith("." + profile.extension), "extension of %s" % output)
    video = [s for s in probed["streams"] if s["codec_type"] == "video"]
    audio = [s for s in probed["streams"] if s["codec_type"] == "audio"]
    length = float(probed["format"]["duration"])
    if profile.has_video():
        expect(len(video) == 1, "%d picture streams" % len(video))
        if video:
            stream = video[0]
            expect(stream["codec_name"] == CODEC_OF_ENCODER[profile.defaults["vcodec"]],
                   "picture codec %r" % stream["codec_name"])
            expect("%sx%s" % (stream["width"], stream["height"]) == profile.defaults["s"],
                   "size %sx%s, wanted %s" % (stream["width"], stream["height"], profile.defaults["s"]))
            rate = expected_rate(profile.defaults["r"])
            expect(abs(stream_rate(stream) - rate) < 0.01, "frame rate %s, wanted %.3f" % (stream["r_frame_rate"], rate))
            expect(abs(length - SECONDS) <= 1.0 / rate + 1e-3, "lasts %.3f s, wanted %.1f s within a frame" % (length, SECONDS))
    else:
        expect(not video, "a sound-only profile gave %d picture streams" % len(video))
    if profile.has_audio():
        expect(len(audio) == 1, "%d sound streams" % len(audio))
        if audio:
            stream = audio[0]
            expect(stream["codec_name"] == CODEC_OF_ENCODER[profile.defaults["acodec"]],
                   "sound codec %r" % stream["codec_name"])
            expect(stream["sample_rate"] == profile.defaults["ar"],
                   "sample rate %s, wanted %s" % (stream["sample_rate"], profile.defaults["ar"]))
            expect(str(stream["channels"]) == profile.defaults["ac"],
                   "%s channels, wanted %s" % (stream["channels"], profile.defaults["ac"]))
        level = e2e.mean_volume(output)
        expect(level is not None and abs(level - CLIP_LEVEL) <= 1.0,
               "sound at %s dB, the clip's at %.1f dB" % (level, CLIP_LEVEL))
        if not profile.has_video():
            expect(abs(length - SECONDS) <= SOUND_ONLY_TOLERANCE,
                   "lasts %.3f s, wanted %.1f +- %.1f s" % (length, SECONDS, SOUND_ONLY_TOLERANCE))
    else:
        expect(not audio, "a picture-only profile gave %d sound streams" % len(audio))


def place_clip(session, editor, clip):
    cells = editor.import_files([clip])
    editor.zoom_to(EDIT_ZOOM)
    editor.drag_to_row(cells[0], "AxisVideo", 1.0)
    e2e.wait_for(lambda: len(editor.row_items("AxisVideo")) == 1, timeout=30, what="the clip on the main video row")
    (start, length), = editor.item_times("AxisVideo")
    rate = editor.seconds_per_point()
    e2e.check(abs(start) <= rate and abs(length - SECONDS) <= 2 * rate,
              "the clip lies at %.2f s for %.2f s" % (start, length))
    session.screenshot("clip-placed")


def scenario(session, editor, clip, profiles):
    place_clip(session, editor, clip)
    faults = []
    sound_only_shot = False
    for index, profile in enumerate(profiles):
        folder = os.path.join(session.root, "exports", "%02d" % index)
        os.makedirs(folder)
        # The menu open once, over the dialog; each dialog is shot by export.
        output = editor.export(folder, "profile-%02d" % index, profile.name,
                               menu_shot="profile-menu-open" if index == 0 else None)
        sound_only_shot = sound_only_shot or profile.type == 1
        check_export(profile, output, faults)
        print("exported %s: %s" % (profile.name, os.path.basename(output)))
    e2e.check(sound_only_shot, "a sound-only profile was among the shipped ones")
    e2e.check(not faults, "the exports differ from their profiles:\n  " + "\n  ".join(faults))


def main():
    suite = sys.argv[1]
    profiles = shipped_profiles(suite)
    with e2e.Session("pro_profiles_e2e") as session:
        clip = pro.make_clip(os.path.join(session.root, "clip.mp4"), SECONDS, "testsrc2", 440)
        editor = pro.ProEditor(session, suite)
        pro.recording_failures(session, editor, lambda: scenario(session, editor, clip, profiles))
    return 0


if __name__ == "__main__":
    e2e.run(main)
