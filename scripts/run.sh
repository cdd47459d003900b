#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
source "$root/scripts/env.sh"

build="$root/build/release"
if [ ! -x "$build/program/Tavrin3" ]; then
    echo "First build: JUCE and the program compile in Release with link-time optimisation."
    echo "That takes about 10 minutes on 2 cores; later builds take seconds."
fi
cmake -S "$root" -B "$build" "${cmake_common[@]}" -DCMAKE_BUILD_TYPE=Release -DTAVRIN_BUILD_TESTS=OFF
cmake --build "$build" --target Tavrin3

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
