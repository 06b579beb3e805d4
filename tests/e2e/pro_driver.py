"""Helpers for end-to-end tests of the Pro editor (CutDesk.app) on top of
cutdesk_e2e: start the editor from the built suite bundle with the SDL disk
audio driver, import files through the media list's "Add Files" cell and
the real open panel, drag list entries onto timeline rows with gradual
pointer moves, zoom the timeline, export through the export button and the
export settings dialog, and read the results with ffprobe and ffmpeg.

Every control is found by its description (the component name) over AT-SPI;
pointer and keyboard input are real X events (xdotool). Waits poll.
"""

import contextlib
import os
import stat
import subprocess
import time

import pyatspi

import cutdesk_e2e as e2e

FORM = "winMain"
# Seconds the timeline's zoom allows a whole export or an import to take on a
# loaded machine.
LONG_TIMEOUT = 120.0
# Menu entries: plain, checkable or exclusive.
MENU_ITEM_ROLES = (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM)
# A timeline row refuses a drop this soon after its last one (half a second,
# and a margin for the editor's coarse timer).
ROW_DROP_BLOCK_SECONDS = 0.6


def outlet(name):
    """The description of a main-window control: registered controls carry
    "windMain_<outlet>", the others "winMain.<outlet>"."""
    return name if name.startswith(("windMain_", "winMain")) else "windMain_" + name


def editor_path(suite):
    return os.path.join(suite, "Suite", "Pro", "CutDesk.app", "CutDesk")


def recording_opener(session):
    """An xdg-open first on the session's PATH that appends its arguments to
    a file instead of opening anything (the export opens its folder that
    way). Returns the record file's path."""
    folder = os.path.join(session.root, "bin")
    os.makedirs(folder, exist_ok=True)
    record = os.path.join(session.root, "opened.txt")
    path = os.path.join(folder, "xdg-open")
    with open(path, "w") as script:
        script.write("#!/bin/sh\nprintf '%%s\\n' \"$@\" >> '%s'\n" % record)
    os.chmod(path, stat.S_IRWXU)
    session.env["PATH"] = folder + ":" + session.env["PATH"]
    return record


def opened_addresses(record):
    if not os.path.exists(record):
        return []
    with open(record) as lines:
        return [line.strip() for line in lines if line.strip()]


