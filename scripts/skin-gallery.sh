#!/usr/bin/env bash
# Writes PNG sheets of the built-in skin for review: one per layout section
# with every image it names, one of every typeface, and a mock-up of the main
# window. Runs under a virtual X display when there is none.
#   scripts/skin-gallery.sh [output folder]   (default: build/skin-gallery)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/deps.sh"
source "$root/scripts/env.sh"

build="$suite_build_folder"
out="${1:-$root/build/skin-gallery}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" "${cmake_common[@]}" "${suite_build[@]}"
fi
cmake --build "$build" --target tavrin_skin_gallery

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
with_display "$build/tests/widgets/gallery/tavrin_skin_gallery" "$out"
