"""What the preview benchmarks share: their source clips, the real editors
started under Xvfb with an accessibility bus (pinned with taskset -c for a
core set other than "all", Xvfb and the editor alike) and made to play, the
editors' own count of the pictures they draw, and screen grabs.

Used by preview-pictures.py and preview-clock.py. The editors play:
  pro    the clip imported, placed on the main video row and the timeline
         played in preview mode;
  basic  the clip added and selected (its preview plays and loops).
"""
import ctypes
import os
import re
import subprocess
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))


def load(name, *path):
    """A benchmark script under bench/ as a module (their names have dashes)."""
    module = types.ModuleType(name)
    module.__file__ = os.path.join(ROOT, "bench", *path)
    with open(module.__file__) as source:
        exec(compile(source.read(), module.__file__, "exec"), module.__dict__)
    return module


idle_cpu = load("idle_cpu", "idle", "idle-cpu.py")
hlg_clip = load("hlg_clip", "hdr", "hlg_clip.py")
sys.path.insert(0, HERE)
import timed_clip  # noqa: E402

CLIP_SECONDS = 20
SKIPPED_SECONDS = 2
# name: (stored width, height, turned by its display matrix, how it is made)
SOURCES = {
    "1080p30": (1920, 1080, 0, "H.264 1920x1080 30 fps"),
    "sdr2160p": (3840, 2160, 0, "HEVC Main10 3840x2160 30 fps BT.709"),
    "hlg2160p": (3840, 2160, 0, "HEVC Main10 3840x2160 30 fps BT.2020 HLG"),
    "hlg2160p-rot90": (3840, 2160, 90, "the HLG clip tagged to be shown turned a quarter (portrait)"),
}
LINE = re.compile(r"preview pictures: (\d+) in (\d+) ms(?: \(view (\w+)\))?")


def clip_path(work, source, timed=False):
    return os.path.join(work, "clip%s%s-%ds.mp4" % (source, "-timed" if timed else "", CLIP_SECONDS))


def make_source(path, source, timed=False):
    """The source clip at `path` (made once); with `timed`, its pictures and
    sound carry their own time (timed_clip.py)."""
    if os.path.exists(path):
        return path
    width, height, turn, _ = SOURCES[source]
    picture = timed_clip.picture_source(width, height, CLIP_SECONDS) if timed else None
    sound = timed_clip.sound_source(CLIP_SECONDS) if timed else None
    if turn:
        # The HLG clip's streams copied, with a display matrix that turns it.
        plain = make_source(clip_path(os.path.dirname(path), "hlg2160p", timed), "hlg2160p", timed)
        subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", plain, "-c", "copy",
                        "-metadata:s:v", "rotate=%d" % turn, path], check=True)
    elif width == 3840:
        hlg_clip.make_hlg_clip(path, CLIP_SECONDS, hdr=source.startswith("hlg"), picture=picture, sound=sound)
    else:
        idle_cpu.make_clip(path, CLIP_SECONDS, picture=picture, sound=sound)
    return path


# --- the editors' count of pictures drawn ------------------------------------

def counts(log):
    """{view: [pictures a second, one a line]} from the editor's output."""
    views = {}
    with open(log) as text:
        for n, ms, view in LINE.findall(text.read()):
            views.setdefault(view or "-", []).append(int(n) * 1000.0 / int(ms))
    return views


def lines(log):
    return max((len(rates) for rates in counts(log).values()), default=0)


def counting(session):
    """The session's editors count their pictures and play their sound into
    the SDL disk driver's file (its path)."""
    session.env["CUTDESK_COUNT_PICTURES"] = "1"
    session.env["SDL_AUDIODRIVER"] = "disk"
    session.env["SDL_DISKAUDIOFILE"] = os.path.join(session.root, "audio.raw")
    return session.env["SDL_DISKAUDIOFILE"]


def wait_playing(log):
    """Waits until the editor counts new pictures: the lines written so far."""
    import cutdesk_e2e as e2e
    e2e.wait_for(lambda: any(max(rates) > 0 for rates in counts(log).values()), timeout=60,
                 what="new pictures in the preview")
    return lines(log)


def counted(log, start, seconds):
    """{view: [pictures a second]} of `seconds` lines from line `start`, for
    the views that showed new pictures."""
    return {view: rates[start:start + seconds] for view, rates in counts(log).items()
            if rates[start:start + seconds] and max(rates[start:start + seconds]) > 0}


