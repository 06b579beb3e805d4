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
import importlib.util
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))


def load(name, *path):
    spec = importlib.util.spec_from_file_location(name, os.path.join(ROOT, "bench", *path))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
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


class ScreenGrabs:
    """Rectangles of the X screen read with Xlib's XGetImage in this process
    (a round trip to the server of about a millisecond for a preview view;
    ImageMagick's `import` takes a new process and tens of milliseconds)."""

    def __init__(self, display_name=None):
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(_XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.display = x11.XOpenDisplay((display_name or os.environ["DISPLAY"]).encode())
        if not self.display:
            raise RuntimeError("cannot open the display")
        self.root = x11.XDefaultRootWindow(self.display)

    def grab(self, x, y, width, height):
        """The rectangle as timed_clip.Pixels (B, G, R, X bytes)."""
        image = self.x11.XGetImage(self.display, self.root, x, y, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise RuntimeError("XGetImage failed for %dx%d+%d+%d" % (width, height, x, y))
        try:
            shape = image.contents
            if shape.bits_per_pixel != 32:
                raise RuntimeError("a %d-bit screen; 32 bits a pixel wanted" % shape.bits_per_pixel)
            data = ctypes.string_at(shape.data, shape.bytes_per_line * shape.height)
            return timed_clip.Pixels(data, shape.width, shape.height, shape.bytes_per_line, x, y)
        finally:
            self.x11.XDestroyImage(image)

    def close(self):
        self.x11.XCloseDisplay(self.display)
