# JUCE's modules are compiled once, into one static library (tavrin_juce), but
# the project's code sees them in tiers: tavrin_juce_<tier> for each tier of
# cmake/LibraryStack.txt. A tier puts only its own modules on the include path,
# so a library of the core tier cannot include a GUI header: the compiler does
# not find it. Every JUCE switch lives here.

list(GET TAVRIN_TIERS -1 top_tier)
set(TAVRIN_JUCE_MODULES ${TAVRIN_TIER_${top_tier}_MODULES})

# The program's own chooser lists files on Linux; on Windows the chooser seam
# shows the system's dialog.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(tavrin_native_choosers "")
else()
    set(tavrin_native_choosers JUCE_DISABLE_NATIVE_FILECHOOSERS=1)
endif()

set(TAVRIN_JUCE_SETTINGS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    ${tavrin_native_choosers}
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_CAMERA=0
    JUCE_PLUGINHOST_VST3=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0)

# The system's own audio, web and image libraries. On Linux: ALSA (JACK is a
# device type of the program's own), libcurl, and Debian's zlib, libpng and
# libjpeg in place of JUCE's copies. On Windows: WASAPI and DirectSound (ASIO
# needs Steinberg's SDK, which this build does not have), WinINet, and the
# three image libraries built for MinGW by scripts/build-windows.sh.
if(WIN32)
    list(APPEND TAVRIN_JUCE_SETTINGS
        JUCE_WASAPI=1
        JUCE_DIRECTSOUND=1
        JUCE_ASIO=0
        JUCE_USE_CURL=0
        JUCE_INCLUDE_ZLIB_CODE=0
        JUCE_INCLUDE_PNGLIB_CODE=0
        JUCE_INCLUDE_JPEGLIB_CODE=0)
else()
    list(APPEND TAVRIN_JUCE_SETTINGS
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
        JUCE_ALSA=1
        JUCE_JACK=0)
endif()

# The optimisation and debug-information flags are the build type's own
# (CMAKE_<LANG>_FLAGS_<CONFIG>). JUCE's recommended set is not used: in Debug it
# appends -g -O0 after them, which turned the checking builds' line tables at
# -O1 into full debug information at -O0, with objects three times the size.

# Link-time optimisation in Release, run on as many jobs as the machine has.
# Not for the Windows program cross-built with MinGW: its build is kept short
# for CI, and it is tested under Wine, not timed.
add_library(tavrin_lto INTERFACE)
if(CMAKE_CXX_COMPILER_ID STREQUAL "MSVC")
    target_compile_options(tavrin_lto INTERFACE $<$<CONFIG:Release>:/GL>)
    target_link_options(tavrin_lto INTERFACE $<$<CONFIG:Release>:/LTCG>)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(tavrin_lto INTERFACE $<$<CONFIG:Release>:-flto=thin>)
    target_link_options(tavrin_lto INTERFACE $<$<CONFIG:Release>:-flto=thin>)
elseif(NOT MINGW)
    target_compile_options(tavrin_lto INTERFACE $<$<CONFIG:Release>:-flto=auto>)
    target_link_options(tavrin_lto INTERFACE $<$<CONFIG:Release>:-flto=auto>)
endif()

add_library(tavrin_juce STATIC)

foreach(module IN LISTS TAVRIN_JUCE_MODULES)
    target_link_libraries(tavrin_juce PRIVATE juce::${module})
endforeach()

target_compile_definitions(tavrin_juce PRIVATE ${TAVRIN_JUCE_SETTINGS})

if(WIN32)
    # Static libraries only: the program carries no DLL of its own.
    set(ZLIB_USE_STATIC_LIBS ON)
    find_package(ZLIB REQUIRED)
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    target_link_libraries(tavrin_juce PUBLIC PNG::PNG JPEG::JPEG ZLIB::ZLIB PRIVATE tavrin_lto)
    # libjpeg-turbo leaves its "boolean" to the Windows headers when they came
    # first, as they do in JUCE's graphics unit, whose JPEG reader then looks
    # for it in its own namespace: the graphics unit is given it there.
    set_source_files_properties(${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp
        TARGET_DIRECTORY tavrin_juce
        PROPERTIES COMPILE_OPTIONS "-include;${PROJECT_SOURCE_DIR}/platform/windows/JuceJpegBoolean.h")
else()
    # Debian's JUCE uses the system's zlib, libpng and libjpeg in place of its
    # own copies; its web requests (the update check's https) go through
    # libcurl. That library is opened when the first request is made, not
    # linked: linked, it and the two dozen libraries it needs were loaded and
    # bound at every start, which took longer than the rest of the program's
    # loading.
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(TAVRIN_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib)
    pkg_check_modules(TAVRIN_CURL REQUIRED libcurl)

    target_include_directories(tavrin_juce PRIVATE ${TAVRIN_CURL_INCLUDE_DIRS})
    target_link_libraries(tavrin_juce
        PUBLIC PkgConfig::TAVRIN_IMAGE_LIBS ${CMAKE_DL_LIBS}
        PRIVATE tavrin_lto)
endif()

set_target_properties(tavrin_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON)

# ThreadSanitizer must see JUCE's own threads and locks, or it reports their
# hand-offs as races. The other sanitizers only need the project's code.
if(TAVRIN_SANITIZERS MATCHES "thread")
    target_compile_options(tavrin_juce PRIVATE -fsanitize=thread)
endif()

# The include folder of a tier: a link to each of its module folders, made
# again at every configure (a copy where the file system has no links).
function(tavrin_make_tier_folder tier out)
    set(folder ${PROJECT_BINARY_DIR}/juce_tiers/${tier})
    file(MAKE_DIRECTORY ${folder})
    file(GLOB entries LIST_DIRECTORIES true ${folder}/*)
    foreach(entry IN LISTS entries)
        if(IS_SYMLINK ${entry})
            file(REMOVE ${entry})
        else()
            file(REMOVE_RECURSE ${entry})
        endif()
    endforeach()
    foreach(module IN LISTS TAVRIN_TIER_${tier}_MODULES)
        file(CREATE_LINK ${JUCE_MODULES_DIR}/${module} ${folder}/${module} SYMBOLIC RESULT failed)
        if(failed)
            file(COPY ${JUCE_MODULES_DIR}/${module} DESTINATION ${folder})
        endif()
    endforeach()
    set(${out} ${folder} PARENT_SCOPE)
endfunction()

# The same settings as the library was built with, with only the tier's
# modules marked available (a module header includes an optional neighbour
# when it is marked available).
foreach(tier IN LISTS TAVRIN_TIERS)
    tavrin_make_tier_folder(${tier} tier_folder)
    set(target tavrin_juce_${tier})
    add_library(${target} INTERFACE)
    target_include_directories(${target} SYSTEM INTERFACE ${tier_folder})
    target_compile_definitions(${target} INTERFACE
        ${TAVRIN_JUCE_SETTINGS}
        $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>
        $<$<PLATFORM_ID:Linux>:LINUX=1>)
    foreach(module IN LISTS TAVRIN_TIER_${tier}_MODULES)
        target_compile_definitions(${target} INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
    endforeach()
    target_link_libraries(${target} INTERFACE
        tavrin_juce tavrin_lto)
endforeach()
