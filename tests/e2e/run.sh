#!/usr/bin/env bash
# Runs one real-window test case: bash run.sh CASE PATH/TO/kestrove
# Starts its own X server with xvfb-run; exits 77 (skipped) when no X server can be started.
set -euo pipefail
case_name="$1"
export KESTROVE="$(readlink -f "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
export KESTROVE_E2E_DIR="$here"

if [ -z "${KESTROVE_E2E_INNER:-}" ]; then
  if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "SKIP: xvfb-run or xdotool is not installed"; exit 77
  fi
  if ! xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" true >/dev/null 2>&1; then
    echo "SKIP: no X server could be started"; exit 77
  fi
  export KESTROVE_E2E_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
fi

export WORK="$(mktemp -d /tmp/kestrove-e2e.XXXXXX)"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
trap 'stop_editor; chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT

source "$here/lib.sh"
source "$here/cases.sh"
"case_$case_name"
echo "PASS: $case_name"
