"""Driver of end-to-end tests: the suite's applications started as a person
starts them, under Xvfb with an accessibility bus (run-e2e.sh), controls
found by their description (the component name) over AT-SPI, pressed
through their "Press" action or clicked and hovered at their extents with
xdotool, a screenshot of the screen per step into the test's folder.

Used by the launcher's tests and the editors' end-to-end tests through the
CMake function cutdesk_e2e_test (cmake/CutDeskHelpers.cmake), which sets
CUTDESK_E2E_OUT (the test's folder) and runs the script in Debian's
/usr/bin/python3 (python3-pyatspi). Every wait polls with a timeout.
"""

import json
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

import pyatspi  # noqa: E402

# Generous bounds for a loaded machine; a wait ends as soon as it can.
DEFAULT_TIMEOUT = 15.0
POLL = 0.05
# How long one accessibility call waits for the application's reply before
# it counts as lost (libatspi's own is 0.8 s: an editor busy decoding or
# exporting on a loaded machine answers later than that), and how long a
# starting application is given.
REPLY_MS = 10000
STARTUP_MS = 60000
# Read-only queries whose reply was lost are asked again, this many times.
QUERY_TRIES = 3

Atspi.set_timeout(REPLY_MS, STARTUP_MS)


class E2EFailure(AssertionError):
    pass


def wait_for(predicate, timeout=DEFAULT_TIMEOUT, what="condition"):
    """Polls `predicate` until it gives a true value, which it returns. A
    try whose accessibility reply was lost counts as not yet (the last such
    fault is told when the wait runs out); an E2EFailure ends the wait."""
    end = time.monotonic() + timeout
    lost = None
    while True:
        try:
            value = predicate()
        except E2EFailure:
            raise
        except Exception as fault:  # a lost or refused reply
            value, lost = None, fault
        if value:
            return value
        if time.monotonic() > end:
            raise E2EFailure("timed out after %.1f s waiting for %s%s" % (
                timeout, what, " (last fault: %s)" % lost if lost is not None else ""))
        time.sleep(POLL)


def query(ask, what="an accessibility query"):
    """The answer of a read-only accessibility query (extents, a value, a
    text), asked again when its reply was lost, up to QUERY_TRIES times."""
    for attempt in range(QUERY_TRIES):
        try:
            return ask()
        except Exception as fault:  # a lost or refused reply
            if attempt + 1 == QUERY_TRIES:
                raise E2EFailure("%s failed %d times: %s" % (what, QUERY_TRIES, fault))
            time.sleep(POLL)


def mean_volume(path, start=None, seconds=None):
    """The mean level of a file's sound in dB (full scale 0 dB) as the ffmpeg
    tool's volumedetect measures it, over the whole file or `seconds` from
    `start`; -inf for silence, None without sound."""
    span = (["-ss", "%.3f" % start] if start is not None else []) + (["-t", "%.3f" % seconds] if seconds else [])
    result = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", *span, "-i", path, "-vn", "-af", "volumedetect",
                             "-f", "null", "-"], capture_output=True, text=True)
    for line in result.stderr.splitlines():
        if "mean_volume:" in line:
            return float(line.split("mean_volume:")[1].split("dB")[0])
    return None


def fixture(name):
    """A media fixture of scripts/make-fixtures.sh (the CTest fixture
    "media"; its folder in CUTDESK_FIXTURES)."""
    path = os.path.join(os.environ.get("CUTDESK_FIXTURES", ""), name)
    check(os.path.isfile(path), "the media fixture %s (CUTDESK_FIXTURES)" % path)
    return path


