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
# waiting on an emulated unit's silence or a timer, not on a core. The tests
# that take the keyboard focus run two at a time, each on a display of its own
# (tests/on-focus-display.sh).
run_tests()
{
    ctest --test-dir "$build" --output-on-failure -j "$((2 * $(nproc)))" "$@"
}
if ! with_displays 2 run_tests "$@"; then
    # A test that drives the real program through Xvfb can miss its timing
    # when every core is busy: those, and only those (label "program"), get one
    # more run with the machine to themselves, and each one rerun is printed as
    # flaky with its first failure. Any other failure fails the run at once.
    temporary="$build/Testing/Temporary"
    failed_log="$temporary/LastTestsFailed.log"
    [ -s "$failed_log" ] || exit 1
    failed=$(sed 's/^[0-9]*://' "$failed_log" | sort)
    # Kept before any other ctest call writes the log anew.
    cp "$temporary/LastTest.log" "$temporary/FirstRun.log"
    program_tests=$(ctest --test-dir "$build" -N -L '^program$' | sed -n 's/^ *Test *#[0-9]*: //p' | sort)
    others=$(comm -23 <(echo "$failed") <(echo "$program_tests"))
    if [ -n "$others" ]; then
        echo "Failed, and not a test of the real program, so not run again:"
        echo "$others" | sed 's/^/    /'
        exit 1
    fi
    echo "Running the failed program tests once more, one at a time:"
    with_display ctest --test-dir "$build" --output-on-failure --rerun-failed
    while read -r name; do
        echo "FLAKY: $name failed in the parallel run and passed on its own. Its first failure:"
        awk -v test="$name" '$0 ~ /Test: / && substr($0, index($0, "Test: ") + 6) == test { on = 1 }
            on { print "    " $0 } on && /<end of output>/ { exit }' "$temporary/FirstRun.log"
    done <<< "$failed"
fi

if $with_tsan; then
    "$root/scripts/tsan.sh"
fi
