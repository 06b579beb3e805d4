"""A person's path through the real launcher, over the accessibility bus:
hover the Pro edition's button, then the Basic one's, tick "remember", open
About from its menu item and close it, click the Pro edition's button: the
Pro stub starts with the launcher's arguments and the launcher quits. A
screenshot of the screen per step in <build>/e2e/launcher_e2e.

Usage: launcher_e2e.py <CutDeskSuite.app> <cutdesk_stub_app>
"""

import sys

import cutdesk_e2e as e2e


def main():
    bundle, stub = sys.argv[1], sys.argv[2]
    with e2e.Session("launcher_e2e") as session:
        tree = e2e.SuiteTree(session, bundle, stub)
        pro = tree.add_edition("Pro")
        tree.add_edition("Basic")
        launcher = session.start(tree.launcher)
        pid = launcher.pid
        e2e.find(pid, "winMain")
        session.screenshot("opened")

        pro_button = e2e.find(pid, "winMain.btOpenAdvance")
        basic_button = e2e.find(pid, "winMain.btOpenSample")
        e2e.hover(pro_button)
        e2e.find(pid, "winMain.imgvPro")
        e2e.wait_for(lambda: not e2e.is_showing(e2e.find(pid, "winMain.imgvBasic", showing=False)),
                     what="the Basic slides to hide")
        session.screenshot("hover-pro")

        e2e.hover(basic_button)
        e2e.find(pid, "winMain.imgvBasic")
        e2e.wait_for(lambda: not e2e.is_showing(e2e.find(pid, "winMain.imgvPro", showing=False)),
                     what="the Pro slides to hide")
        session.screenshot("hover-basic")

        box = e2e.find(pid, "winMain.cbRemeber")
        e2e.check(not e2e.is_checked(box), "the check box starts off")
        e2e.click(box)
        e2e.wait_for(lambda: e2e.is_checked(box), what="the check box to be ticked")
        session.screenshot("remember-ticked")

        e2e.press(e2e.find(pid, "winMain.productMenu"))
        e2e.press(e2e.find(pid, "winMain.aboutMenuItem"))
        about = e2e.find(pid, "winAbout")
        e2e.find(pid, "winAbout.txfldVersionTitle", within=about)
        session.screenshot("about-open")
        e2e.click(e2e.find(pid, "closeButton", within=about))
        e2e.wait_for(lambda: not e2e.is_shown(pid, "winAbout"), what="the About window to close")
        session.screenshot("about-closed")

        e2e.click(pro_button)
        start = e2e.wait_for(lambda: tree.events(pro, "start"), what="the Pro stub's start")[0]
        expected = [pro, "Suite", tree.launcher, tree.user_info_path()]
        e2e.check(start["argv"] == expected, "argv %r, not %r" % (start["argv"], expected))
        session.screenshot("pro-started")
        code, _ = e2e.wait_exit(launcher)
        e2e.check(code == 0, "launcher exit code %r" % code)
        e2e.check(tree.auto_open() == pro, "the choice is remembered")
        session.screenshot("launcher-quit")
        print("ok: screenshots in " + session.out)
    return 0


if __name__ == "__main__":
    e2e.run(main)
