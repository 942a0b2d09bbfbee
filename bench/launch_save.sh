#!/usr/bin/env bash
# Launch -> window shown -> whole file in, then one typed character -> Ctrl+S written, for a
# 1 KB file and for large ones, with the editor's peak memory (VmHWM) once shown, once the whole
# file is in and once saved. Prints figures; asserts nothing.
# A plain file shows its first screen and is read on in the background, read-only until it is
# all in: it is in once a typed character lands (the title gains its "*"). An ".encr" file is
# read whole before it shows. The window is looked for every 10 ms (xdotool's own --sync waits
# half a second between looks).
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
  local file="$1" start shown loaded typed written pid id peak peak_shown peak_loaded size
  start=$(now_ms)
  if [ -n "${ENCR_PASSWORD:-}" ]; then
    "$editor" "$file" "password=$ENCR_PASSWORD" >"$work/log" 2>&1 &
  else
    "$editor" "$file" >"$work/log" 2>&1 &
  fi
  pid=$!
  local title="$(basename "$file") - Kestrove"
  id=""
  for _ in $(seq 6000); do
    id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.01
  done
  shown=$(now_ms)
  peak_shown=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  # The view takes typing once the whole file is in; a character typed before is dropped.
  for _ in $(seq 6000); do
    xdotool key --window "$id" x
    case "$(xdotool getwindowname "$id")" in \**) break ;; esac
    sleep 0.01
  done
  loaded=$(now_ms)
  peak_loaded=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
  local before; before=$(stat -c '%Y.%y' "$file")
  typed=$(now_ms)
  xdotool key --clearmodifiers ctrl+s
  for _ in $(seq 6000); do
    [ "$(stat -c '%Y.%y' "$file")" != "$before" ] && break
    sleep 0.05
  done
  written=$(now_ms)
  peak=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  printf '%-10s launch->shown %5d ms, ->loaded %6d ms; Ctrl+S->written %6d ms; peak MiB: shown %5d, loaded %5d, saved %5d\n' \
         "$(basename "$file")" $((shown - start)) $((loaded - start)) $((written - typed)) \
         "$peak_shown" "$peak_loaded" "$peak"
}

ext=txt
[ -n "${ENCR_PASSWORD:-}" ] && ext=encr
make_file 1000 "$work/1KB.$ext"
measure "$work/1KB.$ext"
for mb in ${sizes[@]}; do
  make_file $((mb * 1000 * 1000)) "$work/${mb}MB.$ext"
  measure "$work/${mb}MB.$ext"
done
