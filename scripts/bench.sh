#!/usr/bin/env bash
# Builds the benchmarks (and the program they start) in Release and runs them. Extra arguments go to Google Benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
source "$root/scripts/env.sh"

build="$root/build/bench"
cmake -S "$root" -B "$build" "${cmake_common[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DTAVRIN_BUILD_TESTS=OFF -DTAVRIN_BUILD_BENCH=ON
cmake --build "$build" --target tavrin_bench
# Debian builds its Google Benchmark library without NDEBUG, so the library
# prints "***WARNING*** Library was built as DEBUG". That is about the
# library's own build: the code it times here is ours, built in Release.
echo "Note: a \"Library was built as DEBUG\" warning below is about Debian's benchmark library, not our Release build."
# The start-up benchmark opens the program's window: it needs a display.
with_display "$build/bench/tavrin_bench" "$@"
