"""The real launcher over a suite in a temporary folder, stub editions
recording their argument vectors and activations, private HOME and XDG
folders, under Xvfb: automatic opening by the launcher's arguments and the
remembered edition ("Auto Open"). One case a row; each case its own world.

Usage: launcher_process.py <CutDeskSuite.app> <cutdesk_stub_app>
"""

import os
import stat
import sys
import time

import cutdesk_e2e as e2e

# How long "nothing started" is watched for: longer than the launcher's
# quit delay after a start (1.0 s).
QUIET_SECONDS = 2.5
# A launcher that has not quit by itself this long after starting or
# activating an edition hangs (its own delays are 1.0 s and 0.1 s).
QUIT_HANG_SECONDS = 60


def expect_started(tree, launcher, pro):
    start = e2e.wait_for(lambda: tree.events(pro, "start"), what="the Pro stub's start")[0]
    expected = [pro, "Suite", tree.launcher, tree.user_info_path()]
    e2e.check(start["argv"] == expected, "argv %r, not %r" % (start["argv"], expected))
    code, _ = e2e.wait_exit(launcher, QUIT_HANG_SECONDS)
    quit_ms = time.time() * 1000 - start["time"]
    e2e.check(code == 0, "launcher exit code %r" % code)
    return quit_ms


def expect_window(session, tree, launcher, label):
    window = e2e.find(launcher.pid, "winMain")
    box = e2e.find(launcher.pid, "winMain.cbRemeber")
    e2e.check(e2e.is_checked(box), "the check box is on")
    session.screenshot(label)
    return window


def no_alert(launcher):
    app = e2e.application_of(launcher.pid)
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    shown = [w for w in windows if w is not None and e2e.is_showing(w)]
    e2e.check(len(shown) == 1 and shown[0].description == "winMain",
              "only the launcher's window shows: %r" % [w.description for w in shown])


def case_no_arguments(session, tree):
    pro = tree.add_edition("Pro")
    tree.add_edition("Basic")
    tree.set_auto_open(pro)
    launcher = session.start(tree.launcher)
    # By itself, without a user's action: nothing but the start happened.
    quit_ms = expect_started(tree, launcher, pro)
    e2e.check(tree.auto_open() == pro, "the choice stays remembered (check box on)")
    e2e.check(len(tree.events(pro, "start")) == 1, "one start")
    print("  launcher quit %d ms after the edition recorded its start" % quit_ms)


def case_suite_argument(session, tree):
    pro = tree.add_edition("Pro")
    tree.set_auto_open(pro)
    launcher = session.start(tree.launcher, ["Suite"])
    expect_window(session, tree, launcher, "suite-argument")
    e2e.check(e2e.stays_running(launcher, QUIET_SECONDS), "the launcher stays")
    e2e.check(not tree.events(pro), "nothing started")


def case_suite_and_more(session, tree):
    pro = tree.add_edition("Pro")
    tree.set_auto_open(pro)
    launcher = session.start(tree.launcher, ["Suite", "x"])
    expect_started(tree, launcher, pro)


def case_another_executable(session, tree):
    pro = tree.add_edition("Pro")
    other = tree.add_stub(session.root + "/elsewhere/Other")
    tree.set_auto_open(other)
    launcher = session.start(tree.launcher)
    expect_window(session, tree, launcher, "another-executable")
    e2e.check(e2e.stays_running(launcher, QUIET_SECONDS), "the launcher stays")
    e2e.check(not tree.events(other) and not tree.events(pro), "nothing started")


def case_running_edition(session, tree):
    pro = tree.add_edition("Pro")
    tree.set_auto_open(pro)
    stub = session.start(pro, ["running"])
    e2e.wait_for(lambda: tree.events(pro, "start"), what="the running stub")
    # The stub's activation server listens once it has recorded its start.
    launcher = session.start(tree.launcher)
    activation = e2e.wait_for(lambda: tree.events(pro, "activated"), what="the activation")[0]
    code, _ = e2e.wait_exit(launcher, QUIT_HANG_SECONDS)
    quit_ms = time.time() * 1000 - activation["time"]
    e2e.check(code == 0, "launcher exit code %r" % code)
    e2e.check(len(tree.events(pro, "activated")) == 1, "one activation")
    e2e.check(len(tree.events(pro, "start")) == 1, "no second process")
    e2e.check(stub.poll() is None, "the running edition runs on")
    print("  launcher quit %d ms after the activation was recorded" % quit_ms)


def case_not_executable(session, tree):
    pro = tree.add_edition("Pro", executable=False)
    tree.set_auto_open(pro)
    launcher = session.start(tree.launcher)
    expect_window(session, tree, launcher, "not-executable")
    e2e.check(e2e.stays_running(launcher, QUIET_SECONDS), "the launcher stays open")
    no_alert(launcher)


def case_no_files_in_place(session, tree):
    """FIFOs in the places of the settings store (the launcher's and the
    organisation's), the user's "Config.xml" and the bundle's "Defaults.ini":
    the launcher waits on none of them. The store goes aside, the settings
    file is repaired."""
    tree.add_edition("Pro")
    store = tree.settings_file()
    organisation = os.path.join(os.path.dirname(os.path.dirname(store)), "Kestrava Studio.conf")
    config = os.path.join(session.env["XDG_DATA_HOME"], "Kestrava Studio", "CutDeskSuite", "Config.xml")
    defaults = os.path.join(tree.folder, "Resources", "Defaults.ini")
    os.remove(defaults)
    for path in (store, organisation, config, defaults):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        os.mkfifo(path)
    launcher = session.start(tree.launcher, ["Suite"])
    e2e.find(launcher.pid, "winMain")
    session.screenshot("no-files-in-place")
    for path in (store, organisation):
        e2e.check(stat.S_ISFIFO(os.lstat(path + ".unreadable").st_mode), "%s was set aside" % path)
    e2e.check(stat.S_ISREG(os.lstat(config).st_mode), "Config.xml was repaired")


CASES = [
    ("no arguments, Auto Open = Pro: Pro starts, launcher quits", case_no_arguments),
    ("\"Suite\", Auto Open = Pro: nothing starts, window shown", case_suite_argument),
    ("\"Suite\" \"x\", Auto Open = Pro: Pro starts", case_suite_and_more),
    ("no arguments, Auto Open = another executable: nothing starts", case_another_executable),
    ("no arguments, Pro running: one activation, no second process", case_running_edition),
    ("no arguments, Pro not executable: launcher stays, no alert", case_not_executable),
    ("FIFOs for the settings store, Config.xml and Defaults.ini: window shown", case_no_files_in_place),
]


def main():
    bundle, stub = sys.argv[1], sys.argv[2]
    failures = 0
    for title, case in CASES:
        name = case.__name__[len("case_"):]
        with e2e.Session("launcher_process/" + name) as session:
            tree = e2e.SuiteTree(session, bundle, stub)
            try:
                case(session, tree)
                print("ok   " + title)
            except Exception as fault:  # report every row
                failures += 1
                print("FAIL %s: %s" % (title, fault))
                for process in session.processes:
                    with open(process.log) as log:
                        print("     output of %s: %s" % (process.args[0], log.read()[-600:]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
