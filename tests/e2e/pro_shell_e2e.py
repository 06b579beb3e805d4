"""A person's path through the real Pro editor's shell, over the accessibility
bus: started with the launcher's arguments as the launcher passes them, the
list tabs, the preferences (a folder typed, a folder chosen in the real
folder panel, automatic update checks ticked; OK writes the settings file and
the sheet shows them when opened again), About, Check for Updates (a newer
version in a local feed; "Learn More..." opens its page) and the back command
(the launcher is started with "Suite" alone and the editor quits). A second
start hears of the newer version by itself, as the preferences asked; files
dragged from another application (cutdesk_drop_source, a real X11 drop) fill
the lists, a broken clip answered by its alert; the clip plays in the preview
with sound (SDL's disk driver), pauses, plays and stops; the clip on the row
shows each settings kind's box and takes an effect from the effect list. A
screenshot of the screen per step in <build>/e2e/pro_shell_e2e.

Usage: pro_shell_e2e.py <CutDeskSuite.app> <cutdesk_stub_app> <cutdesk_drop_source>
"""

import json
import os
import shutil
import subprocess
import sys
import time

import pyatspi

import cutdesk_e2e as e2e
import pro_driver as pro

FORM = "winMain"
PREFERENCES = "winCurrPrewin"
# The feed's version is newer than any the product gives.
FEED = """<?xml version="1.0" encoding="UTF-8"?>
<update>
  <latest version="999.0" page="https://www.kestrava.example/cutdesk/download"/>
</update>
"""
# The timeline's zoom while dragging (10 points a second).
EDIT_ZOOM = 120
# The list each tab shows.
TABS = (
    ("windMain_videosButton", "VideoTableView"),
    ("windMain_imagesButton", "ImageTableView"),
    ("windMain_audioButton", "AudioTableView"),
    ("windMain_textsButton", "TextTableView"),
)


class ProWorld:
    """The files around the editor: a stub in place of the launcher that
    records how it is started, a local update feed named in the editor's user
    defaults, an xdg-open that records the pages opened, and the disk file
    of SDL's sound output."""

    def __init__(self, session, stub, drop_source):
        self.session = session
        self.drop_source = drop_source
        self.records = os.path.join(session.root, "records")
        os.makedirs(self.records)
        session.env["CUTDESK_STUB_RECORD_DIR"] = self.records
        session.env["CUTDESK_STUB_SECONDS"] = "5"
        self.launcher = os.path.join(session.root, "CutDeskSuite.app", "CutDeskSuite")
        os.makedirs(os.path.dirname(self.launcher))
        shutil.copy(stub, self.launcher)
        self.user_info = os.path.join(session.env["XDG_CACHE_HOME"], "Kestrava Studio", "CutDeskSuite",
                                      "user.plist")
        feed = os.path.join(session.root, "update.xml")
        with open(feed, "w") as out:
            out.write(FEED)
        defaults = os.path.join(session.env["XDG_CONFIG_HOME"], "Kestrava Studio")
        os.makedirs(defaults)
        with open(os.path.join(defaults, "CutDesk.conf"), "w") as conf:
            conf.write("[General]\nupdateFeedURL=file://%s\n" % feed)
        self.opened = os.path.join(session.root, "opened.txt")
        session.env["PATH"] = (e2e.recording_opener(os.path.join(session.root, "bin"), self.opened)
                               + ":" + session.env["PATH"])
        self.audio = os.path.join(session.root, "audio.raw")
        session.env["SDL_AUDIODRIVER"] = "disk"
        session.env["SDL_DISKAUDIOFILE"] = self.audio

    def launcher_starts(self):
        path = os.path.join(self.records, "CutDeskSuite.log")
        if not os.path.exists(path):
            return []
        with open(path) as log:
            return [e for e in (json.loads(line) for line in log if line.strip()) if e["event"] == "start"]

    def opened_pages(self):
        if not os.path.exists(self.opened):
            return []
        with open(self.opened) as record:
            return record.read().split()

    def settings_text(self):
        path = os.path.join(self.session.env["XDG_DATA_HOME"], "Kestrava Studio", "CutDesk", "Config.xml")
        if not os.path.exists(path):
            return ""
        with open(path) as settings:
            return settings.read()


