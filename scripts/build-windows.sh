#!/usr/bin/env bash
# Builds the Windows program on this Linux machine: MinGW-w64 (cmake/MinGW.cmake),
# Release, every warning an error, linked statically so that Tavrin3.exe needs
# no DLL beside Windows' own. Installs what is missing with apt (the Debian
# sources of libpng, libjpeg-turbo and FreeType included), builds those
# libraries for Windows once and keeps them in the build folder; zlib is
# Debian's MinGW one.
#
#   scripts/build-windows.sh [targets...]      (default: Tavrin3)
#
# Output: build/windows/program/Tavrin3.exe. The skin archive is made by the
# Linux build's skin tool (build/release, as scripts/build-release.sh
# configures it), so that the Windows program carries the same bytes.
# TAVRIN_JOBS: the number of compiler jobs (default: every core).
# TAVRIN_WINDOWS_TESTS=ON: the tests that run under Wine too
# (scripts/test-windows.sh), in the same build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"
sources="$build/sources"
libraries="$build/libraries"
toolchain="$root/cmake/MinGW.cmake"
jobs="${TAVRIN_JOBS:-$(nproc)}"

"$root/scripts/deps.sh" --windows "$sources"
source "$root/scripts/env.sh"

cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# One of the image libraries, built static for Windows and installed into
# build/windows/libraries unless it is there already.
build_library()
{
    local name=$1 marker=$2
    shift 2
    [ -e "$libraries/$marker" ] && return 0
    local source
    source=$(compgen -G "$sources/$name-*/" | head -n 1)
    echo "Building $name for Windows (once; kept in $libraries)"
    cmake -S "$source" -B "$build/library-builds/$name" "${cross[@]}" \
        -DCMAKE_INSTALL_PREFIX="$libraries" -DCMAKE_FIND_ROOT_PATH="$libraries" "$@" >/dev/null
    cmake --build "$build/library-builds/$name" -j "$jobs" --target install >/dev/null
}

build_library libpng1.6 lib/libpng.a \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
# No SIMD: its sources need nasm, and JUCE decodes few JPEGs. JUCE reads the
# library's internal header too, as Debian's package installs it.
build_library libjpeg-turbo include/jpegint.h \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
[ -e "$libraries/include/jpegint.h" ] || cp "$(compgen -G "$sources/libjpeg-turbo-*/" | head -n 1)/jpegint.h" "$libraries/include/"
# FreeType checks a skin's TrueType data before the framework reads it.
build_library freetype lib/libfreetype.a \
    -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_USE_STATIC_LIBS=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# The skin tool runs on this machine: the Linux build's, unless
# TAVRIN_SKIN_BUILDER names one already built.
skin_builder="${TAVRIN_SKIN_BUILDER:-}"
if [ -z "$skin_builder" ]; then
    release="$root/build/release"
    skin_builder="$release/resources/tavrin_skin_builder"
    cmake -S "$root" -B "$release" "${cmake_common[@]}" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
        -DCMAKE_BUILD_TYPE=Release -DTAVRIN_BUILD_TESTS=OFF >/dev/null
    cmake --build "$release" --target tavrin_skin_builder
fi

# JUCE is the build machine's package: sources and host tools.
juce_dir="/usr/lib/$(gcc -print-multiarch)/cmake/JUCE-7.0.5"
cmake -S "$root" -B "$build" "${cross[@]}" -DCMAKE_FIND_ROOT_PATH="$libraries" -DJUCE_DIR="$juce_dir" \
    -DTAVRIN_SKIN_BUILDER="$skin_builder" -DTAVRIN_BUILD_TESTS="${TAVRIN_WINDOWS_TESTS:-OFF}"
cmake --build "$build" -j "$jobs" --target "${@:-Tavrin3}"