class ProEditor:
    """One running CutDesk process of a session."""

    def __init__(self, session, suite, args=()):
        self.session = session
        self.audio = os.path.join(session.root, "audio.raw")
        session.env["SDL_AUDIODRIVER"] = "disk"
        session.env["SDL_DISKAUDIOFILE"] = self.audio
        if "opener" not in session.__dict__:
            session.opener = recording_opener(session)
        self.process = session.start(editor_path(suite), list(args))
        self.pid = self.process.pid
        self.window = e2e.find(self.pid, FORM, timeout=60)
        self.last_drop = 0.0  # when drag_to_row last let go (time.monotonic)

    # --- finding ----------------------------------------------------------

    def find(self, name, **options):
        return e2e.find(self.pid, outlet(name), **options)

    def press(self, name):
        e2e.press(self.find(name))

    def click(self, name):
        e2e.click(self.find(name))

    def shot(self, label):
        return self.session.screenshot(label)

    def find_named(self, roles, label, timeout=e2e.DEFAULT_TIMEOUT):
        """The first showing accessible with one of `roles` and that name
        (Qt's own menus and dialogs carry no component names)."""
        return e2e.find_showing(self.pid, lambda node: node.getRole() in roles and node.name == label,
                                "%r among %r" % (label, roles), timeout)

    # --- media lists and import --------------------------------------------

    def media_list(self, view_id="VideoTableView"):
        return e2e.find(self.pid, view_id)

    def list_cells(self, view_id="VideoTableView"):
        """The list's imported entries (the "Add Files" cell left out), in order."""
        listing = e2e.find(self.pid, view_id, showing=False)
        return e2e.descendants(listing, lambda node: node.description == "TableItemView")

    def import_files(self, paths, tab="videosButton", view_id="VideoTableView"):
        """Opens the media list behind `tab`, clicks its "Add Files" cell and
        types the paths into the open panel's file name field. Returns the
        list's entries once every path has one."""
        before = len(self.list_cells(view_id))
        self.click(tab)
        listing = self.media_list(view_id)
        add = e2e.wait_for(lambda: e2e._find_where(
            listing, lambda n: n.name == "Add Files" and n.getRole() == pyatspi.ROLE_PUSH_BUTTON and e2e.is_showing(n)),
            what="the Add Files cell of %s" % view_id)
        e2e.click(add)
        panel = e2e.find_role(self.pid, pyatspi.ROLE_DIALOG)
        field = e2e.wait_for(lambda: e2e._find_where(
            panel, lambda n: n.getRole() == pyatspi.ROLE_TEXT and n.getState().contains(pyatspi.STATE_FOCUSED)),
            what="the open panel's file name field to have the focus")
        self.shot("open-panel")
        e2e.type_text(" ".join('"%s"' % path for path in paths))
        e2e.wait_for(lambda: field.queryText().getText(0, -1).endswith('"'),
                     what="the typed names in the file name field")
        key("Return")
        e2e.wait_for(lambda: not e2e.is_showing(panel), what="the open panel to close")
        e2e.wait_for(lambda: len(self.list_cells(view_id)) >= before + len(paths),
                     timeout=LONG_TIMEOUT, what="%d new entries in %s" % (len(paths), view_id))
        return self.placed_cells(view_id)

    def placed_cells(self, view_id="VideoTableView"):
        """The list's entries once every cell stands in its place. A new
        entry grows from the list's top left corner into its place in a
        short animation: pressed where it shows on its way, the press lands
        on another entry or between two. In place: every cell (the "Add
        Files" one too) as large as the "Add Files" cell, which never
        changes size, no two overlapping, none moved since the last look."""
        listing = e2e.find(self.pid, view_id, showing=False)
        last = []

        def settled():
            cells = e2e.descendants(listing, lambda node: node.description in ("TableItemView", "AddItemView"))
            boxes = [tuple(extents(cell)) for cell in cells]
            seen, last[:] = list(last), boxes
            sizes = {box[2:] for box in boxes}
            if boxes != seen or len(sizes) != 1 or min(min(sizes)) <= 0 or overlapping(boxes):
                return None
            return [cell for cell in cells if cell.description == "TableItemView"]
        return e2e.wait_for(settled, what="the entries of %s in their places" % view_id)

    # --- timeline -----------------------------------------------------------

    def row(self, row_id):
        return e2e.find(self.pid, row_id)

    def row_items(self, row_id):
        """The row's items, left to right, as accessibles: the row's children
        that carry the row's id as their description."""
        row = self.row(row_id)
        items = []
        for index in range(row.childCount):
            try:
                child = row.getChildAtIndex(index)
                if child.description == row_id and e2e.is_showing(child):
                    items.append(child)
            except Exception:
                continue
        return sorted(items, key=lambda item: extents(item).x)

    def seconds_per_point(self):
        """The timeline's zoom as seconds per point, from the zoom slider:
        step = 150 - slider value, points per tick 36 - step mod 24,
        seconds per tick 3 ^ (step div 24)."""
        value = self.find("timerSlider", showing=False).queryValue().currentValue
        step = int(150 - value)
        return float(3 ** (step // 24)) / float(36 - step % 24)

    def zoom_to(self, slider_value):
        """Presses zoom in or out until the zoom slider holds `slider_value`."""
        slider = self.find("timerSlider", showing=False).queryValue()
        for _ in range(200):
            now = int(round(slider.currentValue))
            if now == slider_value:
                return
            self.press("zoomIn" if now < slider_value else "zoomOut")
            e2e.wait_for(lambda: int(round(slider.currentValue)) != now, what="the zoom slider to move")
        raise e2e.E2EFailure("the zoom slider did not reach %d" % slider_value)

    def time_x(self, row_id, seconds):
        """The screen x of a time on a row."""
        box = extents(self.row(row_id))
        return box.x + int(round(seconds / self.seconds_per_point()))

    def item_times(self, row_id):
        """(start, length) in seconds of each item of a row, from the items'
        places on screen (to a point's precision)."""
        box = extents(self.row(row_id))
        rate = self.seconds_per_point()
        return [((extents(item).x - box.x) * rate, extents(item).width * rate) for item in self.row_items(row_id)]

    def drag_to_row(self, source, row_id, seconds, y_fraction=0.5):
        """Drags the accessible `source` (a list entry) onto a row at a time.
        A row refuses a drop within half a second of its last one, so a drag
        that would end sooner after the previous one waits first: a program
        drags faster than a person."""
        box = extents(self.row(row_id))
        wait = self.last_drop + ROW_DROP_BLOCK_SECONDS - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        drag(e2e.centre(source), (self.time_x(row_id, seconds), box.y + int(box.height * y_fraction)))
        self.last_drop = time.monotonic()

    # --- sliders --------------------------------------------------------------

    def drag_slider(self, name, target, tries=6):
        """Drags a slider's knob with the pointer until it holds `target`:
        the knob is taken where its value puts it and let go where the
        target should be, corrected by what the slider then reports."""
        slider = self.find(name)
        value = slider.queryValue()
        box = extents(slider)
        low, high = value.minimumValue, value.maximumValue
        e2e.check(high > low, "%s has a range (%r..%r)" % (name, low, high))
        y = box.y + box.height // 2
        aim = target
        for _ in range(tries):
            now = value.currentValue
            if int(round(now)) == target:
                return
            start = box.x + (now - low) / (high - low) * box.width
            end = box.x + (aim - low) / (high - low) * box.width
            drag((int(round(start)), y), (int(round(end)), y), steps=8)
            reached = e2e.wait_for(lambda: value.currentValue != now or None, what="%s to move" % name) \
                if int(round(start)) != int(round(end)) else now
            aim += target - reached
        e2e.check(int(round(value.currentValue)) == target,
                  "%s reached %r, %r wanted" % (name, value.currentValue, target))

    def drag_knob(self, name, target, knob=14, tries=6):
        """Drags a custom slider's knob with the pointer until the slider
        holds `target`. The knob (`knob` points wide) travels the slider's
        width less its own, so a value's knob centre lies at
        x + knob/2 + fraction * (width - knob); each try presses on the
        knob's centre, moves gradually to the aim, releases, and corrects
        the aim by what the slider then reports. Every try is kept for the
        failure message."""
        slider = self.find(name)
        value = slider.queryValue()
        box = extents(slider)
        low, high = value.minimumValue, value.maximumValue
        e2e.check(high > low, "%s has a range (%r..%r)" % (name, low, high))
        travel = box.width - knob
        y = box.y + box.height // 2

        def knob_x(v):
            fraction = min(1.0, max(0.0, (v - low) / (high - low)))
            return int(round(box.x + knob / 2.0 + fraction * travel))

        aim, tried = float(target), []
        for _ in range(tries):
            now = value.currentValue
            if int(round(now)) == target:
                return
            start, end = knob_x(now), knob_x(aim)
            if start == end:
                end += 1 if aim > now else -1
            mouse_to(start, y)
            subprocess.run(["xdotool", "mousedown", "1"], check=True)
            for step in range(1, 9):
                mouse_to(start + (end - start) * step / 8.0, y)
            subprocess.run(["xdotool", "mouseup", "1"], check=True)
            reached = e2e.wait_for(lambda: (lambda v: v if v != now else None)(value.currentValue),
                                   what="%s to move (tries %r)" % (name, tried))
            tried.append((now, start, end, reached))
            aim += target - reached
        e2e.check(int(round(value.currentValue)) == target,
                  "%s reached %r, %r wanted (tries %r, range %r..%r)" % (name, value.currentValue, target,
                                                                         tried, low, high))

    # --- export -------------------------------------------------------------

    def pick_profile(self, button, profile, menu_shot=None):
        """Picks an output profile by name over the accessibility bus; the
        button then bears its name. With `menu_shot`, a screenshot of the
        open menu under that label."""
        if button.name == profile and menu_shot is None:
            return
        e2e.pick_from_menu_button(button, profile, (lambda: self.shot(menu_shot)) if menu_shot else None)
        e2e.wait_for(lambda: button.name == profile,
                     what="the profile button to show %r (it shows %r)" % (profile, button.name))

    def export_settings(self, folder, file_name, profile="MPEG-4 AVC", menu_shot=None):
        """The export button and the settings dialog filled in (profile
        picked from its menu by name, output folder and file name typed),
        not yet confirmed. Returns the dialog."""
        self.click("saveButton")
        dialog = e2e.find(self.pid, "winSetting", timeout=30)
        self.pick_profile(e2e.find(self.pid, "winSet.profileButton", within=dialog), profile, menu_shot)
        set_field(e2e.find(self.pid, "winSet.savePath", within=dialog), folder)
        set_field(e2e.find(self.pid, "winSet.movieName", within=dialog), file_name)
        return dialog

    def start_export(self, dialog):
        """OK in the settings dialog; returns the export window once it shows."""
        self.shot("export-settings")
        e2e.click(e2e.find(self.pid, "winSet.btOK", within=dialog))
        window = e2e.find(self.pid, "converter", timeout=30)
        self.shot("exporting")
        return window

    def alert_text(self, text):
        """The showing label of an alert with that text, or None."""
        return e2e._find_where(e2e.application_of(self.pid),
                               lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == text and e2e.is_showing(n))

    def wait_export_told(self):
        """Waits for the alert that ends the export, whatever it says, and
        presses its OK: returns the alert's texts (its labels, in order)."""
        ok = e2e.find_role(self.pid, pyatspi.ROLE_PUSH_BUTTON, "OK", timeout=LONG_TIMEOUT)
        alert = window_of(ok)
        told = e2e.wait_for(lambda: [n.name for n in e2e.descendants(
            alert, lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name and e2e.is_showing(n))],
            what="the texts of the alert that ends the export")
        self.shot("export-ended")
        e2e.press(ok)
        e2e.wait_for(lambda: not e2e.is_showing(ok), what="the alert to close")
        return told

    def wait_export_finished(self, folder, file_name):
        """Waits for "Task finished !", presses its OK; returns the output
        file's path."""
        told = self.wait_export_told()
        e2e.check("Task finished !" in told, "the export finished: %r" % told)
        outputs = e2e.wait_for(lambda: outputs_named(folder, file_name), what="the exported file in %s" % folder)
        return outputs[0]

    def export_told(self, folder, file_name, profile="MPEG-4 AVC", menu_shot=None):
        """The export's steps up to the alert that ends it, whatever it says,
        and its OK: returns the alert's texts (its labels, in order)."""
        self.start_export(self.export_settings(folder, file_name, profile, menu_shot))
        return self.wait_export_told()

    def export(self, folder, file_name, profile="MPEG-4 AVC", menu_shot=None):
        """The export button, the settings dialog, OK, the export window until
        "Task finished !", whose OK it presses. Returns the output file's path."""
        self.start_export(self.export_settings(folder, file_name, profile, menu_shot))
        return self.wait_export_finished(folder, file_name)

    def pick_from_combo(self, box, label, shot=None):
        """Picks `label` in a skinned combo box with the pointer, as a person
        does: a click on the box opens its list (rows tall enough to read),
        a click on the row picks it; the box, opened again, has that row
        selected. With `shot`, a screenshot of the open list."""
        def open_rows():
            e2e.click(box)
            listing = e2e.wait_for(lambda: next((n for n in e2e.find_all(self.pid, "comboList") if e2e.is_showing(n)),
                                                None), what="the list of %r to open" % box.description)
            rows = e2e.wait_for(lambda: [listing.getChildAtIndex(i) for i in range(listing.childCount)
                                         if e2e.is_showing(listing.getChildAtIndex(i))],
                                what="the rows of %r" % box.description)
            return listing, rows

        listing, rows = open_rows()
        heights = [extents(row).height for row in rows]
        e2e.check(extents(listing).height >= sum(heights) and min(heights) >= 14,
                  "the list of %r is readable: rows %r high" % (box.description, heights))
        if shot:
            self.shot(shot)
        row = next((r for r in rows if r.name == label), None)
        e2e.check(row is not None, "%r among %r" % (label, [r.name for r in rows]))
        e2e.click(row)
        e2e.wait_for(lambda: not e2e.is_showing(listing), what="the list of %r to close" % box.description)
        listing, rows = open_rows()
        chosen = [r.name for r in rows if r.getState().contains(pyatspi.STATE_SELECTED)]
        key("Escape")
        e2e.wait_for(lambda: not e2e.is_showing(listing), what="the list of %r to close" % box.description)
        e2e.check(chosen == [label], "%r chose %r, %r wanted" % (box.description, chosen, label))


def outputs_named(folder, file_name):
    """The paths of a folder's files whose names start with `file_name`, sorted."""
    return [os.path.join(folder, f) for f in sorted(os.listdir(folder)) if f.startswith(file_name)]


def window_of(node):
    """The dialog or window that holds an accessible."""
    while node is not None and node.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FRAME,
                                                      pyatspi.ROLE_WINDOW):
        node = node.parent
    return node


@contextlib.contextmanager
def failures_recorded(session, editor, label="failure"):
    """A failing step leaves a screenshot and the editor's accessibility
    tree beside the step screenshots before it goes on."""
    try:
        yield
    except e2e.E2EFailure:
        session.screenshot(label)
        dump_tree(editor.pid, os.path.join(session.out, label + "-tree.txt"))
        raise


def recording_failures(session, editor, steps):
    """Runs `steps()` with its failures recorded, then says where the
    screenshots are."""
    with failures_recorded(session, editor):
        steps()
    print("ok: screenshots in " + session.out)


def dump_tree(pid, path):
    """The process's accessibility tree as indented text (role, name,
    description, screen extents, showing): written beside the screenshots
    when a scenario fails."""
    with open(path, "w") as out:
        def walk(node, depth):
            try:
                try:
                    box = extents(node)
                    place = "%d,%d %dx%d" % (box.x, box.y, box.width, box.height)
                except Exception:  # the application itself has no extents
                    place = "-"
                out.write("%s%s name=%r desc=%r %s%s\n" % (
                    "  " * depth, node.getRoleName(), node.name, node.description,
                    place, "" if e2e.is_showing(node) else " hidden"))
                for index in range(node.childCount):
                    walk(node.getChildAtIndex(index), depth + 1)
            except Exception as fault:
                out.write("%s(gone: %s)\n" % ("  " * depth, fault))

        walk(e2e.application_of(pid), 0)
    return path


# --- input ----------------------------------------------------------------

def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True)


