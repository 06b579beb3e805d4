"""The Basic editor as the end-to-end scenarios drive it: the bundle's
executable started with the launcher's arguments, its main window's
controls by component name ("winKstMain.<outlet>"), the open panel, the
properties table, the file tree's rows, where a view shows a picture in proportion, screen grabs of one
control, a recording xdg-open and ImageMagick measurements of pictures. Used by basic_e2e.py and
basic_convert_e2e.py on top of the shared driver cutdesk_e2e.py.
"""

import os
import subprocess

import pyatspi

import cutdesk_e2e as e2e
# The shared driver's grab, key and recording xdg-open, offered here too.
from cutdesk_e2e import grab, key, recording_opener  # noqa: F401

FORM = "winKstMain"
# The file tree's columns: check box, source, original length, trim length, destination.
COLUMNS = 5


def name(outlet):
    return FORM + "." + outlet


def start(session, suite):
    """Starts the suite's Basic editor as the launcher does: its process."""
    launcher = os.path.join(suite, "CutDeskSuite")
    editor = os.path.join(suite, "Suite", "Basic", "CutDeskLite.app", "CutDeskLite")
    user_info = os.path.join(session.env["XDG_CACHE_HOME"], "Kestrava Studio", "CutDeskSuite", "user.plist")
    return session.start(editor, ["Suite", launcher, user_info])


def put_first_on_path(session, folder):
    session.env["PATH"] = folder + ":" + session.env["PATH"]


def start_recorded(session, suite):
    """Starts the editor with a recording xdg-open first on PATH and the SDL
    disk sound driver: its process and the opener's record file."""
    opened = os.path.join(session.root, "opened.txt")
    put_first_on_path(session, recording_opener(os.path.join(session.root, "bin"), opened))
    session.env["SDL_AUDIODRIVER"] = "disk"
    session.env["SDL_DISKAUDIOFILE"] = os.path.join(session.root, "audio.raw")
    return start(session, suite), opened


def picture_in(extents, width, height):
    """Where a view shows a picture of width x height in proportion, centred
    with bars: (x, y, width, height) on the screen."""
    shown_w = float(extents.width)
    shown_h = shown_w * height / width
    if shown_h > extents.height:
        shown_h = float(extents.height)
        shown_w = shown_h * width / height
    return (extents.x + (extents.width - shown_w) / 2, extents.y + (extents.height - shown_h) / 2, shown_w, shown_h)


def add_files(pid, paths):
    """Clicks Add Files and types the quoted paths into Qt's open panel."""
    e2e.click(e2e.find(pid, name("btAddFile")))
    e2e.find_role(pid, pyatspi.ROLE_DIALOG)
    e2e.type_text(" ".join('"%s"' % path for path in paths))
    key("Return")


def property_rows(pid):
    """The properties table as {label: value}: both cells of a row are named
    by its label, the value cell describes itself with its text."""
    table = e2e.find(pid, name("tblvProperties"), showing=False).queryTable()
    rows = {}
    for row in range(table.nRows):
        label = table.getAccessibleAt(row, 0)
        value = table.getAccessibleAt(row, 1)
        if label is not None and value is not None:
            rows[label.name] = value.description
    return rows


def tree_rows(pid):
    """The tree's rows as lists of cells (check box, source, lengths,
    destination); none while the tree is being rebuilt."""
    tree = e2e.find(pid, name("otlvMain"))
    cells = []
    try:
        for index in range(tree.childCount):
            child = tree.getChildAtIndex(index)
            if child is not None and child.getRole() == pyatspi.ROLE_TABLE_CELL:
                cells.append(child)
    except Exception:  # cells going away under a reload
        return []
    return [cells[i:i + COLUMNS] for i in range(0, len(cells) - COLUMNS + 1, COLUMNS)]


def row_of(pid, source):
    """The file's row, waiting out a reload of the tree."""

    def look():
        for row in tree_rows(pid):
            if row[1].name == source:
                return row
        return None

    return e2e.wait_for(look, what="a row for %s in the tree" % source)


def cell_text(pid, source, column):
    """The text of one cell of the file's row (None while the tree reloads)."""
    try:
        return row_of(pid, source)[column].name
    except Exception:
        return None


def field_text(pid, outlet):
    node = e2e.find(pid, name(outlet))
    return node.queryText().getText(0, -1)


def type_into(node, text):
    """Clicks a text field, replaces its text and leaves it with Tab."""
    e2e.click(node)
    key("ctrl+a")
    e2e.type_text(text)
    key("Tab")


def area_mean_and_spread(path, crop):
    """The mean and standard deviation (0..1) of an area of an image."""
    # +repage: a screen grab keeps its place on the screen as its page offset.
    result = subprocess.run(["convert", path, "+repage", "-crop", crop, "-format",
                             "%[fx:mean] %[fx:standard_deviation]", "info:"],
                            capture_output=True, text=True, check=True)
    mean, spread = result.stdout.split()
    return float(mean), float(spread)


def menu_item(pid, outlet):
    """Opens the product menu and clicks one of its items (a click, as the
    item may open a modal dialog)."""
    e2e.click(e2e.find(pid, name("productMenu")))
    e2e.click(e2e.find(pid, name(outlet)))
