#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (build-fuzz) and runs each of them.
#
# By default the run is a gate that gives the same answer for the same code on any machine: each
# target starts from its checked-in corpus (fuzz/corpus/NAME) only, with a fixed seed
# (FUZZ_SEED, 1) and a fixed number of runs (the table below, about 15 s each here; FUZZ_RUNS
# sets one number for all). Nothing it finds along the way is kept.
#
# FUZZ_SECONDS=N makes it an exploratory run instead: N seconds per target, a seed of the
# moment, and a corpus that grows in build-fuzz/corpus/NAME from one such run to the next.
# Whatever it finds is mended and its input added to fuzz/corpus/NAME, so the gate checks it
# from then on.
#
# Names of targets as arguments run only those (bash scripts/fuzz.sh fuzz_age fuzz_ini).
#
# Either way a crash, sanitizer report or failed check fails the run and leaves the input that
# caused it in build-fuzz/artifacts/; replay it with: build-fuzz/fuzz/NAME build-fuzz/artifacts/...
set -euo pipefail
cd "$(dirname "$0")/.."

# Runs per target in the gate: the targets differ a hundredfold in speed.
declare -A GATE_RUNS=(
  [fuzz_cipher]=400000
  [fuzz_codepage]=400000
  [fuzz_commandline]=150000
  [fuzz_filename]=400000
  [fuzz_findnext]=40000
  [fuzz_ini]=120000
  [fuzz_prefstext]=600000
)
default_runs=100000

seconds="${FUZZ_SECONDS:-}"
seed="${FUZZ_SEED:-1}"
dir=build-fuzz
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DKESTROVE_FUZZ=ON -DKESTROVE_WERROR=ON -DKESTROVE_BUILD_TESTS=OFF -DKESTROVE_BUILD_BENCH=OFF \
      >/dev/null
if (($#)); then
  names=("$@")
  cmake --build "$dir" -j"$(nproc)" --target "${names[@]}"
else
  names=()
  for corpus in fuzz/corpus/*/; do names+=("$(basename "$corpus")"); done
  cmake --build "$dir" -j"$(nproc)" --target fuzzers
fi
mkdir -p "$dir/artifacts"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# What else would make two gate runs differ: libFuzzer learns from compared values, pointers
# among them, so where the stack and the heap lie steers it. Random addresses (ASLR) move them,
# and so does the size of the environment and of the command line, which the stack starts
# below: the gate runs each target with addresses fixed (setarch -R), an environment of its own
# and paths relative to the checkout, wherever the checkout is and whatever the caller has set.
# Qt's random hash seed is fixed too, and libFuzzer would reload its corpus folder on a timer.
launch=()
if [ -z "$seconds" ]; then
  launch=(env -i "ASAN_OPTIONS=$ASAN_OPTIONS" "UBSAN_OPTIONS=$UBSAN_OPTIONS" QT_HASH_SEED=0)
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    launch+=(setarch "$(uname -m)" -R)
  else
    echo "fuzz: addresses cannot be fixed here (setarch -R); results may vary slightly"
  fi
fi
failed=()
for name in "${names[@]}"; do
  corpus="fuzz/corpus/$name/"
  log="$dir/$name.log"
  options=(-timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1
           -artifact_prefix="$dir/artifacts/$name-")
  [ -f "fuzz/$name.dict" ] && options+=("-dict=fuzz/$name.dict")
  if [ -n "$seconds" ]; then
    # libFuzzer adds what it finds to the first folder it is given.
    work="$dir/corpus/$name"
    mkdir -p "$work"
    options+=(-max_total_time="$seconds" "$work" "$corpus")
    what="${seconds} s"
  else
    # A fresh copy of the checked-in corpus each time: libFuzzer writes into it.
    work="$dir/gate/$name"
    rm -rf "$work"
    mkdir -p "$work"
    cp "$corpus"* "$work/"
    runs="${FUZZ_RUNS:-${GATE_RUNS[$name]:-$default_runs}}"
    options+=(-seed="$seed" -runs="$runs" -reload=0 "$work")
    what="seed $seed"
  fi
  status=0
  "${launch[@]}" "$dir/fuzz/$name" "${options[@]}" >"$log" 2>&1 || status=$?
  [ -n "$seconds" ] && what="$what, seed $(sed -n 's/^INFO: Seed: //p' "$log" | head -1)"
  if [ "$status" -eq 0 ]; then
    executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    features="$(grep -o 'ft: [0-9]*' "$log" | tail -1)"
    echo "fuzz $name: $executed runs ($what), ${features:-ft: ?}, no failure"
  else
    failed+=("$name")
    echo "fuzz $name: FAILED ($what); the end of its log ($log):"
    tail -n 40 "$log"
    echo "reproducer: $(ls -t "$dir/artifacts/$name-"* 2>/dev/null | head -1)"
  fi
done
if ((${#failed[@]})); then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