def make_fixtures(folder):
    """A clip with moving pictures and a tone, a 1920 x 1080 picture, a
    sound file, and a text file named like a clip."""
    os.makedirs(folder)
    paths = {key: os.path.join(folder, file) for key, file in
             (("clip", "clip.mp4"), ("picture", "still.png"), ("sound", "tone.m4a"), ("broken", "broken.mp4"))}
    run = lambda *args: subprocess.run(["ffmpeg", "-v", "error", *args], check=True)
    run("-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=6", "-f", "lavfi",
        "-i", "sine=frequency=440:sample_rate=44100:duration=6", "-c:v", "libx264", "-c:a", "aac",
        "-shortest", paths["clip"])
    run("-f", "lavfi", "-i", "testsrc2=size=1920x1080", "-frames:v", "1", paths["picture"])
    run("-f", "lavfi", "-i", "sine=frequency=660:sample_rate=44100:duration=4", "-c:a", "aac", paths["sound"])
    for extra, tone in (("second", 550), ("third", 770)):
        paths[extra] = pro.make_clip(os.path.join(folder, extra + ".mp4"), 3, "smptebars", tone)
    with open(paths["broken"], "w") as text:
        text.write("not a clip\n")
    return paths


def drag_pointer(start, end, steps=20):
    """A real left-button drag in small steps (a system drag follows the
    pointer's motions)."""
    e2e.move_pointer(*start)
    subprocess.run(["xdotool", "mousedown", "1"], check=True)
    for step in range(1, steps + 1):
        e2e.move_pointer(start[0] + (end[0] - start[0]) * step // steps, start[1] + (end[1] - start[1]) * step // steps)
        time.sleep(0.03)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)


def drop_files(session, world, paths, target):
    """Files dragged from another application (the drop source standing in for
    a file manager) and let go over `target`."""
    source = session.start(world.drop_source, paths)
    handle = e2e.find(source.pid, "dropSource", timeout=30)
    drag_pointer(e2e.centre(handle), e2e.centre(target))
    return source


def list_entries(pid, list_name):
    """The entries' names of a media or template list, the "Add Files" cell left out."""
    for node in e2e.find_all(pid, list_name):
        if node.getRole() == pyatspi.ROLE_LIST:
            return [node.getChildAtIndex(i).name for i in range(node.childCount)
                    if node.getChildAtIndex(i).name != "Add Files"]
    return []


def name(outlet):
    return FORM + "." + outlet


def menu_item(pid, menu, item):
    """Opens a menu of the title bar and clicks one of its items (a click, as
    the item may open a modal window)."""
    e2e.click(e2e.find(pid, name(menu)))
    e2e.click(e2e.find(pid, name(item)))


def text_of(node):
    return node.queryText().getText(0, -1)


def replace_text(node, text):
    """Selects all of a field's text and types `text` over it."""
    e2e.click(node)
    e2e.key("ctrl+a")
    e2e.type_text(text)
    e2e.wait_for(lambda: text_of(node) == text, what="%r to read %r" % (node.description, text))


def showing_list(pid, list_name):
    return e2e.is_shown(pid, list_name)


def start_editor(session, world, editor):
    """The editor started as the launcher starts it: "Suite", the launcher's
    executable and the path the launcher keeps."""
    process = session.start(editor, ["Suite", world.launcher, world.user_info])
    e2e.find(process.pid, FORM, timeout=60)
    return process


def check_start(session, pid):
    """The product menu's items carry the product's name; the back command is
    there for an editor the launcher started."""
    e2e.click(e2e.find(pid, name("productMenu")))
    for outlet, text in (("aboutMenuItem", "About CutDesk"), ("hideMenuItem", "Hide CutDesk"),
                         ("quitMenuItem", "Quit CutDesk"), ("backMenuItem", "Back to CutDesk Suite")):
        item = e2e.find(pid, name(outlet))
        e2e.check(item.name == text, "%s reads %r, not %r" % (outlet, item.name, text))
    session.screenshot("product-menu")
    e2e.key("Escape")
    e2e.wait_for(lambda: not e2e.is_showing(e2e.find(pid, name("aboutMenuItem"), showing=False)),
                 what="the product menu to close")


