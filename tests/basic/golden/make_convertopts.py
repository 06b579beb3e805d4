#!/usr/bin/env python3
"""Writes the expected 868-byte conversion option records of the three
profile types as hex text, straight from the record's byte layout (offsets
written out here, not taken from the C++ headers), so the job's own filling
code is checked against an independent account."""
import struct
import sys
from pathlib import Path

def text(buf, offset, size, value):
    data = value.encode() + b"\0"
    assert len(data) <= size
    buf[offset:offset + len(data)] = data

def record(kind):
    buf = bytearray(868)
    struct.pack_into("<i", buf, 0, 868)
    text(buf, 4, 256, "/out/Clip.mp4")
    text(buf, 260, 64, "mp3" if kind == 1 else "mp4")
    struct.pack_into("<i", buf, 388, 7)                       # device
    if kind != 1:                                             # picture fields
        text(buf, 392, 64, "libx264")
        struct.pack_into("<i", buf, 460, 1500000)             # video bit rate
        struct.pack_into("<ii", buf, 468, 1, 25)              # frame time base
        struct.pack_into("<ii", buf, 476, 640, 360)           # picture size
    struct.pack_into("<ii", buf, 484, 1, 1)                   # aspect
    struct.pack_into("<i", buf, 492, 1 if kind == 1 else 0)   # video off
    text(buf, 496, 64, "libmp3lame" if kind == 1 else "aac")
    struct.pack_into("<i", buf, 564, 128000)
    struct.pack_into("<ii", buf, 572, 44100, 2)
    struct.pack_into("<i", buf, 580, 16)
    struct.pack_into("<i", buf, 592, 1 if kind == 2 else 0)   # audio off
    struct.pack_into("<q", buf, 600, 0)                       # no splitting
    return bytes(buf)

folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
for kind in (0, 1, 2):
    data = record(kind)
    lines = [data[i:i + 32].hex() for i in range(0, len(data), 32)]
    (folder / f"convertopts-type{kind}.hex").write_text("\n".join(lines) + "\n")
