"""Drives a toolkit window through AT-SPI as a screen reader does, and checks the tree as an accessibility
validator does. Usage: access_check.py WINDOW_TITLE CHECK...; each CHECK is one of the functions below.
Prints one line per check and exits 1 on the first failure."""
import sys
import time

import pyatspi

ACTIONABLE = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
              pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
              pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_ENTRY}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def find_window(title, limit=20):
    deadline = time.time() + limit
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for window in app:
                if window is not None and window.name == title:
                    return window
        time.sleep(0.2)
    fail("no window titled %r on the accessibility bus" % title)


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def find(window, role, name):
    for node, _ in walk(window):
        if node.getRole() == role and node.name == name:
            return node
    fail("no %s named %r" % (pyatspi.Accessible.getRoleName(node) if False else role, name))


def do_named_action(node, wanted):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == wanted:
            return action.doAction(i)
    fail("%r has no action %r" % (node.name, wanted))


def check_buttons(window, trace):
    nxt = find(window, pyatspi.ROLE_PUSH_BUTTON, "Next image")
    find(window, pyatspi.ROLE_PUSH_BUTTON, "Previous image")
    if not do_named_action(nxt, "click"):
        fail("the click action was refused")
    wait_trace(trace, "clicked Next image")
    print("buttons: found by name and clicked")


def check_text(window, trace):
    box = find(window, pyatspi.ROLE_ENTRY, "Folder")
    text = box.queryText()
    if text.getText(0, -1) != "first text":
        fail("the text box reads %r" % text.getText(0, -1))
    box.queryEditableText().setTextContents("set by a client")
    deadline = time.time() + 5
    while text.getText(0, -1) != "set by a client":
        if time.time() > deadline:
            fail("the text box still reads %r" % text.getText(0, -1))
        time.sleep(0.05)
    secret = find(window, pyatspi.ROLE_PASSWORD_TEXT, "Password")
    if "hunter2" in secret.queryText().getText(0, -1):
        fail("the password box gives its text")
    print("text: read and set; the password stays hidden")


def check_check_box(window, trace):
    box = find(window, pyatspi.ROLE_CHECK_BOX, "Loop")
    if box.getState().contains(pyatspi.STATE_CHECKED):
        fail("the check box starts checked")
    do_named_action(box, "toggle")
    wait_trace(trace, "check 1")
    deadline = time.time() + 5
    while not box.getState().contains(pyatspi.STATE_CHECKED):
        if time.time() > deadline:
            fail("the check box does not report CHECKED after toggling")
        time.sleep(0.05)
    print("check box: toggled, state CHECKED")


def check_tiles(window, trace):
    items = [n for n, _ in walk(window) if n.getRole() == pyatspi.ROLE_LIST_ITEM]
    names = [n.name for n in items]
    if names[:3] != ["apple.png", "banana.jpg", "cherry.webp"]:
        fail("the tiles are %r" % names)
    selected = [n.name for n in items if n.getState().contains(pyatspi.STATE_SELECTED)]
    if selected != ["banana.jpg"]:
        fail("the selected tiles are %r" % selected)
    attributes = dict(a.split(":", 1) for a in items[1].getAttributes())
    if attributes.get("posinset") != "2" or attributes.get("setsize") != "3":
        fail("the second tile's place in the set is %r" % attributes)
    print("tiles: list items named by file, the current one selected, 2 of 3")


def validate(windows):
    """What an accessibility validator finds wrong in these windows of one program: an actionable element
    without a name, a focusable element that cannot take the focus (disabled or hidden), a focused one that is
    not focusable, a child whose index disagrees with its parent, a showing element that is not visible, and
    more than one focused element."""
    problems = []
    focused = []
    for window in windows:
        for node, _ in walk(window):
            role = node.getRole()
            states = node.getState()
            if states.contains(pyatspi.STATE_DEFUNCT):
                continue
            label = "%s %r in %r" % (node.getRoleName(), node.name, window.name)
            if role in ACTIONABLE and not node.name:
                problems.append(label + " has no name")
            if states.contains(pyatspi.STATE_FOCUSED):
                focused.append(label)
                if not states.contains(pyatspi.STATE_FOCUSABLE):
                    problems.append(label + " is focused but not focusable")
            if states.contains(pyatspi.STATE_FOCUSABLE) and not (
                    states.contains(pyatspi.STATE_ENABLED) and states.contains(pyatspi.STATE_VISIBLE)):
                problems.append(label + " is focusable but cannot take the focus")
            parent = node.parent
            if parent is not None and node != window:
                index = node.getIndexInParent()
                if index < 0 or index >= parent.childCount or parent.getChildAtIndex(index) != node:
                    problems.append("%s: index %d disagrees with its parent" % (label, index))
            if states.contains(pyatspi.STATE_SHOWING) and not states.contains(pyatspi.STATE_VISIBLE):
                problems.append(label + " is showing but not visible")
    if len(focused) > 1:
        problems.append("%d focused elements: %r" % (len(focused), focused))
    return problems


def check_validator(window, trace):
    problems = validate([window])
    if problems:
        fail("validator: " + "; ".join(problems))
    print("validator: no problems")


def check_focus(window, trace):
    box = find(window, pyatspi.ROLE_ENTRY, "Folder")
    if not box.getState().contains(pyatspi.STATE_FOCUSABLE):
        fail("the text box is not focusable")
    box.queryComponent().grabFocus()
    deadline = time.time() + 5
    while not box.getState().contains(pyatspi.STATE_FOCUSED):
        if time.time() > deadline:
            fail("the text box did not take the focus")
        time.sleep(0.05)
    print("focus: the text box takes the focus")


def wait_trace(trace, line, limit=10):
    deadline = time.time() + limit
    while time.time() < deadline:
        with open(trace, encoding="utf-8") as f:
            if line in (l.rstrip("\n") for l in f):
                return
        time.sleep(0.05)
    fail("no trace line %r" % line)


def main():
    title, trace, checks = sys.argv[1], sys.argv[2], sys.argv[3:]
    window = find_window(title)
    for name in checks:
        globals()["check_" + name](window, trace)


if __name__ == "__main__":
    main()
