#!/usr/bin/env bash
# Builds the editor and starts it; any arguments (a file, "password=...") are passed on.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target kestrove
exec "$root/build/kestrove" "$@"
