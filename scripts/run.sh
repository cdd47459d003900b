#!/usr/bin/env bash
# Installs what is missing, builds the program (scripts/build-release.sh) and
# starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-release.sh"
source "$root/scripts/env.sh"
build="$root/build/release"

if [ -n "${DISPLAY:-}" ]; then
    exec "$build/program/Tavrin3"
fi

# No display: the program runs on a virtual one, where nobody can see it.
# Say how to look at its window and how to stop it.
with_display bash -c '
    echo "No display found: Tavrin 3 runs under a virtual X display (Xvfb)."
    echo "To see its window, from another terminal:"
    echo "    DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY import -window root tavrin.png"
    echo "Stop it with Ctrl+C."
    exec "$0"' "$build/program/Tavrin3"
