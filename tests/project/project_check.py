#!/usr/bin/env python3
"""Independent check of a saved project file with Python's own plistlib.

  project_check.py PATH [--empty]

The file must be a keyed archive whose root is a CutDeskInfo, every object of
the project's classes must hold exactly the keys of its class (besides
"$class"), in the order the classes write them, and the archive must name
every class of the project. With --empty, every list of the root is empty.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "keyedarchive"))
from archive_check import load, class_name, records_of  # noqa: E402

KEYS = {
    "CutDeskInfo": "fileName videoData imageData audioData saveInfo videoAViewsInfo videoBViewsInfo "
                   "textViewsInfo audioViewsInfo muteAudio",
    "VideoInfo": "timeAxisDataInfo audioInfo cropInfo transitionInfo effectData effect videoName videoPath "
                 "videoPathBM imageName videoSize videoTime ratioColumn levelValue sensitivityValue "
                 "selectedColor color brightnessValue hueValue saturationValue grayscale oldFilm filmGrain "
                 "fileInfo itemId timeAxisLine inVideoX inVideoY inVideoW inVideoH",
    "AudioInfo": "audioName audioPath muteAudio volumeValue fadeInRadio fadeInValue fadeOutRadio fadeOutValue "
                 "audioSize audioTime",
    "CropInfo": "x y w h flipx flipy degrees aspect",
    "TransitionInfo": "image imageName path videoPath effectID instanceID",
    "EffectInfo": "title imageName path image effectID instanceID",
    "ImageInfo": "imageName path pathBM nodeInfo image image2",
    "TextInfo": "image imageName path fontSize font color alignment context direction effectID instanceID "
                "fontStyle bStype iStype underlineStype strikeOut postion",
    "MediaFileInfo": "fileName formatName totalTime size frameWidth frameHeight vcodecName acodecName "
                     "audioStream bitrate videoStream audioBitrate audioChannels audioRate title author album "
                     "genre copyright track year imageName source",
    "SaveInfo": "fileName outputPath splitTime outputPathBM profileInfo",
    "ProfileSettingInfo": "profileName format extName type device videoEncoder videoResolution curVideoEncoder "
                          "curVideoResolution videoFrameRate videoBitrate audioEncoder imageName audioBitrate "
                          "audioSampleRate audioChannels",
    "VRXtimeAxisDataInfo": "idTag nameStr image dragimage videoLen currStartTime currTimeLen startTime endTime "
                           "type transitionID transitionInstanceID transitionStartTime transitionTimeLen",
}
# Keys a class writes after its own only when it has them: a probed media
# file's size, modification time and probe record.
OPTIONAL_KEYS = {
    "MediaFileInfo": "fileBytes fileModified probeInfo",
}
# Kinds of the numbers: "i" 32-bit integer, "f" float, "d" double.
NUMBERS = {
    "VRXtimeAxisDataInfo": {"videoLen": "f", "currStartTime": "f", "currTimeLen": "f", "startTime": "f",
                            "endTime": "f", "type": "i", "transitionID": "i", "transitionInstanceID": "i",
                            "transitionStartTime": "f", "transitionTimeLen": "f"},
    "SaveInfo": {"splitTime": "d"},
    "ProfileSettingInfo": {"videoFrameRate": "d", "type": "i", "audioBitrate": "i"},
    "VideoInfo": {"videoSize": "d", "videoTime": "d", "itemId": "i", "hueValue": "i"},
    "AudioInfo": {"volumeValue": "i", "audioTime": "d"},
    "MediaFileInfo": {"totalTime": "d", "frameWidth": "i"},
    "CutDeskInfo": {"muteAudio": "i"},
}
ROOT_LISTS = ["videoData", "imageData", "audioData", "saveInfo", "videoAViewsInfo", "videoBViewsInfo",
              "textViewsInfo", "audioViewsInfo"]


def fail(message):
    raise SystemExit("project check: " + message)


def main(argv):
    if len(argv) < 2:
        fail(__doc__)
    archive, objects = load(argv[1])
    root = objects[archive["$top"]["root"].data]
    if class_name(objects, root) != "CutDeskInfo":
        fail("root is %s" % class_name(objects, root))
    names = {o["$classname"] for o in objects if isinstance(o, dict) and "$classname" in o}
    wanted = set(KEYS) if "--empty" not in argv else {"CutDeskInfo", "NSMutableArray"}
    if "--empty" not in argv:
        wanted |= {"NSMutableArray", "NSImage", "NSColor", "NSFont"}
    if not wanted <= names:
        fail("classes missing: %s" % sorted(wanted - names))
    for cls, keys in KEYS.items():
        expected = keys.split()
        for record in records_of(objects, cls):
            found = [k for k in record if k != "$class"]
            optional = OPTIONAL_KEYS.get(cls, "").split()
            extra = found[len(expected):]
            if found[:len(expected)] != expected or extra != [k for k in optional if k in extra]:
                fail("%s keys %s, expected %s" % (cls, found, expected))
            for key, kind in NUMBERS.get(cls, {}).items():
                value = record[key]
                if kind == "i" and (type(value) is not int or not -2**31 <= value < 2**31):
                    fail("%s.%s is no 32-bit integer: %r" % (cls, key, value))
                if kind in "fd" and type(value) is not float:
                    fail("%s.%s is no real: %r" % (cls, key, value))
    if "--empty" in argv:
        for key in ROOT_LISTS:
            lst = objects[root[key].data]
            if class_name(objects, lst) != "NSMutableArray" or lst["NS.objects"] != []:
                fail("%s is not an empty array" % key)
    print("project check passed:", sorted(names))


if __name__ == "__main__":
    main(sys.argv)
