#!/usr/bin/env bash
# `kestrove-crypt decrypt` next to `age -d` on the same 50 MB age file (work factor 18, so each
# run includes one scrypt), alternating the two, to a file in a temporary folder and to
# /dev/null. `age` reads the passphrase only from a terminal: it runs on a pseudo-terminal.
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

python3 - "$crypt" "$work" "$rounds" <<'PY'
import os, pty, select, statistics, subprocess, sys, time
crypt, work, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
passphrase = b"bench passphrase\n"

def age(out):
    """age -d on a pseudo-terminal; the passphrase is typed at its prompt."""
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp("age", ["age", "-d", "-o", out, work + "/file.age"])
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
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("age failed: " + screen.decode(errors="replace"))
    return time.perf_counter() - start

def ours(out):
    start = time.perf_counter()
    subprocess.run([crypt, "decrypt", "--passphrase-file", work + "/pw", work + "/file.age", out],
                   check=True)
    return time.perf_counter() - start

for target in (work + "/out", "/dev/null"):
    times = {"kestrove-crypt decrypt": [], "age -d": []}
    for _ in range(rounds):
        times["kestrove-crypt decrypt"].append(ours(target))
        times["age -d"].append(age(target))
    if target != "/dev/null":
        with open(work + "/plain", "rb") as a, open(target, "rb") as b:
            assert a.read() == b.read(), "decrypted text differs"
    print(f"50 MB age file, work factor 18, output to {'a file' if target != '/dev/null' else '/dev/null'}"
          f" ({rounds} rounds, alternating):")
    for name, t in times.items():
        print(f"  {name:24s} median {statistics.median(t)*1e3:7.0f} ms   best {min(t)*1e3:7.0f} ms")
PY
