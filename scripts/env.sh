# Sourced by the scripts: the compiler cache and the common CMake switches.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
cmake_common=(-G Ninja -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The checking builds (tests, threads, fuzzing): line tables are all a
# sanitizer's report needs, and lld links the test programs in half the time.
# Release keeps the default linker, which does GCC's link-time optimisation.
check_build=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld)
# The fuzzing build: clang, reading JUCE's headers from a precompiled image
# once per target (most of a file's compile time otherwise).
# ccache takes the image's defines and times as the build's own.
clang_precompiled=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAVRIN_PRECOMPILE_JUCE=ON)
clang_precompiled_cache()
{
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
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
