"""Drives the running viewer through AT-SPI as a screen reader does, and checks its windows as an
accessibility validator does. Usage: viewer_access_check.py TRACE CHECK...; each CHECK is one of the check_
functions below, with its argument after a colon ("toolbar:ko"). The viewer was started on the samples
folder, showing 1/5; commands are forwarded to it with `quarloview --command`. Prints one line per check
and exits 1 on the first failure."""
import os
import subprocess
import sys
import time

import pyatspi

from access_check import Events, do_named_action, fail, validate, wait_trace, walk

VIEWER = os.path.join(os.environ["QUARLO_BIN"], "quarloview")
BUTTONS = {"en": ("Next image", "Previous image"), "ko": ("다음 이미지", "이전 이미지")}


def forward(command):
    if subprocess.run([VIEWER, "--command", command], capture_output=True, timeout=20).returncode != 0:
        fail("--command %s was not delivered" % command)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, capture_output=True, timeout=20)


def wait_for(what, probe, limit=10):
    """Polls probe() until it gives something true and returns that; fails after limit seconds."""
    deadline = time.time() + limit
    while True:
        value = probe()
        if value:
            return value
        if time.time() > deadline:
            fail("gave up waiting for " + what)
        time.sleep(0.05)


def viewer_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "quarloview":
            return app
    return None


def windows():
    app = viewer_app()
    return [w for w in app if w is not None] if app else []


def window_named(test, what):
    return wait_for(what, lambda: next((w for w in windows() if test(w.name or "")), None))


def main_window():
    return window_named(lambda name: name.endswith("QuarloView"), "the viewer window")


def nodes(root, role, name=None):
    return [n for n, _ in walk(root) if n.getRole() == role and (name is None or n.name == name)]


def one(root, role, name):
    return wait_for("a %s named %r" % (role, name), lambda: nodes(root, role, name))[0]


def relation_targets(node, kind):
    return [r.getTarget(i) for r in node.getRelationSet() if r.getRelationType() == kind
            for i in range(r.getNTargets())]


def check_labelled(control, what):
    """The control is labelled by a label whose text is its name, and that label names it back."""
    labels = relation_targets(control, pyatspi.RELATION_LABELLED_BY)
    if [l.name for l in labels] != [control.name]:
        fail("%s %r is labelled by %r" % (what, control.name, [l.name for l in labels]))
    if relation_targets(labels[0], pyatspi.RELATION_LABEL_FOR) != [control]:
        fail("the label %r is not reported as the label for its %s" % (labels[0].name, what))


def is_number_box(node):
    """A number box is a text box with a range; the text box inside it has none."""
    try:
        node.queryValue()
    except NotImplementedError:
        return False
    return True


# --- Checks ---


def check_toolbar(trace, language):
    window = main_window()
    nxt = one(window, pyatspi.ROLE_PUSH_BUTTON, BUTTONS[language][0])
    one(window, pyatspi.ROLE_PUSH_BUTTON, BUTTONS[language][1])
    do_named_action(nxt, "click")
    wait_trace(trace, "show 2/5 2.jpg")
    print("toolbar (%s): the buttons are found by name and Next image pages" % language)


def check_picture(trace, _):
    window = main_window()
    image = wait_for("the picture named 2.jpg", lambda: nodes(window, pyatspi.ROLE_IMAGE, "2.jpg"))[0]
    description = image.description
    if "2" not in description or "5" not in description or "%" not in description:
        fail("the picture's description %r gives no position and zoom" % description)
    if image.queryImage().imageDescription != description:
        fail("the image interface describes the picture as %r" % image.queryImage().imageDescription)
    forward("Next")
    wait_trace(trace, "show 3/5 10.png")
    wait_for("the picture renamed 10.png", lambda: nodes(window, pyatspi.ROLE_IMAGE, "10.png"))
    print("picture: an image named by file, described by %r, following the shown picture" % description)


def check_goto(trace, _):
    forward("GoTo")
    dialog = window_named(lambda name: name == "Go to number", "the Go to number dialog")
    entries = wait_for("a text box", lambda: nodes(dialog, pyatspi.ROLE_ENTRY))
    box = entries[0]
    text = box.queryText()
    if text.getText(0, -1) != "3":
        fail("the number box reads %r, not the current 3" % text.getText(0, -1))
    check_labelled(box, "number box")
    box.queryEditableText().setTextContents("4")
    wait_for("the number box to read 4", lambda: text.getText(0, -1) == "4")
    do_named_action(one(dialog, pyatspi.ROLE_PUSH_BUTTON, "Go"), "click")
    wait_trace(trace, "show 4/5 alpha.png")
    print("go to: the number box is read and set through its text, labelled by the prompt, and Go goes")


def check_list(trace, _):
    forward("ShowList")
    window = main_window()
    items = wait_for("the image list's tiles", lambda: nodes(window, pyatspi.ROLE_LIST_ITEM))
    names = [n.name for n in items]
    if names != ["1.png", "2.jpg", "10.png", "alpha.png", "animated.gif"]:
        fail("the tiles are %r" % names)
    selected = [n.name for n in items if n.getState().contains(pyatspi.STATE_SELECTED)]
    if selected != ["alpha.png"]:
        fail("the selected tiles are %r, not the current alpha.png" % selected)
    forward("ShowList")
    wait_for("the list to close", lambda: not nodes(main_window(), pyatspi.ROLE_LIST_ITEM))
    print("list: tiles are list items named by file, the current one selected")


