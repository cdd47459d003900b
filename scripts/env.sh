# Sourced by the scripts: the compiler cache and the common CMake switches.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
cmake_common=(-G Ninja -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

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

# Runs a command under a virtual X display when there is no display.
with_display()
{
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s "-screen 0 1280x800x24" "$@"
    fi
}
