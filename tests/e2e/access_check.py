"""Drives a toolkit window through AT-SPI as a screen reader does, and checks the tree as an accessibility
validator does. Usage: access_check.py WINDOW_TITLE CHECK...; each CHECK is one of the functions below.
Prints one line per check and exits 1 on the first failure."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

ACTIONABLE = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
              pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
              pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_ENTRY}


class Events:
    """Collects AT-SPI events of the given types while the GLib loop runs."""

    def __init__(self, *types):
        self.seen = []
        self.types = types
        for kind in types:
            pyatspi.Registry.registerEventListener(self.on_event, kind)

    def on_event(self, event):
        try:
            role, name = event.source.getRole(), event.source.name
        except GLib.Error:  # the source went away before the event was read, as old tiles do
            role = name = None
        self.seen.append((event.type, role, name, event.detail1, event.any_data))

    def wait(self, what, test, limit=10):
        deadline = time.time() + limit
        context = GLib.MainContext.default()
        while time.time() < deadline:
            while context.iteration(False):
                pass
            found = [e for e in self.seen if test(e)]
            if found:
                return found
            time.sleep(0.02)
        fail("no event %s; saw %r" % (what, self.seen[-20:]))

    def close(self):
        for kind in self.types:
            pyatspi.Registry.deregisterEventListener(self.on_event, kind)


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


def check_actions(window, trace):
    """Actions do what they say and nothing else: a click clicks; a disabled button and an action index the
    button does not have do nothing. (The AT-SPI bridge answers DoAction before it runs the action, so the
    effect is what a client can check, not the answer.)"""
    prev = find(window, pyatspi.ROLE_PUSH_BUTTON, "Previous image")
    do_named_action(prev, "click")
    wait_trace(trace, "clicked Previous image")
    action = prev.queryAction()
    action.doAction(action.nActions)
    do_named_action(find(window, pyatspi.ROLE_PUSH_BUTTON, "Delete"), "click")
    # A click that does happen afterwards shows that the refused ones had their turn and did nothing.
    do_named_action(prev, "click")
    deadline = time.time() + 10
    while True:
        with open(trace, encoding="utf-8") as f:
            lines = [l.rstrip("\n") for l in f]
        if lines.count("clicked Previous image") == 2:
            break
        if time.time() > deadline:
            fail("the second click never came: %r" % lines)
        time.sleep(0.05)
    if "clicked Delete" in lines or lines.count("clicked Previous image") != 2:
        fail("refused actions had an effect: %r" % lines)
    print("actions: a click clicks; a disabled button and an unknown action index do nothing")


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, capture_output=True, timeout=20)


def caret_moves(events, count):
    return [e[3] for e in events.seen if e[0] == "object:text-caret-moved" and e[2] == "Rename"][-count:]


def check_caret(window, trace):
    """The Rename box holds a Korean name: its caret and selection are read and set in characters, and
    clients hear the caret move, the selection change and the text inserted, by keys and by clients."""
    events = Events("object:text-caret-moved", "object:text-selection-changed", "object:text-changed")
    box = find(window, pyatspi.ROLE_ENTRY, "Rename")
    text = box.queryText()
    name = "사진 한 장.jpg"
    if text.getText(0, -1) != name or text.characterCount != 10 or text.caretOffset != 10:
        fail("the Rename box reads %r, %d characters, caret at %d"
             % (text.getText(0, -1), text.characterCount, text.caretOffset))
    if not text.setCaretOffset(3):
        fail("the caret could not be set")
    events.wait("moving the caret to 3", lambda e: e[0] == "object:text-caret-moved" and e[3] == 3)
    if text.caretOffset != 3 or text.getNSelections() != 0:
        fail("the caret is at %d with %d selections" % (text.caretOffset, text.getNSelections()))
    if not text.setSelection(0, 3, 5):
        fail("the selection could not be set")
    events.wait("changing the selection", lambda e: e[0] == "object:text-selection-changed")
    if text.getNSelections() != 1 or text.getSelection(0) != (3, 5) or text.getText(3, 5) != "한 ":
        fail("the selection is %r of %d" % (text.getSelection(0), text.getNSelections()))
    text.removeSelection(0)
    if text.getNSelections() != 0:
        fail("the selection stayed after it was removed")

    # Keys, as a person edits: Home, Right, Shift+Right.
    box.queryComponent().grabFocus()
    xdotool("search", "--sync", "--onlyvisible", "--name", "^Access Probe$", "windowfocus", "--sync")
    before = len(events.seen)
    xdotool("key", "Home", "Right", "shift+Right")
    events.wait("the caret following the keys",
                lambda e: caret_moves(events, 3) == [0, 1, 2] and len(events.seen) > before)
    if text.getSelection(0) != (1, 2) or text.getText(1, 2) != "진":
        fail("Shift+Right selected %r" % (text.getSelection(0),))

    # A client inserts a syllable (its length in bytes, as ATK counts it): clients hear only that syllable.
    box.queryEditableText().insertText(2, "들", len("들".encode()))
    inserted = events.wait("the inserted syllable", lambda e: e[0].startswith("object:text-changed:insert"))
    if (inserted[-1][3], inserted[-1][4]) != (2, "들"):
        fail("the insertion was told as %r" % (inserted[-1],))
    if text.getText(0, -1) != "사진들 한 장.jpg":
        fail("the Rename box reads %r after the insertion" % text.getText(0, -1))
    events.close()
    print("caret: read, set and followed in characters; selection read and set; an insertion told as itself")


def check_rows(window, trace):
    """A row far outside the rows the list exposes is reached by its number and scrolled into view."""
    rows = find(window, pyatspi.ROLE_LIST_BOX, "Rows")
    table = rows.queryTable()
    if (table.nRows, table.nColumns) != (300, 1):
        fail("the list is a table of %d × %d" % (table.nRows, table.nColumns))
    far = table.getAccessibleAt(250, 0)
    if far is None or far.name != "row 250":
        fail("row 250 is %r" % (far and far.name))
    if any(c is not None and c.name == "row 250" for c in rows):
        fail("row 250 is among the list's children before it is scrolled to")
    if not far.queryComponent().scrollTo(pyatspi.SCROLL_ANYWHERE):
        fail("scrolling row 250 into view was refused")
    deadline = time.time() + 5
    while not any(c is not None and c.name == "row 250" for c in rows):
        if time.time() > deadline:
            fail("row 250 is not among the list's children after scrolling to it")
        time.sleep(0.05)
    lx, ly, lw, lh = rows.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y, w, h = far.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if h <= 0 or y < ly or y + h > ly + lh:
        fail("row 250 lies at %r, outside the list at %r" % ((x, y, w, h), (lx, ly, lw, lh)))
    print("rows: row 250 of 300 reached by number and scrolled into view")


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
