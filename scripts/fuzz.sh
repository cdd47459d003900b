#!/usr/bin/env bash
# Builds the libFuzzer targets in the suite's build (build/test: clang,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for the given
# number of seconds (default 60). Usage: scripts/fuzz.sh [seconds] [target ...]
# With no targets named, every target of the tree is built (after
# scripts/test.sh, nothing is left to build) and every fuzz_* target runs;
# only the named ones are built otherwise. The corpus of each target
# grows in build/test/corpus/<target>; an input that crashes a target is kept
# in build/test/crashes/<target>/ and printed as a byte table for the test
# suite. Exits non-zero when any target crashed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
source "$root/scripts/env.sh"

seconds="${1:-60}"
shift || true
build="$suite_build_folder"
cmake -S "$root" -B "$build" "${cmake_common[@]}" "${suite_build[@]}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    cmake --build "$build"
    for binary in "$build"/tests/fuzz/fuzz_*; do
        [ -x "$binary" ] && targets+=("$(basename "$binary")")
    done
else
    cmake --build "$build" --target "${targets[@]}"
fi

# A target whose short inputs return before reaching instrumented code finds
# nothing from an empty corpus: each starts from one small input of its kind
# (one SysEx frame unless named here) and uses its own dictionary when it has
# one (tests/fuzz/<target without fuzz_>.dict).
seed()
{
    case "$1" in
        fuzz_skin_archive)
            local images
            images=$(mktemp -d)
            convert -size 3x2 xc:red -strip "$images/a.png"
            convert -size 3x2 xc:blue -strip "$images/b.jpg"
            (cd "$images" && cmake -E tar cf "$2" --format=zip a.png b.jpg)
            rm -rf "$images"
            ;;
        *)
            printf '\xf0\x00\x01\x74\x10\x01\x02\x03\x04\x05\xf7' > "$2"
            ;;
    esac
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Each target runs on one core, so as many run at once as there are cores;
# each still runs for the full time given, and its output is printed whole
# when it ends.
fuzz_one()
{
    local target=$1
    local corpus="$build/corpus/$target"
    local crashes="$build/crashes/$target"
    mkdir -p "$corpus" "$crashes"
    if [ -z "$(ls -A "$corpus")" ]; then
        seed "$target" "$corpus/seed"
    fi
    local dictionary="$root/tests/fuzz/${target#fuzz_}.dict"
    [ -f "$dictionary" ] || dictionary="$root/tests/fuzz/sysex.dict"
    "$build/tests/fuzz/$target" "$corpus" \
        -dict="$dictionary" \
        -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -artifact_prefix="$crashes/" -print_final_stats=1
}

logs="$build/logs"
mkdir -p "$logs"
# A target whose shell dies before it writes its status must count as failed,
# not pass on an earlier run's status.
rm -f "$logs"/*.status "$logs"/*.log
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
    (
        status=0
        fuzz_one "$target" > "$logs/$target.log" 2>&1 || status=$?
        echo $status > "$logs/$target.status"
    ) &
done
wait

failed=()
for target in "${targets[@]}"; do
    echo "== $target: ${seconds}s"
    cat "$logs/$target.log" 2>/dev/null || echo "(no output)"
    [ "$(cat "$logs/$target.status" 2>/dev/null)" = 0 ] || failed+=("$target")
done

status=0
for target in "${failed[@]}"; do
    status=1
    echo "== $target crashed; add these inputs to the replayed fixtures:"
    for artifact in "$build/crashes/$target"/*; do
        [ -f "$artifact" ] || continue
        printf '    { "%s", { ' "$(basename "$artifact")"
        od -An -v -tx1 "$artifact" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//; s/\([0-9a-f][0-9a-f]\)/0x\1,/g; s/,$//'
        printf ' } },\n'
    done
done
exit $status
