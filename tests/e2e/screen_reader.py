#!/usr/bin/python3
"""What a screen reader gets from the editor over AT-SPI, as Orca asks for it.

Run inside a D-Bus session of its own (dbus-run-session) under an X server:
    screen_reader.py KESTROVE LINES_FILE AGE_FILE AGE_PASSWORD
Starts the accessibility bus and the editor, drives it with xdotool and checks:
  - the text area is named so that its name and role are not the same word twice;
  - each line reads whole when taken run by run of its text attributes (Orca's way);
  - the encoding bar, Go To's balloon and Replace All's count appear as notifications (which
    Orca reads out as they show), the bar with the keys that answer it, and those keys work;
  - a lock puts the focus into a password box inside a group named by the file and "Locked",
    and the unlock gives the focus back to the text before any caret of it is announced.
Prints what failed and exits 1, or exits 0.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

KESTROVE, LINES, AGE, AGE_PASSWORD = sys.argv[1:5]
failures = []
events = []  # (type, role, name, source)


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "80", *names], check=False)


def type_text(text):
    subprocess.run(["xdotool", "type", "--clearmodifiers", "--delay", "60", text], check=False)


def pump(seconds):
    """Lets events arrive for a while."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(predicate, seconds=10):
    """Lets events arrive until `predicate` holds or `seconds` have passed; whether it held."""
    end = time.time() + seconds
    while time.time() < end:
        pump(0.1)
        try:
            if predicate():
                return True
        except Exception:  # an object going away meanwhile
            pass
    return False


def focus_window(win):
    # Without a window manager the window is given the keyboard focus directly.
    if subprocess.run(["xdotool", "windowfocus", "--sync", win], check=False).returncode != 0:
        subprocess.run(["xdotool", "windowfocus", win], check=False)
    pump(0.5)


def on_event(event):
    try:
        events.append((event.type, event.source.getRole(), event.source.name or "", event.source))
    except Exception:  # an object already gone
        pass


def find(root, predicate, depth=0):
    if root is None or depth > 40:
        return None
    try:
        if predicate(root):
            return root
        for child in root:
            found = find(child, predicate, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def editor_app(timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Kestrove":
                return app
        time.sleep(0.2)
    return None


def window_id(title):
    for _ in range(100):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.2)
    return None


def start_editor(*arguments):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    return subprocess.Popen([KESTROVE, *arguments], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def notices_since(start):
    return [name for (kind, role, name, _) in events[start:]
            if kind.startswith("object:state-changed:showing") and role == pyatspi.ROLE_NOTIFICATION]


def document(app):
    return find(app, lambda o: o.getRole() == pyatspi.ROLE_TEXT and o.name == "Document")


def lines_and_notices():
    editor = start_editor(LINES)
    app = editor_app()
    check(app is not None, "the editor is on the accessibility bus")
    if app is None:
        editor.kill()
        return
    win = window_id(r"^lines\.txt - Kestrove$")
    focus_window(win)
    text_area = document(app)
    check(text_area is not None, "a text object named Document (not \"Text\", read \"Text text\")")
    if text_area is None:
        editor.kill()
        return
    text = text_area.queryText()
    whole = text.getText(0, -1)
    offset = 0
    while offset < text.characterCount:
        line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        read, at = "", start
        while at < end:
            _, run_start, run_end = text.getAttributeRun(at, False)
            if not (run_start <= at < run_end):
                check(False, "the attribute run at %d is [%d, %d)" % (at, run_start, run_end))
                break
            read += text.getText(at, min(run_end, end))
            at = min(run_end, end)
        check(read == line, "line read run by run: %r, not %r" % (read, line))
        offset = max(end, offset + 1)

    # The encoding bar: read out with its keys; Alt+K keeps the text, Alt+S switches and types.
    mark = len(events)
    keys("ctrl+End", "eacute")
    pump(1.5)
    bar = [n for n in notices_since(mark) if "Alt+S" in n and "Alt+K" in n]
    check(bar, "the encoding bar read out with Alt+S and Alt+K: %r" % notices_since(mark))
    keys("alt+k")
    pump(1.0)
    check(text.getText(0, -1) == whole, "Alt+K kept the text as it was")
    keys("eacute")
    pump(1.0)
    keys("alt+s")
    pump(1.0)
    check(text.getText(0, -1) == whole + "\u00e9", "Alt+S switched to UTF-8 and typed é")

    # Go To's balloon.
    mark = len(events)
    keys("ctrl+g")
    pump(1.0)
    keys("x")
    pump(1.5)
    check(any("only type a number" in n for n in notices_since(mark)),
          "Go To's balloon read out: %r" % notices_since(mark))
    keys("Escape")
    pump(0.5)
    keys("Escape")
    pump(0.5)

    # Replace All's count: Find what, Replace with, then Tab to Replace All and Space.
    focus_window(win)
    keys("ctrl+h")
    pump(1.0)
    type_text("line")
    keys("Tab")
    type_text("row")
    keys("Tab", "Tab", "Tab", "Tab", "Tab")
    mark = len(events)
    keys("space")
    pump(1.5)
    check(any(n.endswith(": 3") for n in notices_since(mark)),
          "Replace All's count read out: %r" % notices_since(mark))
    keys("Escape")
    pump(0.5)
    editor.kill()
    editor.wait()


def lock_and_unlock():
    editor = start_editor(AGE, "password=" + AGE_PASSWORD)
    app = editor_app()
    win = window_id(r"^notes\.age - Kestrove$")
    if app is None or win is None:
        check(False, "the age document opened")
        editor.kill()
        return
    focus_window(win)
    keys("ctrl+l")

    def focused_box():
        return find(app, lambda o: o.getRole() == pyatspi.ROLE_PASSWORD_TEXT
                    and o.getState().contains(pyatspi.STATE_FOCUSED))
    wait_for(lambda: focused_box() is not None)
    box = focused_box()
    check(box is not None, "the focus in the lock's password box")
    names = []
    parent = box.parent if box is not None else None
    while parent is not None and parent.getRole() != pyatspi.ROLE_APPLICATION:
        if parent.getRole() == pyatspi.ROLE_PANEL:
            names.append(parent.name)
        parent = parent.parent
    check("notes.age, Locked" in names, "a group named \"notes.age, Locked\" around it: %r" % names)

    mark = len(events)
    type_text(AGE_PASSWORD)
    keys("Return")

    def text_focused():
        return document(app).getState().contains(pyatspi.STATE_FOCUSED)
    check(wait_for(text_focused), "the focus back in the text after the unlock")
    pump(0.5)
    focused = False
    for kind, role, name, _ in events[mark:]:
        if role != pyatspi.ROLE_TEXT or name != "Document":
            continue
        if kind.startswith("object:state-changed:focused") or kind == "focus:":
            focused = True
        if kind.startswith("object:text-caret-moved") and not focused:
            check(False, "the text's caret announced before the text had the focus")
            break
    check(focused, "the text's focus announced after the unlock")
    editor.kill()
    editor.wait()


def main():
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    try:
        for kind in ("object:state-changed:showing", "object:state-changed:focused", "focus:",
                     "object:text-caret-moved"):
            pyatspi.Registry.registerEventListener(on_event, kind)
        lines_and_notices()
        lock_and_unlock()
    finally:
        bus.terminate()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
