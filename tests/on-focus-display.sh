#!/usr/bin/env bash
# Runs a test that takes the keyboard focus. scripts/test.sh starts two
# virtual displays (TAVRIN_TEST_DISPLAYS) and CTest runs such tests one at a
# time on each: TAVRIN_FOCUS_DISPLAY says which, so tests on different
# displays run side by side. With fewer displays (ctest by hand under one)
# the test takes the first. A lock on the display also keeps tests of
# separate ctest runs on one display from running at once.
set -euo pipefail
read -r -a displays <<< "${TAVRIN_TEST_DISPLAYS:-}"
index="${TAVRIN_FOCUS_DISPLAY:-0}"
if [ "${#displays[@]}" -gt 0 ]; then
    [ "$index" -lt "${#displays[@]}" ] || index=0
    export DISPLAY=":${displays[$index]}"
fi
exec flock "${TMPDIR:-/tmp}/tavrin-focus-display${DISPLAY:-none}.lock" "$@"
