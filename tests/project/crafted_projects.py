#!/usr/bin/env python3
"""Writes crafted project files that try to exhaust the reader.

  crafted_projects.py FOLDER

Into FOLDER:
  deep-binary.QXProj        a binary property list of arrays nested 100 000 deep
  deep-xml.QXProj           an XML property list of arrays nested 1 000 000 deep
  shared-nodes.QXProj       a project whose property list refers 1000 times to a
                            list that refers 1000 times to one 100 KB data block
  shared-uids.QXProj        a project whose video list is an archived array of
                            1000 references to an array of 1000 references to
                            one 100 KB data block
  shared-huge-image.QXProj  40 timeline records sharing one 5000 x 5000 PNG image
  shared-image.QXProj       40 timeline records sharing one 1000 x 1000 PNG image

  crafted_projects.py --long-rows [--every SECONDS] FILE ROW COUNT MEDIA [ROW COUNT MEDIA ...]

Writes FILE: a project whose row ROW ("AxisVideo", "AxisVideoB", "AxisText"
or "AxisAudio") holds COUNT records of 1 s, end to end (or starting every
SECONDS), each with a clip of
its own naming the file MEDIA (a caption of template 99000 on "AxisText"),
as quickly as long rows can be written (the archive writer takes long over
many records).
"""
import os
import plistlib
import struct
import sys
import zlib
from plistlib import UID

BLOCK = bytes(range(256)) * 400  # 100 KB
FANOUT = 1000


def png(width, height):
    """An RGB PNG of one colour, compressed row by row."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    row = b"\x00" + bytes([40, 80, 120]) * width
    packer = zlib.compressobj(9)
    parts = [packer.compress(row * 100) for _ in range(height // 100)]
    parts.append(packer.compress(row * (height % 100)))
    parts.append(packer.flush())
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", b"".join(parts)) + chunk(b"IEND", b"")


class Archive:
    """A keyed archive built entry by entry; entry 1 is the project."""

    def __init__(self):
        self.objects = ["$null", {}]
        self.classes = {}

    def add(self, value):
        self.objects.append(value)
        return UID(len(self.objects) - 1)

    def cls(self, name):
        if name not in self.classes:
            self.classes[name] = self.add({"$classname": name, "$classes": [name, "NSObject"]})
        return self.classes[name]

    def record(self, name, **fields):
        return self.add(dict(fields, **{"$class": self.cls(name)}))

    def array(self, uids):
        return self.record("NSMutableArray", **{"NS.objects": list(uids)})

    def project(self, **fields):
        self.objects[1] = dict(fields, **{"$class": self.cls("CutDeskInfo")})

    def write(self, path):
        archive = {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": UID(1)},
                   "$objects": self.objects}
        with open(path, "wb") as f:
            f.write(plistlib.dumps(archive, fmt=plistlib.FMT_BINARY, sort_keys=False))


def deep_binary(path, depth=100000):
    """Each array holds the next; the last is empty. Written by hand, since
    plistlib's writer recurses."""
    ref = 4
    body = bytearray(b"bplist00")
    offsets = []
    for i in range(depth):
        offsets.append(len(body))
        body += b"\xa1" + struct.pack(">I", i + 1)
    offsets.append(len(body))
    body += b"\xa0"
    table = len(body)
    for offset in offsets:
        body += struct.pack(">I", offset)
    body += bytes(6) + struct.pack(">BBQQQ", 4, ref, len(offsets), 0, table)
    with open(path, "wb") as f:
        f.write(body)


def deep_xml(path, depth=1000000):
    with open(path, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">')
        f.write("<array>" * depth)
        f.write("</array>" * depth)
        f.write("</plist>\n")


def shared_nodes(path):
    """plistlib writes a list or a data block used several times once, and
    refers to it: libplist would copy it at every reference."""
    archive = Archive()
    archive.project(muteAudio=1)
    inner = [BLOCK] * FANOUT
    archive.add([inner] * FANOUT)
    archive.write(path)


def shared_uids(path):
    archive = Archive()
    block = archive.add(BLOCK)
    inner = archive.array([block] * FANOUT)
    outer = archive.array([inner] * FANOUT)
    archive.project(videoData=outer)
    archive.write(path)


def shared_image(path, side, records=40):
    """Half the records share one image record, the other half have image
    records of their own that share its PNG data."""
    archive = Archive()
    data = archive.add(png(side, side))
    shared = archive.record("NSImage", NSPNGData=data)
    rows = []
    for n in range(records):
        image = shared if n % 2 == 0 else archive.record("NSImage", NSPNGData=data)
        rows.append(archive.record("VRXtimeAxisDataInfo", image=image, type=1, currTimeLen=30.0, endTime=30.0))
    archive.project(videoAViewsInfo=archive.array(rows))
    archive.write(path)


ROW_KEYS = {"AxisVideo": ("videoAViewsInfo", 1), "AxisVideoB": ("videoBViewsInfo", 1),
            "AxisText": ("textViewsInfo", 5), "AxisAudio": ("audioViewsInfo", 2)}


def long_rows(path, rows, every=1.0):
    """rows: (row, count, media) each; a record starts every `every` seconds."""
    archive = Archive()
    fields = {}
    for row, count, media in rows:
        key, kind = ROW_KEYS[row]
        name = archive.add(media)
        records = []
        for n in range(count):
            if kind == 5:
                tag = archive.record("TextInfo", effectID=99000, context=archive.add("Caption %d" % (n + 1)))
            else:
                tag = archive.record("VideoInfo", videoPath=name)
            records.append(archive.record("VRXtimeAxisDataInfo", idTag=tag, type=kind, currStartTime=float(n) * every,
                                          currTimeLen=1.0, endTime=1.0, videoLen=1.0))
        fields[key] = archive.array(records)
    archive.project(**fields)
    archive.write(path)


def main():
    if sys.argv[1] == "--long-rows":
        every = 1.0
        rest = sys.argv[2:]
        if rest[0] == "--every":
            every = float(rest[1])
            rest = rest[2:]
        path, rest = rest[0], rest[1:]
        long_rows(path, [(rest[i], int(rest[i + 1]), rest[i + 2]) for i in range(0, len(rest), 3)], every)
        return
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    deep_binary(os.path.join(folder, "deep-binary.QXProj"))
    deep_xml(os.path.join(folder, "deep-xml.QXProj"))
    shared_nodes(os.path.join(folder, "shared-nodes.QXProj"))
    shared_uids(os.path.join(folder, "shared-uids.QXProj"))
    shared_image(os.path.join(folder, "shared-huge-image.QXProj"), 5000)
    shared_image(os.path.join(folder, "shared-image.QXProj"), 1000)


if __name__ == "__main__":
    main()