# --- the editors playing -------------------------------------------------------

def placed_pro(session, options):
    """The Pro editor with the clip on the main video row."""
    return idle_cpu.pro_with_clip(session, options.suite, options.clip)


def play_pro(editor):
    import cutdesk_e2e as e2e
    undo = editor.find("undoButton")
    editor.click("previewButton")
    e2e.wait_for(lambda: not e2e.is_showing(undo), what="preview mode (the undo button hidden)")
    play = editor.find("playButton", showing=False)
    if e2e.is_showing(play):
        e2e.click(play)
    return editor.process.log


def playing_pro(session, options):
    """(the editor's process, its log) with the timeline playing in preview mode."""
    editor = placed_pro(session, options)
    return editor.process, play_pro(editor)


def playing_basic(session, options):
    """(the editor's process, its log) with the clip selected and playing."""
    idle_cpu.ready_basic(session, options.suite, options.clip)
    return session.processes[-1], session.processes[-1].log


# The preview views each editor shows (their component names).
VIEWS = {"pro": ["windMain_videoView"], "basic": ["winKstMain.imgvCroper", "winKstMain.imgvPlayer"]}


def run_pinned(script, cores, options, args):
    """Runs `script --inside ARGS` in its own Xvfb with an accessibility bus,
    under taskset -c CORES unless "all"; screenshots go to the work folder."""
    pin = [] if cores == "all" else ["taskset", "-c", cores]
    command = [*pin, *idle_cpu.xvfb_command(script, ["--inside", "--out", options.out, "--work", options.work, *args])]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb",
               CUTDESK_E2E_OUT=os.path.join(options.work, "screens-" + cores.replace(",", "-")))
    return subprocess.run(command, env=env, capture_output=True, text=True)


def options_parser(description, runs, work, editors):
    """The options both benchmarks take: --out, --runs, --seconds, --cores,
    --editors, --work (and the inner run's --inside)."""
    import argparse
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "out"))
    parser.add_argument("--runs", type=int, default=runs)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--cores", nargs="+", default=["all", "0,1"])
    parser.add_argument("--editors", nargs="+", default=["pro", "basic"], choices=sorted(editors))
    parser.add_argument("--work", default=work)
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    return parser


def parsed(parser):
    """The options with the folders made absolute and the suite's bundle."""
    options = parser.parse_args()
    options.out = os.path.abspath(options.out)
    options.work = os.path.abspath(options.work)
    options.suite = os.path.join(options.out, "CutDeskSuite.app")
    return options


def load_average():
    with open("/proc/loadavg") as text:
        return " ".join(text.read().split()[:3])


# --- screen grabs ----------------------------------------------------------------

class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class _ShmSegment(ctypes.Structure):
    _fields_ = [("shmseg", ctypes.c_ulong), ("shmid", ctypes.c_int), ("shmaddr", ctypes.c_void_p),
                ("readOnly", ctypes.c_int)]


def _functions(library, table):
    """Sets the result and argument types of a ctypes library's functions:
    {name: (result, [arguments])}."""
    for name, (result, arguments) in table.items():
        function = getattr(library, name)
        function.restype, function.argtypes = result, arguments
    return library