def colour_at(image, x, y):
    """The plain colour nearest a pixel: R, G, B, W, K (black) or ?."""
    text = subprocess.run(["convert", image, "-format", "%%[fx:int(255*p{%d,%d}.r)] %%[fx:int(255*p{%d,%d}.g)] "
                           "%%[fx:int(255*p{%d,%d}.b)]" % (x, y, x, y, x, y), "info:"],
                          capture_output=True, text=True, check=True).stdout.split()
    r, g, b = (int(v) for v in text)
    for label, (cr, cg, cb) in (("R", (255, 0, 0)), ("G", (0, 255, 0)), ("B", (0, 0, 255)), ("W", (255, 255, 255)),
                                ("K", (0, 0, 0))):
        if abs(r - cr) <= 60 and abs(g - cg) <= 60 and abs(b - cb) <= 60:
            return label
    return "?"


def quadrants(image, x, y, w, h):
    """The colours at the middles of the rectangle's quarters: top left, top
    right, bottom left, bottom right."""
    return "".join(colour_at(image, x + w * i // 4, y + h * j // 4) for j in (1, 3) for i in (1, 3))


def check(condition, message):
    if not condition:
        raise E2EFailure(message)


def run_scenario(name, scenario):
    """Runs `scenario(session)` in a new Session called `name`: a failure is
    printed after a screenshot of it and ends the script with status 1."""
    with Session(name) as session:
        try:
            scenario(session)
        except E2EFailure as fault:
            session.screenshot("failure")
            print("FAIL: %s" % fault)
            sys.exit(1)
        print("ok: screenshots in " + session.out)
    sys.exit(0)


class Session:
    """A private world for one test: HOME, XDG folders and runtime folder
    (0700) in a temporary folder, screenshots numbered by step into the
    test's output folder, and the processes started here ended at the end."""

    def __init__(self, name):
        self.name = name
        self.root = tempfile.mkdtemp(prefix="cutdesk-e2e-")
        self.out = os.path.join(os.environ.get("CUTDESK_E2E_OUT", self.root), name)
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.out)
        self.home = os.path.join(self.root, "home")
        self.env = dict(os.environ)
        for key, sub in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                         ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
            folder = os.path.join(self.home, sub)
            os.makedirs(folder, mode=0o700)
            self.env[key] = folder
        self.env["HOME"] = self.home
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.processes = []
        self.step = 0

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self, executable, args=()):
        """Starts an application with an argument list (no shell)."""
        log = open(os.path.join(self.out, "%s-%d.log" % (os.path.basename(executable), len(self.processes))), "w")
        process = subprocess.Popen([executable, *args], env=self.env, cwd=self.root,
                                   stdout=log, stderr=subprocess.STDOUT)
        log.close()
        process.log = log.name
        self.processes.append(process)
        return process

    def screenshot(self, label):
        """The whole screen as "<step>-<label>.png" in the test's folder."""
        self.step += 1
        path = os.path.join(self.out, "%02d-%s.png" % (self.step, label))
        subprocess.run(["import", "-window", "root", path], check=True, env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path


def wait_exit(process, timeout=DEFAULT_TIMEOUT):
    """The exit code and the monotonic time the exit was seen."""
    wait_for(lambda: process.poll() is not None, timeout, "process %d to end" % process.pid)
    return process.returncode, time.monotonic()


def stays_running(process, seconds):
    """Whether the process still runs after `seconds` (polled)."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if process.poll() is not None:
            return False
        time.sleep(POLL)
    return True


# --- accessibility -------------------------------------------------------
#
# Every accessibility call is a round trip to the application over D-Bus, and
# an application busy decoding or exporting answers late. Lookups therefore
# start from the application's windows (the one named like the component's
# form first), leave out the subtrees of hidden controls when a showing one is
# wanted, and remember where they found a control: the next lookup follows
# that path of child indices (a few calls) and walks again only when the path
# no longer leads to it. A call that fails (an accessible going away, a reply
# that did not come) counts as "not found yet", and the wait that asked tries
# again until its bound.

MAX_DEPTH = 40

_applications = {}  # pid -> the application's accessible
_paths = {}  # (pid, key) -> child indices from the application


def application_of(pid):
    """The accessible application of a process, or None."""
    app = _applications.get(pid)
    if app is not None:
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:  # gone, or the bus restarted it
            pass
        _applications.pop(pid, None)
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == pid:
                _applications[pid] = app
                return app
        except Exception:  # an application going away
            continue
    return None


def _children(node):
    try:
        count = node.childCount
    except Exception:
        return
    for index in range(count):
        try:
            yield index, node.getChildAtIndex(index)
        except Exception:
            continue


def _walk(node, test, prune_hidden, path=(), depth=0):
    """The first accessible under `node` (itself included) that passes
    `test`, in tree order, and its path of child indices below `node`; with
    `prune_hidden`, nothing under a control that is not showing is visited."""
    if node is None or depth > MAX_DEPTH:
        return None, None
    try:
        if prune_hidden and depth > 0 and not is_showing(node):
            return None, None
        if test(node):
            return node, list(path)
    except Exception:
        return None, None
    for index, child in _children(node):
        found, where = _walk(child, test, prune_hidden, path + (index,), depth + 1)
        if found is not None:
            return found, where
    return None, None


def _find_where(node, test, depth=0):
    """The first accessible under `node` (itself included) that passes `test`."""
    return _walk(node, test, False, depth=depth)[0]


def form_of(description):
    """The form (window) a component name belongs to: "winKstMain" for
    "winKstMain.btAddFile", "winMain" for "windMain_zoomIn"."""
    form = re.split(r"[._]", description or "", maxsplit=1)[0]
    return "winMain" if form == "windMain" else form


def windows(app, description=None):
    """The application's top-level accessibles as (index, window): those of
    the component's form first (the form's own window, or one whose name
    begins with the form's, as "winKstSetting" for "winKstSet.cmbVideoEncoder"),
    then the others, each group in tree order."""
    tops = list(_children(app))
    form = form_of(description)

    def of_form(window):
        try:
            mine = window.description or ""
        except Exception:
            return False
        return bool(form) and (mine == form or mine.startswith(form))

    first = [(i, w) for i, w in tops if of_form(w)]
    return first + [(i, w) for i, w in tops if not of_form(w)]


def _follow(root, path, test):
    """The accessible at `path` below `root` when it passes `test` and no
    accessible above it on the path does (tree order finds the outer one
    first); else None."""
    node = root
    try:
        for index in path:
            if test(node):
                return None
            node = node.getChildAtIndex(index)
            if node is None:
                return None
        return node if test(node) else None
    except Exception:
        return None


def _lookup(pid, key, test, prune_hidden, within=None, description=None):
    """One try of a lookup: the cached path first, then a walk from the
    windows (or from `within`). None when not found this time."""
    root = within if within is not None else application_of(pid)
    if root is None:
        return None
    path = _paths.get((pid, key))
    if path is not None:
        node = _follow(root, path, test)
        if node is not None:
            return node
        _paths.pop((pid, key), None)
    if within is not None:
        node, where = _walk(root, test, prune_hidden)
    else:
        node = where = None
        for index, window in windows(root, description):
            if prune_hidden and not is_showing(window):
                continue
            node, below = _walk(window, test, prune_hidden)
            if node is not None:
                where = [index] + below
                break
    if node is not None:
        _paths[(pid, key)] = where
    return node


def _within_key(within):
    if within is None:
        return None
    try:
        return (within.description, within.getIndexInParent(), within.getRoleName())
    except Exception:
        return id(within)


def find_role(pid, role, label=None, timeout=DEFAULT_TIMEOUT):
    """The first showing accessible of the process with that role (and
    accessible name, when given): for Qt's own dialogs and their buttons,
    which carry no component name. `role` may be a tuple of roles."""
    roles = role if isinstance(role, tuple) else (role,)
    return find_showing(pid, lambda node: node.getRole() in roles and (label is None or node.name == label),
                        "a %s %r" % (role, label), timeout)


def first_showing(pid, test):
    """The first showing accessible of the process that passes `test`,
    searched in its showing windows in tree order, or None (one try)."""
    wanted = lambda node: test(node) and is_showing(node)
    app = application_of(pid)
    for _, window in windows(app) if app is not None else ():
        if is_showing(window):
            node, _ = _walk(window, wanted, True)
            if node is not None:
                return node
    return None


def find_showing(pid, test, what, timeout=DEFAULT_TIMEOUT):
    """first_showing, waited for."""
    return wait_for(lambda: first_showing(pid, test), timeout, "%s in process %d" % (what, pid))


def descendants(node, test, depth=0):
    """Every accessible under `node` (itself included) that passes `test`,
    in tree order."""
    if node is None or depth > MAX_DEPTH:
        return []
    try:
        found = [node] if test(node) else []
    except Exception:  # an accessible going away
        return []
    for _, child in _children(node):
        found += descendants(child, test, depth + 1)
    return found


def find_all(pid, description):
    """Every accessible of the process's windows with that description, the
    windows of its form first."""
    app = application_of(pid)
    if app is None:
        return []
    found = []
    for _, window in windows(app, description):
        found += descendants(window, lambda node: node.description == description)
    return found


def find(pid, description, timeout=DEFAULT_TIMEOUT, showing=True, within=None):
    """The control (or window) of the process whose description is the
    component name, inside `within` when given; with `showing`, only one on
    screen."""

    def test(node):
        return node.description == description and (not showing or is_showing(node))

    key = ("find", description, showing, _within_key(within))
    return wait_for(lambda: _lookup(pid, key, test, showing, within, description), timeout,
                    "%r in process %d" % (description, pid))


def is_shown(pid, description):
    """Whether a control (or window) with that description is on screen now
    (one try, by the remembered path first)."""
    def test(node):
        return node.description == description and is_showing(node)

    return _lookup(pid, ("find", description, True, None), test, True, None, description) is not None


def is_showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def is_checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def is_enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def press(node):
    """Fires the control's "Press" action, as assistive technology does."""
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index).lower() in ("press", "click"):
            action.doAction(index)
            return
    raise E2EFailure("%r has no Press action" % node.description)


