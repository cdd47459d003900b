#!/usr/bin/env bash
# Runs a test program built for Windows under Wine, for CTest (its discovery
# of the tests included):
#   tests/under-wine.sh <Wine prefix unless WINEPREFIX names one> <program> [arguments...]
# The program's line ends are Windows' own, which this takes back to the
# Linux form; the exit status is the program's.
#
# Only on an X display: without one, Wine loses the messages the framework
# posts to its hidden message window, and every timer of the tests falls
# silent (scripts/test-windows.sh runs them on a virtual display).
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    echo "tests/under-wine.sh: no DISPLAY; Wine delivers the framework's posted messages only on an X display (run under a virtual one, as scripts/test-windows.sh does)" >&2
    exit 1
fi
export WINEPREFIX="${WINEPREFIX:-$1}"
shift
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine "$@" | tr -d '\r'
