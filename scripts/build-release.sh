#!/usr/bin/env bash
# Installs what is missing and builds the program as users run it: Release,
# link-time optimisation, every warning an error. With no argument it builds
# with GCC in build/release, which scripts/run.sh starts. With "clang" it
# builds the same program with clang and ThinLTO in build/release-clang, for
# those who build with clang. CI builds both, so a warning that only one
# compiler gives at -O2 or a fault that only shows at link time fails CI, not
# a newcomer's first build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
source "$root/scripts/env.sh"

case "${1:-gcc}" in
    gcc)
        build="$root/build/release"
        compilers=(-DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++)
        ;;
    clang)
        build="$root/build/release-clang"
        compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAVRIN_PRECOMPILE_JUCE=ON)
        ;;
    *)
        echo "usage: $0 [gcc|clang]" >&2
        exit 2
        ;;
esac

if [ ! -x "$build/program/Tavrin3" ]; then
    echo "First build: JUCE and the program compile in Release with link-time optimisation."
    echo "That takes about a quarter of an hour on 2 cores; later builds take seconds."
fi
cmake -S "$root" -B "$build" "${cmake_common[@]}" "${compilers[@]}" -DCMAKE_BUILD_TYPE=Release -DTAVRIN_BUILD_TESTS=OFF
cmake --build "$build" --target Tavrin3