def visit_tabs(session, pid):
    """Each list tab shows its own list and hides the others'."""
    for tab, list_name in TABS:
        e2e.click(e2e.find(pid, tab))
        e2e.wait_for(lambda: showing_list(pid, list_name), what="%s to show %s" % (tab, list_name))
        for _, other in TABS:
            if other != list_name:
                e2e.check(not showing_list(pid, other), "%s hides %s" % (tab, other))
        session.screenshot("tab-" + list_name)
    # Back to the clips, where the scenario goes on.
    e2e.click(e2e.find(pid, TABS[0][0]))
    e2e.wait_for(lambda: showing_list(pid, TABS[0][1]), what="the clip list again")


def choose_folder_in_panel(pid, folder):
    """Types a folder's path into the open folder panel and accepts it."""
    dialog = e2e.find_role(pid, pyatspi.ROLE_DIALOG)
    e2e.type_text(folder)
    e2e.key("Return")
    e2e.wait_for(lambda: not e2e.is_showing(dialog), what="the folder panel to close")


def preferences(session, world, pid):
    """A folder typed, a folder chosen in the panel, automatic checks ticked:
    OK writes them into the settings file and the sheet shows them again."""
    exports = os.path.join(world.session.root, "exports")
    inbox = os.path.join(world.session.root, "inbox")
    os.makedirs(inbox)
    os.makedirs(exports)
    menu_item(pid, "productMenu", "preferencesMenuItem")
    sheet = e2e.find(pid, PREFERENCES)
    output = e2e.find(pid, PREFERENCES + ".outPutPathText", within=sheet)
    e2e.check(text_of(output) != "", "the sheet shows the default output folder")
    box = e2e.find(pid, PREFERENCES + ".autoCheckBox", within=sheet)
    e2e.check(not e2e.is_checked(box), "automatic checks start off")
    session.screenshot("preferences")

    replace_text(output, exports)
    e2e.click(e2e.find(pid, PREFERENCES + ".downPathBtn ", within=sheet))
    session.screenshot("folder-panel")
    choose_folder_in_panel(pid, inbox)
    input_field = e2e.find(pid, PREFERENCES + ".downPathText", within=sheet)
    e2e.wait_for(lambda: text_of(input_field) == inbox, what="the chosen folder in the input field")
    e2e.click(box)
    e2e.wait_for(lambda: e2e.is_checked(box), what="automatic checks to be ticked")
    session.screenshot("preferences-changed")
    e2e.click(e2e.find(pid, PREFERENCES + ".okButton", within=sheet))
    e2e.wait_for(lambda: not e2e.is_showing(sheet), what="the preferences to close")
    text = e2e.wait_for(lambda: "<outputpath>%s</outputpath>" % exports in world.settings_text()
                        and world.settings_text(), what="the settings file to hold the output folder")
    e2e.check("<autoCheckForUpdates>Yes</autoCheckForUpdates>" in text, "the settings file: %s" % text)
    session.screenshot("preferences-saved")

    menu_item(pid, "productMenu", "preferencesMenuItem")
    sheet = e2e.find(pid, PREFERENCES)
    e2e.check(text_of(e2e.find(pid, PREFERENCES + ".outPutPathText", within=sheet)) == exports,
              "the sheet shows the new output folder")
    e2e.check(text_of(e2e.find(pid, PREFERENCES + ".downPathText", within=sheet)) == inbox,
              "the sheet shows the new input folder")
    e2e.check(e2e.is_checked(e2e.find(pid, PREFERENCES + ".autoCheckBox", within=sheet)),
              "the sheet shows automatic checks on")
    session.screenshot("preferences-reopened")
    e2e.click(e2e.find(pid, PREFERENCES + ".cancelButton", within=sheet))
    e2e.wait_for(lambda: not e2e.is_showing(sheet), what="the preferences to close")


def about(session, pid):
    menu_item(pid, "productMenu", "aboutMenuItem")
    window = e2e.find(pid, "winAbout")
    session.screenshot("about")
    e2e.click(e2e.find(pid, "closeButton", within=window))
    e2e.wait_for(lambda: not e2e.is_showing(window), what="About to close")


def check_for_updates(session, world, pid):
    """The feed names a newer version: the alert's "Learn More..." opens its page."""
    menu_item(pid, "productMenu", "updateMenuItem")
    alert = e2e.find(pid, "updateAlert", timeout=30)
    e2e.find_role(pid, pyatspi.ROLE_LABEL, "A new version of CutDesk is available!")
    session.screenshot("update-alert")
    e2e.press(e2e.find(pid, "updateAlert.learnMore", within=alert))
    pages = e2e.wait_for(world.opened_pages, what="the new version's page to open")
    e2e.check(pages == ["https://www.kestrava.example/cutdesk/download"], "pages opened: %r" % pages)