def pick_from_menu_button(button, item, on_open=None):
    """Chooses the entry `item` of a menu button's pop-up menu as a screen
    reader does: the button's "Press" opens the menu (its accessible child),
    the entry's "Press" chooses it; returns once the menu has closed.
    `on_open` runs while the menu is open (a screenshot)."""
    roles = (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM)
    press(button)
    entry = wait_for(lambda: _find_where(button, lambda n: n.getRole() in roles and n.name == item and is_showing(n)),
                     what="%r in the open menu of %r" % (item, button.description))
    if on_open is not None:
        on_open()
    press(entry)
    wait_for(lambda: not is_showing(entry), what="the menu of %r to close" % button.description)


def extents_of(node):
    """The accessible's screen rectangle."""
    return query(lambda: node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS), "the extents of a control")


def centre(node):
    extents = extents_of(node)
    check(extents.width > 0 and extents.height > 0, "%r has no extents" % node.description)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def pointer_position():
    """Where the pointer is on the screen."""
    shown = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True, text=True,
                           check=True).stdout
    values = dict(line.split("=", 1) for line in shown.split())
    return int(values["X"]), int(values["Y"])


def move_pointer(x, y):
    """Moves the pointer to (x, y) and waits until it is there. xdotool's
    synchronised move waits for the pointer to leave where it was, which
    takes 15 s when it is at (x, y) already: that move is left out."""
    x, y = int(x), int(y)
    if pointer_position() != (x, y):
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)


