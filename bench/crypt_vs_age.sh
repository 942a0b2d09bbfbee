#!/usr/bin/env bash
# `kestrove-crypt decrypt` next to `age -d` on the same 50 MB age file (work factor 18, so each
# run includes one scrypt), alternating the two, to a file in a temporary folder and to
# /dev/null; then both on a 1-byte file, whose time is all scrypt and start-up, so that the
# difference is what the 50 MB payload costs each. `age` reads the passphrase only from a
# terminal: it runs on a pseudo-terminal.
# Usage: bash bench/crypt_vs_age.sh [build folder] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
rounds="${2:-5}"
crypt="$PWD/$build/kestrove-crypt"
[ -x "$crypt" ] || { echo "build kestrove-crypt first ($crypt)"; exit 1; }
command -v age >/dev/null || { echo "the age command is not installed"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
head -c 50000000 /dev/urandom >"$work/plain"
printf 'bench passphrase\n' >"$work/pw"
"$crypt" encrypt --passphrase-file "$work/pw" "$work/plain" "$work/file.age"
printf 'x' >"$work/tiny"
"$crypt" encrypt --passphrase-file "$work/pw" "$work/tiny" "$work/tiny.age"

python3 - "$crypt" "$work" "$rounds" <<'PY'
import os, pty, select, statistics, subprocess, sys, time
crypt, work, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
passphrase = b"bench passphrase\n"

def age(out, name):
    """age -d on a pseudo-terminal; the passphrase is typed at its prompt."""
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp("age", ["age", "-d", "-o", out, work + "/" + name])
    screen = b""
    typed = False
    while True:
        try:
            ready, _, _ = select.select([fd], [], [], 60)
            data = os.read(fd, 4096) if ready else b""
        except OSError:
            data = b""
        if not data:
            break
        screen += data
        if not typed and b"passphrase" in screen:
            os.write(fd, passphrase)
            typed = True
    _, status, usage = os.wait4(pid, 0)
    os.close(fd)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("age failed: " + screen.decode(errors="replace"))
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime

def ours(out, name):
    start = time.perf_counter()
    p = subprocess.Popen([crypt, "decrypt", "--passphrase-file", work + "/pw", work + "/" + name,
                          out])
    _, status, usage = os.wait4(p.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("kestrove-crypt failed")
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime

# Wall-clock time is what a user waits; processor time (user + system, all threads) moves less
# with the load of a shared machine and so compares the work each program does more steadily.
tools = {"kestrove-crypt decrypt": ours, "age -d": age}
cpu = {}
for label, name, target in (("50 MB, output to a file", "file.age", work + "/out"),
                            ("50 MB, output to /dev/null", "file.age", "/dev/null"),
                            ("1 byte, output to /dev/null", "tiny.age", "/dev/null")):
    runs = {tool: [] for tool in tools}
    for _ in range(rounds):
        for tool, run in tools.items():
            runs[tool].append(run(target, name))
    if target != "/dev/null":
        with open(work + "/plain", "rb") as a, open(target, "rb") as b:
            assert a.read() == b.read(), "decrypted text differs"
    print(f"age file of {label}, work factor 18 ({rounds} rounds, alternating):")
    for tool, r in runs.items():
        wall = [w for w, _ in r]
        cpu[(tool, name)] = statistics.median(c for _, c in r)
        print(f"  {tool:24s} wall median {statistics.median(wall)*1e3:6.0f} ms, best "
              f"{min(wall)*1e3:6.0f} ms; processor median {cpu[(tool, name)]*1e3:6.0f} ms")
print("the 50 MB payload alone (processor time to /dev/null less that of the 1-byte file):")
for tool in tools:
    payload = cpu[(tool, "file.age")] - cpu[(tool, "tiny.age")]
    print(f"  {tool:24s} {payload*1e3:6.0f} ms of processor time")
PY
