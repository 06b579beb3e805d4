#!/usr/bin/env python3
"""Independent checks of keyed archives with Python's own plistlib.

  archive_check.py read PATH CLASS...   the archive loads, has the archiver
                                        keys, a UID root and every CLASS
  archive_check.py write PATH           writes a sample archive for the C++
                                        reader (a Node holding a Sample)
"""
import plistlib
import sys
from plistlib import UID


def load(path):
    """Loads an archive and checks the layout; returns (archive, objects)."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"bplist00"):
        raise SystemExit("not a binary property list")
    archive = plistlib.loads(data)
    if archive.get("$archiver") != "NSKeyedArchiver":
        raise SystemExit("no $archiver")
    if not isinstance(archive.get("$version"), int):
        raise SystemExit("no $version")
    root = archive.get("$top", {}).get("root")
    if not isinstance(root, UID) or root.data == 0:
        raise SystemExit("$top has no UID root")
    objects = archive.get("$objects")
    if not isinstance(objects, list) or objects[:1] != ["$null"]:
        raise SystemExit("$objects does not start with $null")
    return archive, objects


def class_name(objects, record):
    """The class name of an object record, following its $class UID."""
    ref = record.get("$class")
    if not isinstance(ref, UID):
        return None
    return objects[ref.data].get("$classname")


def records_of(objects, name):
    """Every object record of the given class."""
    return [o for o in objects if isinstance(o, dict) and "$classname" not in o
            and class_name(objects, o) == name]


def check_read(path, classes):
    archive, objects = load(path)
    names = {o["$classname"] for o in objects if isinstance(o, dict) and "$classname" in o}
    for o in objects:
        if isinstance(o, dict) and "$classname" in o:
            if not isinstance(o.get("$classes"), list) or o["$classes"][0] != o["$classname"]:
                raise SystemExit("class record without $classes: %r" % o)
    missing = [c for c in classes if c not in names]
    if missing:
        raise SystemExit("missing classes: %s (found %s)" % (missing, sorted(names)))
    root = objects[archive["$top"]["root"].data]
    print("root class:", class_name(objects, root), "classes:", sorted(names))


def write_sample(path):
    objects = ["$null"]

    def add(obj):
        objects.append(obj)
        return UID(len(objects) - 1)

    def klass(name, *more):
        return add({"$classname": name, "$classes": [name, *more, "NSObject"]})

    node_class = klass("Node")
    sample_class = klass("Sample")
    array_class = klass("NSArray")
    dict_class = klass("NSDictionary")
    color_class = klass("NSColor")
    font_class = klass("NSFont")
    root = add(None)  # filled below, so that the root is not at index 1
    text = add("h\u00e9llo")
    key = add("k")
    mixed = add({"$class": array_class, "NS.objects": [
        add(1), add("two"), add({"$class": dict_class, "NS.keys": [key], "NS.objects": [add(3.5)]})]})
    color = add({"$class": color_class, "NSColorSpace": 1, "NSRGB": b"1 0 0\x00"})
    font = add({"$class": font_class, "NSName": add("Helvetica"), "NSSize": 12.0, "NSfFlags": 16})
    sample = add({"$class": sample_class, "i32": -42, "i64": 2 ** 40, "f32": 0.5, "f64": 1.25,
                  "flag": True, "text": text, "bytes": add(b"\x00\x01"), "mixed": mixed,
                  "image": UID(0), "color": color, "font": font})
    children = add({"$class": array_class, "NS.objects": []})
    objects[root.data] = {"$class": node_class, "name": add("from python"), "next": UID(0),
                          "back": UID(0), "leaf": sample, "children": children}
    archive = {"$archiver": "NSKeyedArchiver", "$version": 100000,
               "$top": {"root": root}, "$objects": objects}
    with open(path, "wb") as f:
        plistlib.dump(archive, f, fmt=plistlib.FMT_BINARY)


def main(argv):
    if len(argv) >= 3 and argv[1] == "read":
        check_read(argv[2], argv[3:])
    elif len(argv) == 3 and argv[1] == "write":
        write_sample(argv[2])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
