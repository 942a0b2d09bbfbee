#!/usr/bin/env bash
# Launch -> window shown -> one typed character -> Ctrl+S written, for a 1 KB file and for large
# ones, with the editor's peak memory (VmHWM) once shown and once saved. Prints figures; asserts
# nothing. The half second waited after the window shows is not counted in launch->written.
#   bash bench/launch_save.sh PATH/TO/kestrove [MB ...]     (default sizes: 10 50)
# With ENCR_PASSWORD set, the files are ".encr" files opened with that password on the command
# line (decrypted when shown, encrypted when saved).
# Runs under its own X server (xvfb-run) and drives the window with xdotool.
set -euo pipefail
if [ -z "${KESTROVE_BENCH_INNER:-}" ]; then
  export KESTROVE_BENCH_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
fi
editor="$(readlink -f "$1")"; shift
sizes=("${@:-10 50}")
work="$(mktemp -d /tmp/kestrove-launch.XXXXXX)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

# Prose in CR LF lines of about 80 characters.
make_file() {
  python3 - "$1" "$2" <<'PY'
import random, sys
size, path = int(sys.argv[1]), sys.argv[2]
words = [b"\xe1\xf0\xfc", b"editor", b"\xe8\xdc\xeb\xe1\xf3\xf3\xe1", b"text", b"of", b"password"]
random.seed(7)
line = b" ".join(random.choice(words) for _ in range(12)) + b".\r\n"
with open(path, "wb") as f:
    f.write((line * (size // len(line) + 1))[:size])
PY
}

now_ms() { date +%s%3N; }

measure() {
  local file="$1" start shown written pid id peak peak_shown
  start=$(now_ms)
  if [ -n "${ENCR_PASSWORD:-}" ]; then
    "$editor" "$file" "password=$ENCR_PASSWORD" >"$work/log" 2>&1 &
  else
    "$editor" "$file" >"$work/log" 2>&1 &
  fi
  pid=$!
  id=$(timeout 60 xdotool search --sync --onlyvisible --name "$(basename "$file") - Kestrove" | head -1)
  shown=$(now_ms)
  # The text is set before the window shows; half a second covers its first pictures.
  sleep 0.5
  peak_shown=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  local before; before=$(stat -c '%Y.%y' "$file")
  xdotool key --clearmodifiers x ctrl+s
  for _ in $(seq 600); do
    [ "$(stat -c '%Y.%y' "$file")" != "$before" ] && break
    sleep 0.05
  done
  written=$(($(now_ms) - 500))
  peak=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  printf '%-8s launch->shown %6d ms, launch->written %6d ms, peak shown %4d MiB, saved %4d MiB\n' \
         "$(basename "$file")" $((shown - start)) $((written - start)) "$peak_shown" "$peak"
}

ext=txt
[ -n "${ENCR_PASSWORD:-}" ] && ext=encr
make_file 1000 "$work/1KB.$ext"
measure "$work/1KB.$ext"
for mb in ${sizes[@]}; do
  make_file $((mb * 1000 * 1000)) "$work/${mb}MB.$ext"
  measure "$work/${mb}MB.$ext"
done
