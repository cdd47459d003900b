#!/usr/bin/env bash
# Builds the benchmarks (and the program they start) in Release and runs them. Extra arguments go to Google Benchmark.
# With --smoke first, runs every benchmark once instead, in the test build
# (scripts/test.sh's, which holds the benchmarks: CI runs this after it), and
# fails when one reports an error, the framework reports a failed assertion
# or a leaked object, or the run does not end cleanly; its figures mean
# nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
source "$root/scripts/env.sh"
# The start-up benchmark also starts the Windows program and its minimal
# window under Wine: the Windows build makes them (at once when they are up
# to date).
"$root/scripts/build-windows.sh" Tavrin3 tavrin_minimal_window

if [ "${1:-}" = "--smoke" ]; then
    shift
    build="$suite_build_folder"
    cmake -S "$root" -B "$build" "${cmake_common[@]}" "${suite_build[@]}"
    cmake --build "$build" --target tavrin_bench
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
    # One iteration, one repetition, one turn, one idle span each (bench/BenchRuns.h).
    export TAVRIN_BENCH_SMOKE=1
    output=$(mktemp)
    trap 'rm -f "$output"' EXIT
    status=0
    with_display "$build/bench/tavrin_bench" --benchmark_min_time=0 "$@" 2>&1 | tee "$output" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "The benchmark run did not end cleanly (exit status $status)." >&2
        exit 1
    fi
    if grep -q "ERROR OCCURRED" "$output"; then
        echo "Benchmarks that reported an error:" >&2
        grep "ERROR OCCURRED" "$output" >&2
        exit 1
    fi
    # This build checks the framework's assertions and counts its objects:
    # one still alive when the run has ended everything is a leak.
    if grep -q -e "JUCE Assertion failure" -e "Leaked objects detected" "$output"; then
        echo "The framework reported a failed assertion or a leaked object:" >&2
        grep -e "JUCE Assertion failure" -e "Leaked objects detected" "$output" | sort | uniq -c >&2
        exit 1
    fi
    exit 0
fi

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