def hover(node):
    """Moves the pointer to the middle of the control."""
    move_pointer(*centre(node))


def click(node):
    """Clicks the middle of the control with the left button."""
    hover(node)
    subprocess.run(["xdotool", "click", "1"], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


def key(*keys):
    """Presses keys by their X names ("Return", "ctrl+a")."""
    subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True)


def grab(session, node, label):
    """The control's area of the screen as "grab-<label>.png" in the test's
    folder: its pixels (8-bit RGB, row by row). Pixels, not the file's bytes:
    the PNG file carries the time it was written."""
    extents = extents_of(node)
    path = os.path.join(session.out, "grab-%s.png" % label)
    subprocess.run(["import", "-window", "root", "-crop",
                    "%dx%d+%d+%d" % (extents.width, extents.height, extents.x, extents.y), path],
                   check=True, env=session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


def recording_opener(folder, record):
    """An xdg-open to put first on PATH: it writes its arguments to `record`."""
    os.makedirs(folder)
    path = os.path.join(folder, "xdg-open")
    with open(path, "w") as script:
        script.write("#!/bin/sh\nprintf '%%s\\n' \"$@\" >> '%s'\n" % record)
    os.chmod(path, stat.S_IRWXU)
    return folder


# --- the suite laid out for a test -----------------------------------------

class SuiteTree:
    """The real launcher's bundle copied into the session's folder (its
    executable finds the editions beside its own path), with stub
    applications standing in for the editions: each records its argument
    vector and activations in the records folder."""

    EDITIONS = {"Pro": "CutDesk", "Basic": "CutDeskLite"}

    def __init__(self, session, bundle, stub, stub_seconds=5):
        self.session = session
        self.folder = os.path.join(session.root, "CutDeskSuite.app")
        shutil.copytree(bundle, self.folder, symlinks=True,
                        ignore=lambda folder, names: ["Suite"] if folder == bundle else [])
        self.launcher = os.path.join(self.folder, "CutDeskSuite")
        self.stub = stub
        self.records = os.path.join(session.root, "records")
        os.makedirs(self.records)
        session.env["CUTDESK_STUB_RECORD_DIR"] = self.records
        session.env["CUTDESK_STUB_SECONDS"] = str(stub_seconds)

    def add_edition(self, edition, bundle=None, executable=True):
        name = self.EDITIONS[edition]
        bundle = bundle or name + ".app"
        folder = os.path.join(self.folder, "Suite", edition, bundle)
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, bundle[:-4])
        shutil.copy(self.stub, path)
        if not executable:
            os.chmod(path, stat.S_IRUSR | stat.S_IWUSR)
        return path

    def add_stub(self, path):
        """A stub somewhere else (not an edition of this suite)."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copy(self.stub, path)
        return path

    def events(self, executable, name=None):
        path = os.path.join(self.records, os.path.basename(executable) + ".log")
        if not os.path.exists(path):
            return []
        with open(path) as log:
            events = [json.loads(line) for line in log if line.strip()]
        return [e for e in events if name is None or e["event"] == name]

    def settings_file(self):
        return os.path.join(self.session.env["XDG_CONFIG_HOME"], "Kestrava Studio", "CutDeskSuite.conf")

    def set_auto_open(self, path):
        os.makedirs(os.path.dirname(self.settings_file()), exist_ok=True)
        with open(self.settings_file(), "w") as conf:
            conf.write("[General]\nAuto%%20Open=%s\n" % path)

    def auto_open(self):
        if not os.path.exists(self.settings_file()):
            return None
        with open(self.settings_file()) as conf:
            for line in conf:
                if line.startswith("Auto%20Open="):
                    return line.split("=", 1)[1].strip()
        return None

    def user_info_path(self):
        return os.path.join(self.session.env["XDG_CACHE_HOME"], "Kestrava Studio", "CutDeskSuite", "user.plist")


def run(main):
    """Runs a test's main: its exit code, or 1 with the failure printed."""
    try:
        sys.exit(main())
    except E2EFailure as fault:
        print("FAIL: %s" % fault)
        sys.exit(1)
