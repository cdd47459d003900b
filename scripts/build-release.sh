#!/usr/bin/env bash
# Installs what is missing and builds the program as users run it: GCC,
# Release, link-time optimisation, every warning an error, in build/release.
# scripts/run.sh starts what this builds; CI builds it too, so a warning that
# only GCC gives at -O2 or at link time fails CI, not a newcomer's first build.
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
