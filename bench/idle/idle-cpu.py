#!/usr/bin/env python3
"""How much of a core the editors use while nothing happens.

Usage: idle-cpu.py [--out BUILD-OUT] [--before OLD-OUT] [--runs N] [--seconds S] [--settle S] [--editors pro pro-minimised basic basic-paused]

Starts the built suite's editors as the end-to-end tests do (under Xvfb
with an accessibility bus, a private HOME; the script starts those itself
when DISPLAY is not set), in turns:
  pro    the Pro editor with a 1080p30 clip imported and placed on the main
         video row, nothing playing;
  pro-minimised  the same playing, then its window minimised (the preview
         waits while the window is away);
  basic  the Basic editor with the same clip added and selected (its
         preview loops, as it does for a selected file);
  basic-paused  the same with its preview paused (the Basic editor's idle).
Once the editor has settled, the CPU time (user + system, /proc/PID/stat)
of the editor and every helper process it started is read at the start and
at the end of S seconds of doing nothing. Prints per run the share of one
core used by the whole tree and by each process, and the median per editor.
With --before, each run measures the earlier build and then this one, in
turns, and the summary adds the per-run ratios new / before.
The figures include the accessibility bridge's own work in the editor.
"""

import argparse
import importlib.util
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
E2E = os.path.join(ROOT, "tests", "e2e")
sys.path.insert(0, E2E)
sys.path.insert(0, os.path.join(ROOT, "bench", "export"))
_spec = importlib.util.spec_from_file_location("process_cpu", os.path.join(ROOT, "bench", "export", "process-cpu.py"))
process_cpu = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(process_cpu)
descendants = process_cpu.side_by_side.descendants


def xvfb_command(script, args):
    """The command that runs a Python script under Xvfb with a session bus
    and an accessibility bus, in Debian's Python (it has pyatspi), as the
    end-to-end tests run."""
    return ["xvfb-run", "-a", "-s", "-screen 0 1280x800x24", "dbus-run-session", "--",
            "bash", os.path.join(E2E, "run-e2e.sh"), "/usr/bin/python3", script, *args]


