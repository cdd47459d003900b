#!/usr/bin/env bash
# Installs what is missing, builds every target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/test and runs the tests through CTest. Exits non-zero on any failure.
# With --tsan first, the threading tests then run under ThreadSanitizer too
# (scripts/tsan.sh). Other arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

with_tsan=false
if [ "${1:-}" = "--tsan" ]; then
    with_tsan=true
    shift
fi
"$root/scripts/deps.sh"
source "$root/scripts/env.sh"

build="$suite_build_folder"
cmake -S "$root" -B "$build" "${cmake_common[@]}" "${suite_build[@]}"
cmake --build "$build"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# Twice as many tests as cores run at once: many of them spend their time
# waiting on an emulated unit's silence or a timer, not on a core.
if ! with_display ctest --test-dir "$build" --output-on-failure -j "$((2 * $(nproc)))" "$@"; then
    # A test that drives a window through Xvfb can miss its timing when every
    # core is busy: those, and only those, get one more run with the machine
    # to themselves. Any other failure stands.
    failed_log="$build/Testing/Temporary/LastTestsFailed.log"
    [ -s "$failed_log" ] || exit 1
    window_tests=$(ctest --test-dir "$build" -N -L gui | sed -n 's/^ *Test *#[0-9]*: //p' | sort)
    others=$(sed 's/^[0-9]*://' "$failed_log" | sort | comm -23 - <(echo "$window_tests"))
    if [ -n "$others" ]; then
        exit 1
    fi
    echo "Running the failed window tests once more, one at a time:"
    with_display ctest --test-dir "$build" --output-on-failure --rerun-failed
fi

if $with_tsan; then
    "$root/scripts/tsan.sh"
fi
