#!/usr/bin/env python3
"""Writes a project whose rows are FACTOR times as long as those of a project
the editor saved: every row's records are copied FACTOR - 1 times (each copy
with its own objects, laid after the row's end), the rest is kept.

  long_rows.py SOURCE.QXProj TARGET.QXProj FACTOR

The project benchmark makes its rows of 100 000 clips so: the archive writer
takes long over so many records (libplist's binary writer), and such a file
is refused on opening anyway; it only has to read as a project.
"""
import plistlib
import sys
from plistlib import UID

ROWS = ("videoAViewsInfo", "videoBViewsInfo", "textViewsInfo", "audioViewsInfo")


def main():
    source, target, factor = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(source, "rb") as f:
        archive = plistlib.load(f)
    objects = archive["$objects"]
    root = objects[archive["$top"]["root"].data]

    def shared(uid):
        value = objects[uid]
        return uid == 0 or not isinstance(value, dict) or "$classname" in value

    def copy(uid, copies):
        """A copy of the object at uid and of the objects it holds (strings,
        data and class descriptions stay shared); its new uid."""
        if shared(uid):
            return uid
        if uid in copies:
            return copies[uid]
        value = dict(objects[uid])
        copies[uid] = len(objects)
        objects.append(value)
        for key, field in value.items():
            if key == "$class":
                continue
            if isinstance(field, UID):
                value[key] = UID(copy(field.data, copies))
            elif isinstance(field, list):
                value[key] = [UID(copy(x.data, copies)) if isinstance(x, UID) else x for x in field]
        return copies[uid]

    for key in ROWS:
        row = root.get(key)
        records = objects[row.data].get("NS.objects") if isinstance(row, UID) else None
        if not records:
            continue
        last = objects[records[-1].data]
        span = last["currStartTime"] + last["currTimeLen"]
        longer = list(records)
        for k in range(1, factor):
            for uid in records:
                made = copy(uid.data, {})
                objects[made]["currStartTime"] = objects[uid.data]["currStartTime"] + span * k
                longer.append(UID(made))
        objects[row.data]["NS.objects"] = longer
    with open(target, "wb") as f:
        plistlib.dump(archive, f, fmt=plistlib.FMT_BINARY, sort_keys=False)


if __name__ == "__main__":
    main()
