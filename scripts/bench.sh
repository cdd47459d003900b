#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them. Extra arguments go to Google Benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
source "$root/scripts/env.sh"

build="$root/build/bench"
cmake -S "$root" -B "$build" "${cmake_common[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DTAVRIN_BUILD_TESTS=OFF -DTAVRIN_BUILD_BENCH=ON
cmake --build "$build" --target tavrin_bench
"$build/bench/tavrin_bench" "$@"