class ScreenGrabs:
    """Rectangles of the X screen read in this process through the MIT
    shared-memory extension (XShmGetImage: 0.1 to 2 ms for a preview view,
    the machine busy), or with plain XGetImage where the server has no such
    extension (the picture sent over the socket: 5 to 10 ms; ImageMagick's
    `import` takes a new process and several hundred)."""

    def __init__(self, display_name=None):
        c = ctypes
        self.x11 = _functions(c.CDLL("libX11.so.6"), {
            "XOpenDisplay": (c.c_void_p, [c.c_char_p]), "XDefaultRootWindow": (c.c_ulong, [c.c_void_p]),
            "XDefaultVisual": (c.c_void_p, [c.c_void_p, c.c_int]), "XDefaultDepth": (c.c_int, [c.c_void_p, c.c_int]),
            "XGetImage": (c.POINTER(_XImage), [c.c_void_p, c.c_ulong, c.c_int, c.c_int, c.c_uint, c.c_uint, c.c_ulong,
                                               c.c_int]),
            "XDestroyImage": (c.c_int, [c.POINTER(_XImage)]), "XSync": (c.c_int, [c.c_void_p, c.c_int]),
            "XCloseDisplay": (c.c_int, [c.c_void_p])})
        self.display = self.x11.XOpenDisplay((display_name or os.environ["DISPLAY"]).encode())
        if not self.display:
            raise RuntimeError("cannot open the display")
        self.root = self.x11.XDefaultRootWindow(self.display)
        self.shared = {}  # (width, height) -> (image, segment)
        try:
            self.xext = _functions(c.CDLL("libXext.so.6"), {
                "XShmQueryExtension": (c.c_int, [c.c_void_p]),
                "XShmCreateImage": (c.POINTER(_XImage), [c.c_void_p, c.c_void_p, c.c_uint, c.c_int, c.c_void_p,
                                                         c.POINTER(_ShmSegment), c.c_uint, c.c_uint]),
                "XShmAttach": (c.c_int, [c.c_void_p, c.POINTER(_ShmSegment)]),
                "XShmDetach": (c.c_int, [c.c_void_p, c.POINTER(_ShmSegment)]),
                "XShmGetImage": (c.c_int, [c.c_void_p, c.c_ulong, c.POINTER(_XImage), c.c_int, c.c_int, c.c_ulong])})
            self.libc = _functions(c.CDLL(None, use_errno=True), {
                "shmget": (c.c_int, [c.c_int, c.c_size_t, c.c_int]), "shmat": (c.c_void_p, [c.c_int, c.c_void_p, c.c_int]),
                "shmdt": (c.c_int, [c.c_void_p]), "shmctl": (c.c_int, [c.c_int, c.c_int, c.c_void_p])})
            self.has_shm = bool(self.xext.XShmQueryExtension(self.display))
        except OSError:
            self.has_shm = False

    def _shared_image(self, width, height):
        """A shared-memory image of that size, made once."""
        if (width, height) not in self.shared:
            segment = _ShmSegment()
            image = self.xext.XShmCreateImage(self.display, self.x11.XDefaultVisual(self.display, 0),
                                              self.x11.XDefaultDepth(self.display, 0), 2, None,  # ZPixmap
                                              ctypes.byref(segment), width, height)
            size = image.contents.bytes_per_line * image.contents.height
            segment.shmid = self.libc.shmget(0, size, 0o1000 | 0o600)  # IPC_PRIVATE, IPC_CREAT
            if segment.shmid < 0:
                raise OSError(ctypes.get_errno(), "shmget")
            segment.shmaddr = self.libc.shmat(segment.shmid, None, 0)
            image.contents.data = segment.shmaddr
            attached = self.xext.XShmAttach(self.display, ctypes.byref(segment))
            self.x11.XSync(self.display, 0)
            self.libc.shmctl(segment.shmid, 0, None)  # IPC_RMID: gone once both sides let go
            if not attached:
                raise RuntimeError("XShmAttach failed")
            self.shared[(width, height)] = (image, segment)
        return self.shared[(width, height)]

    def grab(self, x, y, width, height):
        """The rectangle as timed_clip.Pixels (B, G, R, X bytes)."""
        if self.has_shm:
            image, _ = self._shared_image(width, height)
            if not self.xext.XShmGetImage(self.display, self.root, image, x, y, 0xFFFFFFFF):
                raise RuntimeError("XShmGetImage failed for %dx%d+%d+%d" % (width, height, x, y))
            return self._pixels(image.contents, x, y)
        image = self.x11.XGetImage(self.display, self.root, x, y, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise RuntimeError("XGetImage failed for %dx%d+%d+%d" % (width, height, x, y))
        try:
            return self._pixels(image.contents, x, y)
        finally:
            self.x11.XDestroyImage(image)

    @staticmethod
    def _pixels(shape, x, y):
        if shape.bits_per_pixel != 32:
            raise RuntimeError("a %d-bit screen; 32 bits a pixel wanted" % shape.bits_per_pixel)
        data = ctypes.string_at(shape.data, shape.bytes_per_line * shape.height)
        return timed_clip.Pixels(data, shape.width, shape.height, shape.bytes_per_line, x, y)

    def close(self):
        for image, segment in self.shared.values():
            self.xext.XShmDetach(self.display, ctypes.byref(segment))
            self.x11.XSync(self.display, 0)
            self.libc.shmdt(segment.shmaddr)
            image.contents.data = None
            self.x11.XDestroyImage(image)
        self.x11.XCloseDisplay(self.display)