def extents(node):
    return e2e.extents_of(node)


def overlapping(boxes):
    """Whether two of the (x, y, width, height) rectangles share a point."""
    return any(a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]
               for i, a in enumerate(boxes) for b in boxes[i + 1:])


def mouse_to(x, y):
    e2e.move_pointer(x, y)


def drag(start, end, steps=16):
    """A real left-button drag with gradual moves: press on `start`, leave
    it by more than the drag distance, travel in steps, hover a moment at
    the end (drop targets answer motion), release."""
    mouse_to(*start)
    subprocess.run(["xdotool", "mousedown", "1"], check=True)
    mouse_to(start[0] + 8, start[1] + 8)
    for step in range(1, steps + 1):
        mouse_to(start[0] + (end[0] - start[0]) * step / steps, start[1] + (end[1] - start[1]) * step / steps)
    for wiggle in (1, 0, 1, 0):
        mouse_to(end[0] + wiggle, end[1])
    subprocess.run(["xdotool", "mouseup", "1"], check=True)


def set_field(node, text):
    """Clicks a text field, selects what it holds and types `text`."""
    e2e.click(node)
    key("ctrl+a")
    e2e.type_text(text)
    e2e.wait_for(lambda: node.queryText().getText(0, -1) == text,
                 what="%r to hold %r" % (node.description, text))