def under_xvfb():
    """Runs this script again under Xvfb (xvfb_command)."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    return subprocess.call(xvfb_command(os.path.abspath(__file__), sys.argv[1:]), env=env)


def make_clip(path, seconds=10, picture=None, sound=None):
    """A 1920x1080 30 fps H.264 clip with sound: testsrc2 and a 440 Hz tone,
    or other ffmpeg lavfi sources of that size, rate and length."""
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                    picture or "testsrc2=size=1920x1080:rate=30:duration=%d" % seconds,
                    "-f", "lavfi", "-i", sound or "sine=frequency=440:sample_rate=48000:duration=%d" % seconds,
                    "-c:v", "libx264", "-preset", "veryfast", "-b:v", "8M", "-pix_fmt", "yuv420p",
                    "-c:a", "aac", "-shortest", path], check=True)
    return path


def tree_cpu(pid):
    """{pid: (name, CPU seconds)} of the process and its descendants."""
    found = {}
    for p in descendants(pid):
        sample = process_cpu.cpu_and_threads(p)
        if sample is not None:
            found[p] = sample[:2]
    return found


def measure(pid, seconds):
    """(% of one core for the tree, [(pid, name, %)]) over `seconds`."""
    before = tree_cpu(pid)
    start = time.monotonic()
    time.sleep(seconds)
    after = tree_cpu(pid)
    wall = time.monotonic() - start
    rows = []
    for p, (name, cpu) in sorted(after.items()):
        rows.append((p, name, 100.0 * (cpu - before.get(p, (name, 0.0))[1]) / wall))
    return sum(share for _, _, share in rows), rows


def minimise(session, pid):
    """Minimises the process's windows as a window manager would (Xvfb runs
    none): their WM_STATE becomes Iconic, which Qt reports as the window
    minimised, and they are unmapped."""
    import ctypes
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=session.env,
                           capture_output=True, text=True).stdout.split()
    if not found:
        raise RuntimeError("no window of process %d" % pid)
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                    ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x11.XUnmapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(session.env.get("DISPLAY", os.environ["DISPLAY"]).encode())
    if not display:
        raise RuntimeError("cannot open the display")
    wm_state = x11.XInternAtom(display, b"WM_STATE", 0)
    iconic = (ctypes.c_long * 2)(3, 0)  # IconicState, no icon window
    for window in found:
        x11.XChangeProperty(display, int(window), wm_state, wm_state, 32, 0, iconic, 2)
        x11.XUnmapWindow(display, int(window))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def pro_with_clip(session, suite, clip):
    import cutdesk_e2e as e2e
    import pro_driver as pro
    editor = pro.ProEditor(session, suite)
    cells = editor.import_files([clip])
    editor.drag_to_row(cells[0], "AxisVideo", 1.0)
    e2e.wait_for(lambda: editor.row_items("AxisVideo"), timeout=60, what="the clip on the main video row")
    return editor


def ready_pro(session, suite, clip):
    return pro_with_clip(session, suite, clip).pid


def ready_pro_minimised(session, suite, clip):
    import cutdesk_e2e as e2e
    import pro_driver as pro
    editor = pro_with_clip(session, suite, clip)
    pause = editor.find("pauseButton", showing=False)
    editor.click("playButton")
    e2e.wait_for(lambda: e2e.is_showing(pause), timeout=pro.LONG_TIMEOUT, what="the timeline to play")
    minimise(session, editor.pid)
    return editor.pid


def ready_basic(session, suite, clip):
    import basic_convert_e2e as conv
    import basic_editor
    import cutdesk_e2e as e2e
    process = basic_editor.start(session, suite)
    pid = process.pid
    e2e.find(pid, basic_editor.FORM, timeout=60)
    basic_editor.add_files(pid, [clip])
    conv.select_file(pid, os.path.basename(clip))
    e2e.wait_for(lambda: e2e.is_enabled(e2e.find(pid, basic_editor.name("btMainPause"))),
                 what="the preview to play")
    return pid


def ready_basic_paused(session, suite, clip):
    import basic_convert_e2e as conv
    pid = ready_basic(session, suite, clip)
    conv.pause(pid)
    return pid


READY = {"pro": ready_pro, "pro-minimised": ready_pro_minimised, "basic": ready_basic,
         "basic-paused": ready_basic_paused}


def one_run(editor, suite, options):
    import cutdesk_e2e as e2e
    with e2e.Session("idle-cpu-" + editor) as session:
        session.env["SDL_AUDIODRIVER"] = "disk"
        session.env["SDL_DISKAUDIOFILE"] = os.path.join(session.root, "audio.raw")
        pid = READY[editor](session, suite, options.clip)
        time.sleep(options.settle)
        total, rows = measure(pid, options.seconds)
        session.screenshot("idle")
    return total, rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "out"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--settle", type=float, default=5.0, help="seconds left to the editor before measuring")
    parser.add_argument("--editors", nargs="+", default=["pro", "pro-minimised", "basic", "basic-paused"], choices=sorted(READY))
    parser.add_argument("--work", default="/tmp/idle-cpu")
    parser.add_argument("--before", help="an earlier build's out folder: each run measures it first, then --out")
    options = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        return under_xvfb()
    os.environ.setdefault("CUTDESK_E2E_OUT", os.path.join(os.path.abspath(options.work), "screens"))
    builds = [("new", os.path.join(os.path.abspath(options.out), "CutDeskSuite.app"))]
    if options.before:
        builds.insert(0, ("before", os.path.join(os.path.abspath(options.before), "CutDeskSuite.app")))
    os.makedirs(options.work, exist_ok=True)
    options.clip = os.path.join(os.path.abspath(options.work), "clip1080p30.mp4")
    if not os.path.exists(options.clip):
        make_clip(options.clip)
    results = {(build, editor): [] for build, _ in builds for editor in options.editors}
    for run in range(options.runs):
        for editor in options.editors:
            for build, suite in builds:
                total, rows = one_run(editor, suite, options)
                results[(build, editor)].append(total)
                print("run %d %-6s %-12s %6.2f %% of a core over %.0f s" % (
                    run + 1, build, editor, total, options.seconds))
                for pid, name, share in rows:
                    print("    %8d %-16s %6.2f %%" % (pid, name, share))
                sys.stdout.flush()
    for (build, editor), totals in results.items():
        print("%-6s %-12s median %6.2f %% of a core  (runs: %s)" % (
            build, editor, statistics.median(totals), ", ".join("%.2f" % t for t in totals)))
    if options.before:
        for editor in options.editors:
            ratios = [new / old if old > 0 else float("inf")
                      for old, new in zip(results[("before", editor)], results[("new", editor)])]
            print("%-12s per-run ratios new / before: %s" % (editor, ", ".join("%.3f" % r for r in ratios)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
