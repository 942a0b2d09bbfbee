#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (build-fuzz) and runs each for a bounded time
# (FUZZ_SECONDS, 20 by default), starting from its checked-in corpus in fuzz/corpus/NAME. New
# inputs go to build-fuzz/corpus/NAME, never into the source tree. A crash, sanitizer report or
# failed check fails the run and leaves the input that caused it in build-fuzz/artifacts/;
# replay it with: build-fuzz/fuzz/NAME build-fuzz/artifacts/NAME-crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
dir=build-fuzz
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DKESTROVE_FUZZ=ON -DKESTROVE_BUILD_TESTS=OFF -DKESTROVE_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target fuzzers
mkdir -p "$dir/artifacts"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for corpus in fuzz/corpus/*/; do
  name="$(basename "$corpus")"
  work="$dir/corpus/$name"
  log="$dir/$name.log"
  mkdir -p "$work"
  options=()
  [ -f "fuzz/$name.dict" ] && options+=("-dict=fuzz/$name.dict")
  if "$dir/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
       -print_final_stats=1 -artifact_prefix="$PWD/$dir/artifacts/$name-" "${options[@]}" \
       "$work" "$corpus" >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    units="$(ls "$work" | wc -l)"
    echo "fuzz $name: $runs runs in ${seconds} s, corpus $units inputs, no failure"
  else
    failed+=("$name")
    echo "fuzz $name: FAILED; the end of its log ($log):"
    tail -n 40 "$log"
    echo "reproducer: $(ls -t "$dir/artifacts/$name-"* 2>/dev/null | head -1)"
  fi
done
if ((${#failed[@]})); then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
