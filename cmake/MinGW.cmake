# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (GCC, POSIX
# threads: std::thread and std::mutex need them). Used by
# scripts/build-windows.sh for the program and for the libraries it builds
# for it (libpng, libjpeg-turbo), so that they all agree on the compiler.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVRIN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVRIN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVRIN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVRIN_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${TAVRIN_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TAVRIN_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW tree (zlib from
# libz-mingw-w64-dev) and from the folders the caller gives in
# CMAKE_FIND_ROOT_PATH (the libraries scripts/build-windows.sh builds);
# programs from the machine that builds. Packages (JUCE's CMake files) from
# both: JUCE is sources and a host tool, found on the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TAVRIN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# JUCE's larger units hold more sections than a COFF object allows by default.
# UNICODE: the Windows API's wide-character functions throughout, as JUCE
# expects of a Windows build. _USE_MATH_DEFINES: M_PI and its kin, which the C
# library here gives only on request.
set(CMAKE_C_FLAGS_INIT "-Wa,-mbig-obj -DUNICODE -D_UNICODE -D_USE_MATH_DEFINES")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj -DUNICODE -D_UNICODE -D_USE_MATH_DEFINES")

# Nothing beside the program but Windows' own DLLs: the compiler's runtime and
# the threads library are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