# --- media ------------------------------------------------------------------

def make_clip(path, seconds, pattern, tone, size="640x360"):
    """A clip of `seconds` with a lavfi picture source and a sine tone."""
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                    "%s=size=%s:rate=25:duration=%s" % (pattern, size, seconds),
                    "-f", "lavfi", "-i", "sine=frequency=%d:sample_rate=44100:duration=%s" % (tone, seconds),
                    "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path], check=True)
    return path


def probe(path):
    """ffprobe's streams and format of a file as a dict."""
    result = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-show_format", "-of", "json", path],
                            capture_output=True, text=True, check=True)
    import json
    return json.loads(result.stdout)


def streams_of(path, kind):
    return [s for s in probe(path)["streams"] if s.get("codec_type") == kind]


def duration(path):
    return float(probe(path)["format"]["duration"])


def frame_rate(path):
    stream = streams_of(path, "video")[0]
    num, den = stream.get("avg_frame_rate", "25/1").split("/")
    return float(num) / float(den or 1) if float(num) else 25.0


def frame_at(path, seconds, out):
    """The frame at a time as a PNG file."""
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-ss", "%.3f" % seconds, "-i", path,
                    "-frames:v", "1", out], check=True)
    return out




def cell_counts(frame, test):
    """How many pixels of each cell of a 3 x 3 grid over a frame pass
    `test(r, g, b)`: {(column, row): count}, column and row from 1, row 1
    at the top."""
    width, height, raw = frame
    counts = {(column, row): 0 for column in (1, 2, 3) for row in (1, 2, 3)}
    for y in range(0, height, 2):
        row = min(3, y * 3 // height + 1)
        base = y * width * 3
        for x in range(0, width, 2):
            at = base + x * 3
            if test(raw[at], raw[at + 1], raw[at + 2]):
                counts[(min(3, x * 3 // width + 1), row)] += 1
    return counts








def small_frame(path, seconds, size=(96, 54)):
    """The frame at a time scaled to `size` (frames of different sizes
    compare): (width, height, RGB bytes)."""
    width, height = size
    raw = subprocess.run(["ffmpeg", "-v", "error", "-ss", "%.3f" % seconds, "-i", path, "-frames:v", "1",
                          "-vf", "scale=%d:%d" % size, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                         capture_output=True, check=True).stdout
    e2e.check(len(raw) == width * height * 3, "a whole frame of %s at %.3f s" % (path, seconds))
    return width, height, raw


def frame_mean(frame):
    """The mean of a frame's bytes (0..255)."""
    return sum(frame[2]) / float(len(frame[2]) or 1)


def frame_difference(first, second):
    """The mean absolute difference (0..255) of two frames of one size."""
    e2e.check(first[:2] == second[:2], "frames of one size: %r, %r" % (first[:2], second[:2]))
    return sum(abs(a - b) for a, b in zip(first[2], second[2])) / float(len(first[2]) or 1)



def click_here():
    """A left click where the pointer is."""
    subprocess.run(["xdotool", "click", "1"], check=True)


def disk_audio_size(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def disk_audio_is_sound(path, offset=0):
    """Whether what the SDL disk driver wrote past `offset` holds more than
    silence (an offset leaves out what an earlier playback wrote). A file
    shorter than the offset was started again: the player lets its sound
    device go while it is paused or stopped, and the driver starts its file
    afresh when the device is taken again."""
    if disk_audio_size(path) < offset:
        offset = 0
    if disk_audio_size(path) < offset + 8192:
        return False
    with open(path, "rb") as sound:
        sound.seek(offset)
        return len(set(sound.read())) > 2