def check_settings(trace, _):
    # Opened by the tool bar button's own action: the dialog is modal, and the screen reader must still
    # reach it and its controls while the click that opened it has not returned.
    do_named_action(one(main_window(), pyatspi.ROLE_PUSH_BUTTON, "Settings…"), "click")
    dialog = window_named(lambda name: name == "Settings", "the settings dialog")
    if dialog.getRole() != pyatspi.ROLE_DIALOG:
        fail("the settings window is a %s" % dialog.getRoleName())
    # The pages are a column of tab-styled radio buttons named by the page titles.
    tabs = wait_for("the settings pages", lambda: nodes(dialog, pyatspi.ROLE_RADIO_BUTTON))
    names = [t.name for t in tabs]
    if names[:3] != ["General", "View", "Pages"] or not all(names):
        fail("the settings pages are %r" % names)
    combos_seen = numbers_seen = 0
    for tab in reversed(tabs):
        tab.queryAction().doAction(0)
        wait_for("the page %r to be checked" % tab.name, lambda: tab.getState().contains(pyatspi.STATE_CHECKED))
        for combo in nodes(dialog, pyatspi.ROLE_COMBO_BOX):
            if not combo.name:
                fail("a combo box on the page %r has no name" % tab.name)
            check_labelled(combo, "combo box")
            combos_seen += 1
        for box in nodes(dialog, pyatspi.ROLE_ENTRY):
            if is_number_box(box):
                check_labelled(box, "number box")
                numbers_seen += 1
    if combos_seen < 3 or numbers_seen < 2:
        fail("the pages %r hold only %d combo boxes and %d number boxes" % (names, combos_seen, numbers_seen))
    check_validator(trace, "")
    do_named_action(one(dialog, pyatspi.ROLE_PUSH_BUTTON, "Cancel"), "click")
    wait_for("the settings dialog to close", lambda: not any(w.name == "Settings" for w in windows()))
    print("settings: %d pages reached by name, %d named combo boxes and %d number boxes labelled by their captions"
          % (len(names), combos_seen, numbers_seen))


def check_notice(trace, _):
    events = Events("object:announcement", "object:children-changed")
    forward("Last")
    wait_trace(trace, "show 5/5 animated.gif")
    forward("Next")
    wait_trace(trace, "notice This is the last image.")
    text = "This is the last image."
    events.wait("announcing the notice", lambda e: e[0] == "object:announcement" and e[4] == text)
    added = events.wait("adding the notice", lambda e: e[0].startswith("object:children-changed:add")
                        and isinstance(e[4], pyatspi.Accessible) and e[4].name == text)
    if added[0][4].getRole() != pyatspi.ROLE_NOTIFICATION:
        fail("the added notice is a %s" % added[0][4].getRoleName())
    events.close()
    print("notice: announced, and added as a notification named by its text")


def check_menu(trace, _):
    events = Events("object:state-changed:showing", "object:state-changed:focused")
    window = main_window()
    image = nodes(window, pyatspi.ROLE_IMAGE)[0]
    x, y = image.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)
    # Without a window manager the window is given the keyboard by hand; the menu's keys go through it.
    xdotool("search", "--sync", "--onlyvisible", "--name", "QuarloView$", "windowfocus", "--sync")
    xdotool("mousemove", str(x + 200), str(y + 200), "click", "3")
    shown = events.wait("showing the menu", lambda e: e[1] == pyatspi.ROLE_MENU and e[3] == 1)
    menus = wait_for("the context menu", lambda: [m for w in windows() for m in nodes(w, pyatspi.ROLE_MENU)])
    items = [n for n in menus[0] if n.getRole() in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM)]
    if len(items) < 5 or not all(n.name for n in items):
        fail("the menu's items are %r" % [n.name for n in items])
    xdotool("key", "Down")
    focused = events.wait("focusing a menu item", lambda e: e[0] == "object:state-changed:focused" and e[3] == 1
                          and e[1] in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM))
    if events.seen.index(focused[0]) < events.seen.index(shown[0]):
        fail("the menu item was focused before the menu showed: %r" % events.seen)
    if focused[0][2] != items[0].name:
        fail("Down focused %r, not the first item %r" % (focused[0][2], items[0].name))
    xdotool("key", "Escape")
    wait_for("the menu to close", lambda: not [m for w in windows() for m in nodes(w, pyatspi.ROLE_MENU)])
    events.close()
    print("menu: a menu of %d named items; shown, then its first item focused" % len(items))


def check_validator(trace, _):
    shown = windows()
    problems = validate(shown)
    if problems:
        fail("validator: " + "; ".join(problems))
    print("validator: no problems in %d windows" % len(shown))


def main():
    trace, checks = sys.argv[1], sys.argv[2:]
    wait_for("the viewer on the accessibility bus", viewer_app, limit=20)
    for check in checks:
        name, _, argument = check.partition(":")
        globals()["check_" + name](trace, argument)


if __name__ == "__main__":
    main()
