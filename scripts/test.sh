#!/usr/bin/env bash
# Builds everything and runs every test: the test suite, the same suite built with the address
# and undefined-behaviour sanitizers (scripts/sanitize.sh), and each fuzz target for a bounded
# time (scripts/fuzz.sh). Each build treats compiler warnings as errors (KESTROVE_WERROR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVE_WERROR=ON
cmake --build build -j"$(nproc)"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
bash scripts/sanitize.sh
bash scripts/fuzz.sh
