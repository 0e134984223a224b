#!/usr/bin/env python3
"""Works a whole clean-up through the accessibility bus alone, as a screen
reader user would: no pointer, no keys. Checks on the way what a reader
announces: window roles, the item group, the toolbar's buttons, the alert and
where the keyboard focus goes after it.

    atspi_cleanup.py RUN_FOLDER STATE_FOLDER

Then, once the run's scripts ended and the run is recorded, opens the History
window with Ctrl+H and reads the run from its list.

Exits 0 on success; prints what failed otherwise.
"""
import os
import subprocess
import sys
import time

import pyatspi

MAIN_TITLE = "Helvane Purgely™"
PROGRESS_TITLE = "Progress..."
TOOLBAR = ["Exit", "Continue", "Options", "About", "Help", "Check All", "Uncheck All"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # a node that went away while it was read
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail("timed out waiting for " + what + " (focus on '%s')" % focused_window_title())


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "Purgely":
            return app
    return None


def top_window(app, name):
    for window in app:
        if window is not None and window.name == name and showing(window):
            return window
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def descendants(root, predicate):
    return pyatspi.findAllDescendants(root, predicate)


def one(root, role, name):
    found = descendants(root, lambda n: n.getRole() == role and n.name == name)
    if len(found) != 1:
        fail("expected one %s named '%s', found %d" % (pyatspi.Role(role), name, len(found)))
    return found[0]


def act(node, action):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        fail("'%s' has no %s action, only %s" % (node.name, action, names))
    actions.doAction(names.index(action))


def focused_window_title():
    result = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"],
                            capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else ""


def main():
    run_folder = sys.argv[1]
    record = os.path.join(run_folder, "launched.txt")

    app = wait_for("the program on the accessibility bus", application)
    main_window = wait_for("the main window", lambda: top_window(app, MAIN_TITLE))
    if main_window.getRole() != pyatspi.ROLE_FRAME:
        fail("the main window is announced as %s, not a frame" % main_window.getRoleName())

    # Each toolbar button is met once, as a push button.
    for label in TOOLBAR:
        one(main_window, pyatspi.ROLE_PUSH_BUTTON, label)
    pictures = descendants(main_window, lambda n: n.name in TOOLBAR and
                           n.getRole() != pyatspi.ROLE_PUSH_BUTTON)
    if pictures:
        fail("toolbar faces still read as %s" % [(p.name, p.getRoleName()) for p in pictures])

    # The nine items are the group's own, in table order.
    group = one(main_window, pyatspi.ROLE_PANEL, "Purgely Options")
    items = [child for child in group if child.getRole() == pyatspi.ROLE_CHECK_BOX]
    if len(items) != 9:
        fail("the item group holds %d check boxes, not 9" % len(items))
    boxes = descendants(main_window, lambda n: n.getRole() == pyatspi.ROLE_CHECK_BOX)
    if [b.name for b in boxes] != [i.name for i in items]:
        fail("item boxes outside the group: %s" % [b.name for b in boxes])

    # Continue with nothing ticked: an alert, and after OK the main window
    # has the keyboard again.
    continue_button = one(main_window, pyatspi.ROLE_PUSH_BUTTON, "Continue")
    act(continue_button, "Press")
    alert = wait_for("the error alert", lambda: top_window(app, "Error!!!"))
    if alert.getRole() != pyatspi.ROLE_ALERT:
        fail("the message box is announced as %s" % alert.getRoleName())
    act(one(alert, pyatspi.ROLE_PUSH_BUTTON, "OK"), "Press")
    wait_for("the alert to close", lambda: top_window(app, "Error!!!") is None)
    wait_for("the keyboard focus back on the main window after the alert",
             lambda: focused_window_title() == MAIN_TITLE, 10.0)

    # Tick the first item, Continue, Start, Done.
    first = items[0]
    act(first, "Toggle")
    wait_for("the first item ticked",
             lambda: first.getState().contains(pyatspi.STATE_CHECKED), 10.0)
    act(continue_button, "Press")
    progress = wait_for("the progress dialog", lambda: top_window(app, PROGRESS_TITLE))
    if progress.getRole() != pyatspi.ROLE_DIALOG:
        fail("the progress dialog is announced as %s" % progress.getRoleName())
    act(one(progress, pyatspi.ROLE_PUSH_BUTTON, "Start"), "Press")
    wait_for("the first item's batch file to run",
             lambda: os.path.exists(record) and os.path.getsize(record) > 0)
    done = wait_for("the Done button", lambda: [b for b in descendants(
        progress, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Done")
        if showing(b)])
    act(done[0], "Press")
    wait_for("the progress dialog to close", lambda: top_window(app, PROGRESS_TITLE) is None)
    wait_for("the keyboard focus back on the main window after the progress dialog",
             lambda: focused_window_title() == MAIN_TITLE, 10.0)
    print("ticked '%s', pressed Continue, Start and Done by their actions" % first.name)

    # The program followed the run's script to its end and recorded it.
    runs = os.path.join(sys.argv[2], "Purgely", "runs")
    wait_for("the run to be recorded", lambda: os.path.exists(runs) and
             any("\twindow\t1=cleaned/" in line for line in open(runs)))
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+h"], check=True)
    history = wait_for("the History window", lambda: top_window(app, "Clean-up History"))
    lists = descendants(history, lambda n: n.name == "Clean-up runs" and n.getRole() in (
        pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST))
    if len(lists) != 1:
        fail("expected the list 'Clean-up runs' in the History window, found %s" % [
            (n.name, n.getRoleName()) for n in descendants(history, lambda n: True)])
    runs_list = lists[0]
    cells = wait_for("a run in the History list", lambda: [
        cell.name for cell in descendants(runs_list, lambda n: n.getRole() in (
            pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM, pyatspi.ROLE_LIST_ITEM))])
    for expected in ("Window", first.name, "Cleaned"):
        if expected not in cells:
            fail("the History list does not read '%s': %s" % (expected, cells))
    act(one(history, pyatspi.ROLE_PUSH_BUTTON, "Close"), "Press")
    wait_for("the History window to close", lambda: top_window(app, "Clean-up History") is None)
    print("the History window reads the run: %s" % cells)


if __name__ == "__main__":
    main()
