#!/usr/bin/python3
"""Locks sent at random moments during the editor's long jobs, in the real window.

    dbus-run-session -- /usr/bin/python3 bench/lock_during_jobs.py build/kestrove JOB [RUNS [MB]]

JOB is one of: find, replace, save, lineends, convert, agesave, ageopen. A text of MB megabytes
(1024 unless given) is made and opened encrypted (".encr", an age file for the age jobs). Each
run starts the job by keyboard (or by AT-SPI where a button has no key), sends a lock at a random
moment within the job's span (measured once before the runs), alternately Ctrl+L and the screen
saver's ActiveChanged signal on the session bus, waits for the lock panel, unlocks and undoes
what the job changed. At the end the text is saved and the file is decrypted and compared with
what the runs must have left. Needs Xvfb, xdotool, pyatspi and kestrove-crypt beside the editor.
Prints one line of figures: runs, locks sent while the job ran, crashes, the check of the bytes.
"""
import os
import random
import subprocess
import sys
import tempfile
import time

import pyatspi

PASSWORD = "lock stress 7"
NEEDLE = "needle in the hay"


def run(*args, **kw):
    return subprocess.run(args, check=True, **kw)


def xdo(*args):
    subprocess.run(["xdotool", *args], check=False, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def keys(*names):
    xdo("key", "--clearmodifiers", "--delay", "40", *names)


def type_text(text):
    xdo("type", "--clearmodifiers", "--delay", "20", text)


def window_named(pattern, timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.1)
    return None


class Editor:
    def __init__(self, binary, path, password_file, work):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   XDG_CONFIG_HOME=os.path.join(work, "config"))
        self.log = open(os.path.join(work, "editor.log"), "w")
        self.proc = subprocess.Popen([binary, "--password-file", password_file, path], env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        name = os.path.basename(path).replace(".", "\\.")
        self.win = window_named("^%s - Kestrove$" % name, 300)
        if not self.win:
            raise SystemExit("no window")
        self.focus()

    def alive(self):
        return self.proc.poll() is None

    def focus(self):
        xdo("windowfocus", "--sync", self.win)

    def app(self):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app and app.get_process_id() == self.proc.pid:
                    return app
            except Exception:
                pass
        return None

    def find(self, predicate):
        app = self.app()
        if not app:
            return None
        todo = [app]
        while todo:
            node = todo.pop()
            try:
                if predicate(node):
                    return node
                if node.getRole() == pyatspi.ROLE_TEXT:
                    continue  # the text view's own pieces are not ours to walk
                todo.extend(c for c in node if c is not None)
            except Exception:
                continue
        return None

    def locked(self):
        def is_panel_label(node):
            return (node.getRole() == pyatspi.ROLE_LABEL and node.name == "Locked" and
                    node.getState().contains(pyatspi.STATE_SHOWING))
        return self.find(is_panel_label) is not None

    def press(self, button_name):
        button = self.find(lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and
                           n.name == button_name and n.getState().contains(pyatspi.STATE_SHOWING))
        if button is None:
            return False
        button.queryAction().doAction(0)
        return True

    def wait(self, condition, timeout):
        end = time.time() + timeout
        while time.time() < end:
            if not self.alive():
                return False
            if condition():
                return True
            time.sleep(0.05)
        return False


def send_lock(editor, by_signal):
    if by_signal:
        run("dbus-send", "--session", "--type=signal", "/org/freedesktop/ScreenSaver",
            "org.freedesktop.ScreenSaver.ActiveChanged", "boolean:true")
    else:
        # The main window's shortcut; while a job holds the window's input it is dropped, and
        # pressed again once the job is done.
        editor.focus()
        keys("ctrl+l")


def lock_landed(editor, by_signal, span):
    if editor.wait(editor.locked, span + 5):
        return True
    if not by_signal:
        send_lock(editor, False)
    return editor.wait(editor.locked, 120)


def make_text(path, megabytes):
    line = b"line %09d of the hay stack, some words to search through\n"
    with open(path, "wb") as out:
        chunk = b"".join(line % i for i in range(20000))
        remaining = megabytes << 20
        while remaining > len(chunk):
            out.write(chunk)
            remaining -= len(chunk)
        out.write((NEEDLE + "\n").encode())


# What each job's keys are, and how a run puts the text back.
def start_find(editor, n):
    keys("ctrl+Home", "F3")


def start_replace(editor, n):
    keys("ctrl+h")
    dialog = window_named("^Replace$", 10)
    if dialog:
        xdo("windowfocus", "--sync", dialog)
    keys("ctrl+a")
    type_text("line")
    keys("Tab", "ctrl+a")
    type_text("LINE")
    editor.press("Replace All")


def start_save(editor, n):
    keys("ctrl+Home")
    type_text("x")
    keys("ctrl+s")


def start_lineends(editor, n):
    keys("alt+o", "l", "1")


def start_convert(editor, n):
    keys("alt+o", "e", "c", "1" if n % 2 == 0 else "2")


JOBS = {
    "find": (start_find, False),
    "replace": (start_replace, True),
    "save": (start_save, False),
    "lineends": (start_lineends, True),
    "convert": (start_convert, False),
    "agesave": (start_save, False),
}


def unlock(editor):
    editor.focus()
    keys("ctrl+a", "BackSpace")
    type_text(PASSWORD)
    keys("Return")
    return editor.wait(lambda: not editor.locked(), 60)


def say(*a):
    if os.environ.get("LOCKSTRESS_DEBUG"):
        print(*a, file=sys.stderr, flush=True)


def main():
    binary, job = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    megabytes = int(sys.argv[4]) if len(sys.argv) > 4 else 1024
    crypt = os.path.join(os.path.dirname(os.path.abspath(binary)), "kestrove-crypt")
    work = tempfile.mkdtemp(prefix="kestrove-lockstress-")
    display = ":%d" % random.randint(20, 90)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = display
    for _ in range(100):
        if subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0:
            break
        time.sleep(0.1)
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stderr=subprocess.DEVNULL)
    editor = None
    try:
        age = job.startswith("age")
        plain = os.path.join(work, "text")
        make_text(plain, megabytes)
        pw = os.path.join(work, "pw")
        with open(pw, "w") as f:
            f.write(PASSWORD)
        path = os.path.join(work, "notes.age" if age else "notes.encr")
        env = dict(os.environ, KESTROVE_CRYPT_TEST_WORK_FACTOR="10")
        run(crypt, "encrypt", "--passphrase-file", pw, plain, path, env=env)
        say("made", path)
        editor = Editor(binary, path, pw, work)
        say("window", editor.win, "app", editor.app())
        time.sleep(1)
        start, undo = JOBS[job]
        if job == "find":
            keys("ctrl+f")
            dialog = window_named("^Find$", 10)
            type_text(NEEDLE)
            keys("Escape")
            editor.focus()
        # The job's span, measured once: a lock sent right after the job's keys waits for the
        # job, so the time until the panel shows, less the time a lock takes on its own.
        def time_to_lock(with_job):
            editor.focus()
            t0 = time.time()
            if with_job:
                start(editor, 0)
            send_lock(editor, True)
            editor.wait(editor.locked, 300)
            took = time.time() - t0
            unlock(editor)
            if with_job and undo:
                editor.focus()
                keys("ctrl+z")
            return took
        alone = time_to_lock(False)
        say("a lock alone", alone)
        span = max(time_to_lock(True) - alone, 0.2)
        say("span", span)
        landed = crashes = failures = 0
        for n in range(runs):
            editor.focus()
            t0 = time.time()
            delay = random.uniform(0, span)
            start(editor, n)
            time.sleep(max(0.0, t0 + delay - time.time()))
            if time.time() - t0 <= span:
                landed += 1
            send_lock(editor, n % 2 == 1)
            if not lock_landed(editor, n % 2 == 1, span):
                if not editor.alive():
                    crashes += 1
                    break
                failures += 1
                print("run %d: no lock" % n, flush=True)
                continue
            if not unlock(editor):
                if not editor.alive():
                    crashes += 1
                    break
                failures += 1
                print("run %d: no unlock" % n, flush=True)
                continue
            if undo:
                editor.focus()
                keys("ctrl+z")
        check = "not reached"
        if editor.alive():
            editor.focus()
            before = os.stat(path).st_mtime_ns
            keys("ctrl+End")
            type_text("END")
            keys("ctrl+s")
            editor.wait(lambda: os.stat(path).st_mtime_ns != before, 300)
            time.sleep(2)
            out = os.path.join(work, "saved")
            run(crypt, "decrypt", "--passphrase-file", pw, path, out)
            with open(plain, "rb") as f:
                original = f.read()
            with open(out, "rb") as f:
                saved = f.read()
            check = verify(job, original, saved)
            os.remove(out)
        print("%s: %d MB, %d runs, %d locks sent during the job (span %.2f s), crashes %d, "
              "runs without a lock or unlock %d, saved bytes: %s" %
              (job, megabytes, runs, landed, span, crashes, failures, check), flush=True)
    finally:
        if editor and editor.alive():
            editor.proc.kill()
        bus.kill()
        xvfb.kill()
        subprocess.run(["rm", "-rf", work])


def verify(job, original, saved):
    """What the text must be after the runs: each job's change undone, or kept where it stays."""
    if not saved.endswith(b"END"):
        return "FAIL (the last typing is missing)"
    saved = saved[:-3]
    if job in ("save", "agesave"):
        body = saved.lstrip(b"x")
        return "as expected (%d typed)" % (len(saved) - len(body)) if body == original else "FAIL"
    return "as expected" if saved == original else "FAIL"


if __name__ == "__main__":
    main()
