# Sourced by the scripts: the compiler cache and the common CMake switches.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
cmake_common=(-G Ninja -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# One field of the program's identity (productName, makerName or
# productVersion) as app/ground/ProductName.h, its one source, writes it.
program_identity()
{
    sed -n "s/^constexpr const char\\* $1 = \"\\(.*\\)\";\$/\\1/p" "$(dirname "${BASH_SOURCE[0]}")/../app/ground/ProductName.h"
}

# The checking builds (the suite, the threading tests, fuzzing) use clang, which
# reads JUCE's headers from a precompiled image once per target: reading them is
# most of a file's compile time otherwise, and GCC's image costs nearly as much
# to load as the headers do to read. Line tables are all a sanitizer's report
# needs, and lld links the test programs in half the time. ccache takes the
# image's defines and times as the build's own. The program itself (run.sh,
# bench.sh) is GCC's, in Release with link-time optimisation.
check_build=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAVRIN_PRECOMPILE_JUCE=ON
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1"
    -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
    -DTAVRIN_BUILD_TESTS=ON -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST)
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"

# The suite's build, which the fuzzing runs share: AddressSanitizer and
# UndefinedBehaviorSanitizer, and every target of the tree, the benchmarks and
# the fuzz targets included, so that one build checks that all of it compiles.
suite_build=("${check_build[@]}" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld
    -DTAVRIN_SANITIZERS=address,undefined -DTAVRIN_BUILD_BENCH=ON -DTAVRIN_BUILD_FUZZ=ON)
suite_build_folder="${TAVRIN_TEST_BUILD:-$CCACHE_BASEDIR/build/test}"

# The threading build, ThreadSanitizer's.
threads_build=("${check_build[@]}" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DTAVRIN_SANITIZERS=thread)

# Runs a command with count virtual X displays of its own, whatever display
# there is: DISPLAY names the first, TAVRIN_TEST_DISPLAYS holds all their
# numbers, XAUTHORITY their keys. They go when the command ends.
with_displays()
{
    local count=$1
    shift
    local auth numbers=() servers=() number=90 status=0
    auth=$(mktemp)
    while [ ${#numbers[@]} -lt "$count" ] && [ $number -lt 200 ]; do
        if start_display "$number" "$auth"; then
            numbers+=("$number")
            servers+=("$started_server")
        fi
        number=$((number + 1))
    done
    if [ ${#numbers[@]} -lt "$count" ]; then
        echo "Could not start $count virtual displays." >&2
        status=1
    else
        DISPLAY=":${numbers[0]}" XAUTHORITY="$auth" TAVRIN_TEST_DISPLAYS="${numbers[*]}" "$@" || status=$?
    fi
    [ ${#servers[@]} -eq 0 ] || kill "${servers[@]}" 2>/dev/null || true
    wait "${servers[@]}" 2>/dev/null || true
    rm -f "$auth"
    return $status
}

# Starts Xvfb on display number with a key of its own in the file auth;
# started_server is its process. Fails when the number is taken.
start_display()
{
    local number=$1 auth=$2
    [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ] || return 1
    xauth -q -f "$auth" add ":$number" . "$(mcookie)"
    Xvfb ":$number" -screen 0 "${TAVRIN_DISPLAY_SIZE:-1280x800}x24" -nolisten tcp -auth "$auth" >/dev/null 2>&1 &
    started_server=$!
    # Another Xvfb may have taken the number meanwhile: this one then exits.
    for _ in $(seq 100); do
        DISPLAY=":$number" XAUTHORITY="$auth" xdpyinfo >/dev/null 2>&1 && return 0
        kill -0 "$started_server" 2>/dev/null || return 1
        sleep 0.1
    done
    kill "$started_server" 2>/dev/null
    return 1
}

# Runs a command under a virtual X display when there is no display.
with_display()
{
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s "-screen 0 1280x800x24" "$@"
    fi
}