def back_to_launcher(session, world, process):
    """Not running, the launcher is started with "Suite" alone; the editor,
    with nothing to save, quits without asking."""
    menu_item(process.pid, "productMenu", "backMenuItem")
    start = e2e.wait_for(world.launcher_starts, what="the launcher to start")[0]
    e2e.check(start["argv"] == [world.launcher, "Suite"], "the launcher's argv: %r" % start["argv"])
    code, _ = e2e.wait_exit(process)
    e2e.check(code == 0, "the editor's exit code %r" % code)
    session.screenshot("back-to-launcher")


def first_start(session, world, editor):
    process = start_editor(session, world, editor)
    pid = process.pid
    session.screenshot("started")
    check_start(session, pid)
    visit_tabs(session, pid)
    preferences(session, world, pid)
    about(session, pid)
    check_for_updates(session, world, pid)
    back_to_launcher(session, world, process)


def drops(session, world, pid, fixtures):
    """A clip, a picture and a broken clip dropped on the clip list: the
    broken one is refused by an alert, the picture goes to the picture list;
    a sound file dropped on the sound list."""
    e2e.click(e2e.find(pid, "windMain_videosButton"))
    videos = e2e.find(pid, "VideoTableView")
    drop_files(session, world, [fixtures["clip"], fixtures["picture"], fixtures["broken"]], videos)
    alert_text = "There is 1 file:\nbroken.mp4\n Decode failed"
    e2e.find_role(pid, pyatspi.ROLE_LABEL, alert_text, timeout=60)
    session.screenshot("drop-alert")
    e2e.press(e2e.find_role(pid, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    e2e.wait_for(lambda: list_entries(pid, "VideoTableView") == ["clip.mp4"], timeout=60,
                 what="the clip in the clip list (%r)" % list_entries(pid, "VideoTableView"))
    session.screenshot("dropped-clip")
    e2e.click(e2e.find(pid, "windMain_imagesButton"))
    e2e.wait_for(lambda: list_entries(pid, "ImageTableView") == ["still.png"], timeout=30,
                 what="the picture in the picture list")
    session.screenshot("dropped-picture")
    e2e.click(e2e.find(pid, "windMain_audioButton"))
    drop_files(session, world, [fixtures["sound"]], e2e.find(pid, "AudioTableView"))
    e2e.wait_for(lambda: list_entries(pid, "AudioTableView") == ["tone.m4a"], timeout=60,
                 what="the sound in the sound list")
    session.screenshot("dropped-sound")


def list_entry(pid, list_name, entry):
    lists = [n for n in e2e.find_all(pid, list_name) if n.getRole() == pyatspi.ROLE_LIST and e2e.is_showing(n)]
    e2e.check(lists, "%s is shown" % list_name)
    return e2e.wait_for(
        lambda: next((lists[0].getChildAtIndex(i) for i in range(lists[0].childCount)
                      if lists[0].getChildAtIndex(i).name == entry), None), what="%r in %s" % (entry, list_name))


def playing(pid):
    return e2e.is_showing(e2e.find(pid, "windMain_pauseButton", showing=False))


def play_clip(session, world, pid):
    """The clip chosen in its list plays in the preview with sound; pause,
    play again and stop."""
    e2e.click(e2e.find(pid, "windMain_videosButton"))
    e2e.click(list_entry(pid, "VideoTableView", "clip.mp4"))
    session.screenshot("clip-selected")
    preview = e2e.find(pid, "windMain_videoView")
    e2e.click(e2e.find(pid, "windMain_playButton"))
    e2e.wait_for(lambda: playing(pid), what="the player to play")
    first = e2e.grab(session, preview, "playing-1")
    e2e.wait_for(lambda: e2e.grab(session, preview, "playing-2") != first, what="the preview's picture to move")
    session.screenshot("playing")
    e2e.wait_for(lambda: os.path.exists(world.audio) and os.path.getsize(world.audio) > 4096,
                 what="sound in the disk file")
    with open(world.audio, "rb") as sound:
        e2e.check(len(set(sound.read())) > 2, "the disk audio file is not silent")
    e2e.click(e2e.find(pid, "windMain_pauseButton"))
    e2e.wait_for(lambda: not playing(pid), what="the player to pause")
    session.screenshot("paused")
    e2e.click(e2e.find(pid, "windMain_playButton"))
    e2e.wait_for(lambda: playing(pid), what="the player to play again")
    stop = e2e.find(pid, "windMain_stopButton")
    e2e.wait_for(lambda: e2e.is_enabled(stop), what="the stop button to be enabled")
    e2e.click(stop)
    e2e.wait_for(lambda: not playing(pid), what="the player to stop")
    session.screenshot("stopped")


def add_files(session, editor):
    """Two clips through "Add Files" and the real open panel."""
    editor.import_files([session.fixtures["second"], session.fixtures["third"]])
    expected = ["clip.mp4", "second.mp4", "third.mp4"]
    # A new entry is in the list before its name is (it is named once its file's facts are in).
    try:
        e2e.wait_for(lambda: [cell.name for cell in editor.list_cells()] == expected or None,
                     what="the clip list to read %r" % expected)
    except e2e.E2EFailure:
        pass
    names = [cell.name for cell in editor.list_cells()]
    e2e.check(names == expected, "the clip list: %r" % names)
    session.screenshot("added-files")


def drag_from_lists(session, editor):
    """An entry of each list dragged onto the timeline: the clip and the
    picture onto the main video row, the sound onto the sound row, a caption
    onto the caption row, then a transition onto the clip."""
    editor.zoom_to(EDIT_ZOOM)
    placements = (("videosButton", "VideoTableView", "clip.mp4", "AxisVideo", 1),
                  ("imagesButton", "ImageTableView", "still.png", "AxisVideo", 2),
                  ("audioButton", "AudioTableView", "tone.m4a", "AxisAudio", 1))
    for tab, list_name, entry, row, count in placements:
        editor.click(tab)
        end = sum(length for _, length in editor.item_times(row))
        editor.drag_to_row(list_entry(editor.pid, list_name, entry), row, end + 2.0)
        e2e.wait_for(lambda: len(editor.row_items(row)) == count, timeout=30,
                     what="%s on %s" % (entry, row))
        session.screenshot("dragged-" + entry)
    editor.click("textsButton")
    captions = [n for n in e2e.find_all(editor.pid, "TextTableView") if n.getRole() == pyatspi.ROLE_LIST][0]
    editor.drag_to_row(captions.getChildAtIndex(0), "AxisText", 1.0)
    e2e.wait_for(lambda: len(editor.row_items("AxisText")) == 1, timeout=30, what="a caption on AxisText")
    session.screenshot("dragged-caption")
    # A clip chosen on the row offers the transitions.
    e2e.click(editor.row_items("AxisVideo")[0])
    editor.click("transitionButton")
    transitions = e2e.wait_for(lambda: [n for n in e2e.find_all(editor.pid, "TransitionTableView")
                                        if n.getRole() == pyatspi.ROLE_LIST and e2e.is_showing(n)],
                               what="the transition list")[0]
    session.screenshot("transition-tab")
    clip = editor.row_items("AxisVideo")[0]
    before = e2e.grab(session, clip, "clip-before-transition")
    cell = e2e.wait_for(lambda: next((child for child in (transitions.getChildAtIndex(i)
                                                          for i in range(transitions.childCount))
                                      if child is not None and e2e.is_showing(child)), None),
                        what="a transition cell on screen")
    pro.drag(e2e.centre(cell), e2e.centre(clip))
    e2e.wait_for(lambda: e2e.grab(session, editor.row_items("AxisVideo")[0], "clip-after-transition") != before,
                 timeout=30, what="the clip to show its transition")
    session.screenshot("dragged-transition")


# The clip's settings kinds and the one box each shows.
SETTING_KINDS = (
    ("settingVideoButton", "videoABox"),
    ("settingAudioButton", "audioBox"),
    ("settingCropButton", "cropBox"),
    ("settingEffectButton", "effectBox"),
)


def box_showing(pid, box):
    return e2e.is_shown(pid, "windMain_" + box)


def showing_cells(list_node):
    return [child for child in (list_node.getChildAtIndex(i) for i in range(list_node.childCount))
            if child is not None and e2e.is_showing(child)]


def showing_list_node(pid, list_name):
    return next((n for n in e2e.find_all(pid, list_name)
                 if n.getRole() == pyatspi.ROLE_LIST and e2e.is_showing(n)), None)


def settings_kinds(session, editor):
    """The clip chosen on the row: each settings kind shows its own box and
    hides the other kinds' boxes; an effect chosen in the effect list and
    added lands in the clip's effect list."""
    pid = editor.pid
    # The picture after the clip overlaps the clip's end by the transition:
    # the clip is chosen near its start (past its trim handle).
    clip = pro.extents(editor.row_items("AxisVideo")[0])
    pro.mouse_to(clip.x + max(clip.width // 4, 14), clip.y + clip.height // 2)
    subprocess.run(["xdotool", "click", "1"], check=True)
    editor.click("settingsButton")
    e2e.wait_for(lambda: box_showing(pid, "videoBox"), what="the clip's settings")
    e2e.wait_for(lambda: e2e.is_enabled(editor.find("settingAudioButton")),
                 what="the clip (with its sound) to be chosen")
    for button, box in SETTING_KINDS:
        editor.click(button)
        e2e.wait_for(lambda: box_showing(pid, box), what="%s to show %s" % (button, box))
        for _, other in SETTING_KINDS:
            if other != box:
                e2e.wait_for(lambda: not box_showing(pid, other), what="%s to hide %s" % (button, other))
        session.screenshot("kind-" + box)
    effects = e2e.wait_for(lambda: showing_list_node(pid, "EffectTableView"), what="the effect list")
    clip_effects = lambda: [c.name for c in showing_cells(showing_list_node(pid, "EffectViewList"))] \
        if showing_list_node(pid, "EffectViewList") else []
    e2e.check(clip_effects() == [], "the clip starts without effects: %r" % clip_effects())
    cell = e2e.wait_for(lambda: (showing_cells(effects) or [None])[0], what="an effect cell on screen")
    chosen = cell.name
    e2e.click(cell)
    editor.click("addEffectButton")
    added = e2e.wait_for(clip_effects, timeout=30, what="the effect in the clip's effect list")
    e2e.check(added == [chosen], "the clip's effects: %r, chosen %r" % (added, chosen))
    session.screenshot("effect-added")


def quit_through_prompt(session, world, editor):
    """Unsaved work: quitting asks; "OK" and a name without extension save
    "<name>.QXProj" in the output folder of the preferences; the editor quits."""
    menu_item(editor.pid, "productMenu", "quitMenuItem")
    e2e.find_role(editor.pid, pyatspi.ROLE_LABEL, "Do you want to save changes to the project ?")
    session.screenshot("save-prompt")
    e2e.press(e2e.find_role(editor.pid, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    panel = e2e.find(editor.pid, name("saveProjectPanel"))
    session.screenshot("save-panel")
    e2e.type_text("scenario")
    e2e.key("Return")
    code, _ = e2e.wait_exit(editor.process, timeout=60)
    e2e.check(code == 0, "the editor's exit code %r" % code)
    project = os.path.join(world.session.root, "exports", "scenario.QXProj")
    e2e.check(os.path.isfile(project) and os.path.getsize(project) > 0, "%s is written" % project)
    session.screenshot("quit")


def second_start(session, world, suite, fixtures):
    """Automatic checks are on now: the newer version is told at start."""
    editor = pro.ProEditor(session, suite, ["Suite", world.launcher, world.user_info])
    pid = editor.pid
    alert = e2e.find(pid, "updateAlert", timeout=30)
    session.screenshot("second-start-update-alert")
    e2e.press(e2e.find(pid, "updateAlert.notNow", within=alert))
    e2e.wait_for(lambda: not e2e.is_shown(pid, "updateAlert"), what="the update alert to close")
    drops(session, world, pid, fixtures)
    play_clip(session, world, pid)
    add_files(session, editor)
    drag_from_lists(session, editor)
    settings_kinds(session, editor)
    quit_through_prompt(session, world, editor)


def main():
    suite, stub, drop_source = sys.argv[1], sys.argv[2], sys.argv[3]
    editor = os.path.join(suite, "Suite", "Pro", "CutDesk.app", "CutDesk")

    def scenario(session):
        world = ProWorld(session, stub, drop_source)
        fixtures = make_fixtures(os.path.join(session.root, "media"))
        session.fixtures = fixtures
        first_start(session, world, editor)
        second_start(session, world, suite, fixtures)

    e2e.run_scenario("pro_shell_e2e", scenario)


if __name__ == "__main__":
    main()
