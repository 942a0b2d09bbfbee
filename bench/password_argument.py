# How long "password=" stays readable in /proc/PID/cmdline once the editor has started: the
# editor is started RUNS times (under the X server of $DISPLAY) and its command line read in a
# loop from the moment it runs until the password is blanked, as any user's process could.
# Prints figures; asserts nothing.
#   python3 bench/password_argument.py build/kestrove [RUNS]
import os
import statistics
import subprocess
import sys
import tempfile
import time

binary = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
home = tempfile.mkdtemp()
env = dict(os.environ, XDG_CONFIG_HOME=home, XDG_STATE_HOME=home)
readable = []
for _ in range(runs):
    start = time.perf_counter()
    editor = subprocess.Popen([binary, os.path.join(home, 'none.encr'), 'password=hunter2-secret'],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = False
    while time.perf_counter() - start < 5:
        try:
            with open('/proc/%d/cmdline' % editor.pid, 'rb') as f:
                shown = b'hunter2' in f.read()
        except OSError:
            break
        if shown:
            seen = True
        elif seen:
            readable.append((time.perf_counter() - start) * 1000)
            break
    editor.kill()
    editor.wait()
readable.sort()
print('%d of %d starts seen: password readable for %.1f ms at least, %.1f ms half the time, '
      '%.1f ms at most' % (len(readable), runs, readable[0], statistics.median(readable),
                           readable[-1]))
