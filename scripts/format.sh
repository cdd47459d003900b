#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says;
# exits non-zero and names the files that differ. With --fix, reformats them
# in place instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cd "$root"

# New files not yet added count too, so --fix before a first commit lays them out.
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')

if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi

differing=$(clang-format --dry-run "${files[@]}" 2>&1 | sed -n 's/^\([^: ]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ -n "$differing" ]; then
    echo "$differing"
    echo "These files are not laid out as .clang-format says; scripts/format.sh --fix lays them out." >&2
    exit 1
fi
