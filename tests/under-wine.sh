#!/usr/bin/env bash
# Runs a test program built for Windows under Wine, for CTest (its discovery
# of the tests included):
#   tests/under-wine.sh <Wine prefix unless WINEPREFIX names one> <program> [arguments...]
# The program's line ends are Windows' own, which this takes back to the
# Linux form; the exit status is the program's.
set -euo pipefail
export WINEPREFIX="${WINEPREFIX:-$1}"
shift
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine "$@" | tr -d '\r'
