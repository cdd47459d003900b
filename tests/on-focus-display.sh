#!/usr/bin/env bash
# Runs a test that takes the keyboard focus. scripts/test.sh starts several
# virtual displays and CTest hands each such test one of them, as a
# "displays" resource whose id is the display's number, so tests on
# different displays run side by side. A test run without them (ctest by hand
# under one display) takes a lock on its display instead, so such tests still
# take turns there.
set -euo pipefail
group="${CTEST_RESOURCE_GROUP_0_DISPLAYS:-}"
if [ -n "$group" ]; then
    number="${group#id:}"
    export DISPLAY=":${number%%,*}"
fi
exec flock "${TMPDIR:-/tmp}/tavrin-focus-display${DISPLAY:-none}.lock" "$@"
