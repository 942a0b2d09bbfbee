# Helpers for the real-window tests: start the editor under the X server that xvfb-run gave us,
# wait for windows by name, type and press keys with xdotool. Sourced by cases.sh.

WAIT_SECONDS=${WAIT_SECONDS:-20}

fail() { echo "FAIL: $*" >&2; exit 1; }

# The window id of the first visible window whose title matches the regular expression $1.
wait_window() {
  local id
  id=$(timeout "$WAIT_SECONDS" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1) || true
  [ -n "$id" ] || fail "no window named '$1' within ${WAIT_SECONDS}s (windows: $(list_windows))"
  echo "$id"
}

# Succeeds while no visible window matches $1, waiting up to WAIT_SECONDS for it to go.
wait_window_gone() {
  local i
  for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window '$1' still open after ${WAIT_SECONDS}s"
}

list_windows() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
    printf '[%s] ' "$(xdotool getwindowname "$w" 2>/dev/null)"
  done
}

# There is no window manager: give a window the keyboard focus ourselves.
focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.2
}

keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.2; }
type_text() { xdotool type --clearmodifiers --delay 40 "$1"; sleep 0.2; }

# Starts the editor with its own settings folder; extra arguments are its command line.
start_editor() {
  "$KESTROVE" "$@" >"$WORK/editor.log" 2>&1 &
  EDITOR_PID=$!
}

stop_editor() {
  [ -n "${EDITOR_PID:-}" ] || return 0
  kill "$EDITOR_PID" 2>/dev/null || true
  wait "$EDITOR_PID" 2>/dev/null || true
  EDITOR_PID=""
}

# Waits until the file's inode or modification time differs from the "inode:mtime" in $2.
wait_file_replaced() {
  local i
  for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
    [ -e "$1" ] && [ "$(stat -c '%i:%Y.%y' "$1")" != "$2" ] && return 0
    sleep 0.1
  done
  fail "$1 was not written within ${WAIT_SECONDS}s"
}

# Presses Ctrl+S in window $1 and waits until the file $2 is written anew.
save_and_wait() {
  local before; before=$(stat -c '%i:%Y.%y' "$2")
  focus "$1"
  keys ctrl+s
  wait_file_replaced "$2" "$before"
}

wait_file_exists() {
  local i
  for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "$1 was not written within ${WAIT_SECONDS}s"
}
