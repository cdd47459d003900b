#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
source "$root/scripts/env.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" "${cmake_common[@]}" -DCMAKE_BUILD_TYPE=Release -DTAVRIN_BUILD_TESTS=OFF
cmake --build "$build" --target Tavrin3

if [ -z "${DISPLAY:-}" ]; then
    echo "No display found: starting Tavrin 3 under a virtual X display (Xvfb)."
fi
with_display "$build/app/Tavrin3"
