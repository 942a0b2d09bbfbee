#!/usr/bin/env bash
# Saves PNG screenshots of the main window, its menus and every dialog, in English and in Greek,
# for looking at what a user sees: bash scripts/screenshots.sh [OUTPUT_FOLDER]
# (default build/screenshots). Builds the editor first; runs it under its own Xvfb server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(readlink -f "${1:-$root/build/screenshots}")"

if [ -z "${KESTROVE_SHOTS_INNER:-}" ]; then
  bash "$root/scripts/deps.sh"
  cmake -S "$root" -B "$root/build" >/dev/null
  cmake --build "$root/build" -j"$(nproc)" --target kestrove
  mkdir -p "$out"
  export KESTROVE_SHOTS_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$out"
fi

# A window manager draws the title bars, as a user sees them (what does not fit is elided there).
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  sleep 1
fi

export WORK="$(mktemp -d /tmp/kestrove-shots.XXXXXX)"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
export KESTROVE="$root/build/kestrove"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Sorrelwick"
trap 'stop_editor; rm -rf "$WORK"' EXIT
source "$root/tests/e2e/lib.sh"
WAIT_SECONDS=10

window_count() { xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l; }

shot() {
  sleep 0.6
  import -window root "$out/$1.png"
  echo "saved $out/$1.png"
}

# Opens something with keys from the main window, photographs it and closes it with Escape.
dialog_shot() {
  local name="$1"; shift
  local before; before=$(window_count)
  focus "$MAIN"
  keys "$@"
  local i
  for ((i = 0; i < 50; i++)); do [ "$(window_count)" -gt "$before" ] && break; sleep 0.1; done
  shot "$name"
  keys Escape
  sleep 0.3
}

for language in 0 1; do
  tag=$([ "$language" = 0 ] && echo en || echo el)
  printf '[Settings]\nLanguage=%s\n' "$language" >"$XDG_CONFIG_HOME/Sorrelwick/Sorrelwick.ini"
  cp "$root/tests/data/greek.plain" "$WORK/sample.txt"

  start_editor "$WORK/missing file.encr"
  sleep 1.5
  shot "$tag-missing-file-message"
  stop_editor

  start_editor "$WORK/sample.txt"
  MAIN=$(wait_window 'Kestrove$')
  focus "$MAIN"
  shot "$tag-main-window"
  focus "$MAIN"; keys alt Down; shot "$tag-menu-file"; keys Escape Escape
  focus "$MAIN"; keys alt Right Down; shot "$tag-menu-edit"; keys Escape Escape
  focus "$MAIN"; keys alt Right Right Down; shot "$tag-menu-format"; keys Escape Escape
  focus "$MAIN"; keys alt Right Right Right Down; shot "$tag-menu-help"; keys Escape Escape
  dialog_shot "$tag-password" F2
  dialog_shot "$tag-find" ctrl+f
  dialog_shot "$tag-goto" ctrl+g
  # The text area's context menu.
  focus "$MAIN"; xdotool mousemove --window "$MAIN" 120 160 click 3; shot "$tag-context-menu"; keys Escape
  # Go To with a line beyond the text: its message.
  focus "$MAIN"; keys ctrl+g; sleep 0.5; type_text "999"; keys Return; shot "$tag-goto-out-of-range"
  keys Return; sleep 0.3; keys Escape
  # A search text far longer than the message box is wide: the not-found message.
  focus "$MAIN"; keys ctrl+f; sleep 0.5; type_text "$(printf 'nowhere%.0s' {1..25})"; keys Return
  shot "$tag-find-not-found"; keys Return; sleep 0.3; keys Escape
  dialog_shot "$tag-about" F1
  dialog_shot "$tag-open" ctrl+o
  dialog_shot "$tag-font" alt Right Right Down Down Return
  focus "$MAIN"; keys ctrl+End; type_text "x"
  dialog_shot "$tag-save-prompt" ctrl+n
  stop_editor

  start_editor
  MAIN=$(wait_window 'Kestrove$')
  focus "$MAIN"; type_text "new text"
  dialog_shot "$tag-save-as" ctrl+s
  stop_editor
done
