#!/usr/bin/env bash
# Launch -> text shown, and peak memory, of Kestrove beside two other editors from Debian,
# FeatherPad and Mousepad, on the same prose files under one X server. Runs alternate between the
# editors (A B C A B C ...); prints every run, then medians and the ratio of each editor to
# Kestrove from this run. Prints figures; asserts nothing. An editor that is not installed is
# skipped.
#   bash bench/launch_peers.sh PATH/TO/kestrove [RUNS [MB ...]]    (default: 3 runs, 10 and 50 MB)
# Needs: xvfb, g++ and libx11-dev (to build bench/peers/xwatch.cpp and prose_gen.cpp).
# The other editors are not project dependencies; install them with
#   apt-get install featherpad mousepad
# Mousepad is told the files' code page (else it asks); FeatherPad guesses one (ISO-8859-15 here),
# which changes the letters drawn, not the work.
# "Shown" is the moment after which the window's picture stays as it finally is (xwatch.cpp);
# "peak" is the editor's VmHWM at that moment. Mousepad needs about a minute for 50 MB here.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${KESTROVE_BENCH_INNER:-}" ]; then
  export KESTROVE_BENCH_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
fi
editor="$(readlink -f "$1")"
runs="${2:-3}"
shift $(( $# >= 2 ? 2 : 1 ))
sizes=("${@:-10 50}")
work="$(mktemp -d /tmp/kestrove-peers.XXXXXX)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1
mkdir -p "$HOME"

g++ -O2 "$here/peers/xwatch.cpp" -o "$work/xwatch" -lX11
g++ -O2 "$here/peers/prose_gen.cpp" -o "$work/prose_gen"

# name, command (FILE stands for the file), window title to wait for (FILE as above)
names=(kestrove)
declare -A command title
command[kestrove]="$editor FILE"; title[kestrove]="FILENAME - Kestrove"
if command -v featherpad >/dev/null; then
  names+=(featherpad); command[featherpad]="featherpad --standalone FILE"; title[featherpad]="FILE"
else
  echo "featherpad not installed: skipped"
fi
if command -v mousepad >/dev/null; then
  names+=(mousepad); command[mousepad]="mousepad --disable-server --encoding=WINDOWS-1253 FILE"; title[mousepad]="FILENAME"
else
  echo "mousepad not installed: skipped"
fi

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for mb in ${sizes[@]}; do
  "$work/prose_gen" "$work" "$mb"
  file="$work/prose_${mb}M.txt"
  for run in $(seq "$runs"); do
    for name in "${names[@]}"; do
      cmd="${command[$name]//FILE/$file}"
      want="${title[$name]//FILENAME/$(basename "$file")}"
      want="${want//FILE/$file}"
      # The profile is fresh for every run: no session, recent files or window size to restore.
      rm -rf "$HOME"; mkdir -p "$HOME"
      line=$("$work/xwatch" "$want" 2000 180 1.5 "$work/shot.ppm" -- $cmd 2>/dev/null || true)
      shown=$(sed -n 's/.*text_ms=\([-0-9]*\).*/\1/p' <<<"$line")
      peak=$(sed -n 's/.*peak_MiB=\([-0-9]*\).*/\1/p' <<<"$line")
      printf '%-4s MB run %d %-10s shown %6s ms  peak %5s MiB\n' "$mb" "$run" "$name" "$shown" "$peak"
      echo "$mb $name $shown $peak" >>"$work/results"
    done
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "medians (ratio to kestrove)"
for mb in ${sizes[@]}; do
  base_t=$(awk -v m="$mb" '$1 == m && $2 == "kestrove" && $3 >= 0 { print $3 }' "$work/results" | median)
  base_p=$(awk -v m="$mb" '$1 == m && $2 == "kestrove" && $4 >= 0 { print $4 }' "$work/results" | median)
  for name in "${names[@]}"; do
    t=$(awk -v m="$mb" -v n="$name" '$1 == m && $2 == n && $3 >= 0 { print $3 }' "$work/results" | median)
    p=$(awk -v m="$mb" -v n="$name" '$1 == m && $2 == n && $4 >= 0 { print $4 }' "$work/results" | median)
    printf '%-4s MB %-10s shown %7s ms (x%s)  peak %5s MiB (x%s)  peak/file %s\n' "$mb" "$name" \
      "$t" "$(awk -v a="$t" -v b="$base_t" 'BEGIN { if (b > 0 && a != "-") printf "%.2f", a / b; else print "-" }')" \
      "$p" "$(awk -v a="$p" -v b="$base_p" 'BEGIN { if (b > 0 && a != "-") printf "%.2f", a / b; else print "-" }')" \
      "$(awk -v p="$p" -v m="$mb" 'BEGIN { if (p != "-") printf "%.2f", p / m; else print "-" }')"
  done
done
