# Shared settings for the project's own targets: strict warnings, the root as
# include path, the sanitizers chosen for this build tree, and each library's
# JUCE tier and links as cmake/LibraryStack.txt allows them.
#
# A new library: add its line to cmake/LibraryStack.txt (folder, target, JUCE
# tier, the folders it may use), then in its folder's CMakeLists.txt
#   tavrin_add_folder_library(tavrin_<name> LINKS <the libraries it uses>)
# Its tier comes from the table; a link the table does not allow stops the
# configure, and tests/stack fails on an #include the table does not allow.

include(GoogleTest)

function(tavrin_configure_target target)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /WX)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    endif()
    if(MINGW)
        # MinGW's GCC takes the framework's listener lists, which point at an
        # iterator on the stack only while they call their listeners, for a
        # dangling pointer once they are inlined into the program's code.
        target_compile_options(${target} PRIVATE -Wno-dangling-pointer)
    endif()
    if(TAVRIN_SANITIZERS)
        if(MSVC)
            message(FATAL_ERROR "TAVRIN_SANITIZERS is set up for GCC and clang")
        endif()
        target_compile_options(${target} PUBLIC
            -fsanitize=${TAVRIN_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
        target_link_options(${target} PUBLIC -fsanitize=${TAVRIN_SANITIZERS})
    endif()
endfunction()

# Compiles the target against one JUCE tier (none: no JUCE at all). The tier
# is private: whoever links the target compiles against its own tier.
function(tavrin_use_tier target tier)
    if(NOT tier STREQUAL "none")
        if(NOT tier IN_LIST TAVRIN_TIERS)
            message(FATAL_ERROR "${target}: unknown JUCE tier '${tier}' (tiers: ${TAVRIN_TIERS})")
        endif()
        target_link_libraries(${target} PRIVATE tavrin_juce_${tier})
    endif()
endfunction()

# Reading JUCE's headers is most of the time of compiling one of the project's
# files. With TAVRIN_PRECOMPILE_JUCE clang reads a tier's headers from a
# precompiled image, which it loads lazily; GCC's image costs nearly as much to
# load as the headers do to read, so it is clang's only. The targets of a tier
# share one image (tavrin_share_precompiled_headers), made with the first.
function(tavrin_precompile_tier target tier)
    if(NOT TAVRIN_PRECOMPILE_JUCE OR tier STREQUAL "none")
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TAVRIN_PRECOMPILE_JUCE is for clang")
    endif()
    set_property(TARGET ${target} PROPERTY TAVRIN_TIER ${tier})
    set_property(GLOBAL APPEND PROPERTY TAVRIN_PRECOMPILED_TARGETS ${target})
    # The image's time stamp would make every compile that uses it new to ccache.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Xclang -fno-pch-timestamp>)
endfunction()

# A library's files are compiled in batches, one unit of up to eight files
# each, for the same reason: a batch reads JUCE's headers once. Names private
# to a file must then be unique in its library.
function(tavrin_compile_in_batches target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
endfunction()

# A file that sets JUCE's switches before including it reads the headers
# itself, alone: neither from the image nor in a batch.
function(tavrin_compile_switched_files_alone target)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
        return()
    endif()
    foreach(source IN LISTS sources)
        get_filename_component(path ${source} ABSOLUTE)
        file(STRINGS ${path} switches REGEX "^#define JUCE_")
        if(switches)
            set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()

# Called once every target is made. clang takes an image only where the
# sanitizers match, and the fuzz targets' libraries carry the fuzzer's
# instrumentation too: those share an image of their own.
function(tavrin_share_precompiled_headers)
    get_property(targets GLOBAL PROPERTY TAVRIN_PRECOMPILED_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(tier ${target} TAVRIN_TIER)
        get_target_property(options ${target} COMPILE_OPTIONS)
        set(kind ${tier})
        if("-fsanitize=fuzzer-no-link" IN_LIST options)
            string(APPEND kind _fuzzed)
        endif()
        if(DEFINED image_of_${kind})
            target_precompile_headers(${target} REUSE_FROM ${image_of_${kind}})
        else()
            set(image_of_${kind} ${target})
            set(headers)
            foreach(module IN LISTS TAVRIN_TIER_${tier}_MODULES)
                list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:<${module}/${module}.h$<ANGLE-R>>")
            endforeach()
            target_precompile_headers(${target} PRIVATE ${headers})
        endif()
    endforeach()
endfunction()

# The tier of the stack library in the current folder, after checking the
# target's name and its links against cmake/LibraryStack.txt. Outside the
# stack (test support, tools of the build) the caller names the tier.
function(tavrin_stack_tier name given_tier links out)
    tavrin_stack_folder_of(${CMAKE_CURRENT_SOURCE_DIR} folder)
    if(NOT folder)
        if(NOT given_tier)
            file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
            message(FATAL_ERROR "${name}: ${relative} is not in ${TAVRIN_STACK_FILE}; add its line there")
        endif()
        set(${out} ${given_tier} PARENT_SCOPE)
        return()
    endif()
    tavrin_stack_key(${folder} key)
    if(NOT name STREQUAL TAVRIN_STACK_TARGET_${key})
        message(FATAL_ERROR "${name}: ${TAVRIN_STACK_FILE} names the library of ${folder} ${TAVRIN_STACK_TARGET_${key}}")
    endif()
    if(given_tier)
        message(FATAL_ERROR "${name}: the tier of ${folder} comes from ${TAVRIN_STACK_FILE}")
    endif()
    tavrin_stack_reach(${folder} reach)
    foreach(link IN LISTS links)
        if(link MATCHES "^tavrin_juce")
            message(FATAL_ERROR "${name}: links ${link}; its JUCE tier comes from ${TAVRIN_STACK_FILE}")
        endif()
        foreach(other IN LISTS TAVRIN_STACK_FOLDERS)
            tavrin_stack_key(${other} other_key)
            if(link STREQUAL TAVRIN_STACK_TARGET_${other_key} AND NOT other IN_LIST reach)
                message(FATAL_ERROR "${name}: ${folder} may not use ${other} (${TAVRIN_STACK_FILE})")
            endif()
        endforeach()
    endforeach()
    set(${out} ${TAVRIN_STACK_TIER_${key}} PARENT_SCOPE)
endfunction()

# tavrin_add_library(name SOURCES a.cpp ... LINKS dep ... [TIER tier])
# TIER only outside the stack's folders.
function(tavrin_add_library name)
    cmake_parse_arguments(ARG "" "TIER" "SOURCES;LINKS" ${ARGN})
    tavrin_stack_tier(${name} "${ARG_TIER}" "${ARG_LINKS}" tier)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    tavrin_configure_target(${name})
    tavrin_use_tier(${name} ${tier})
    tavrin_precompile_tier(${name} ${tier})
    tavrin_compile_in_batches(${name})
    tavrin_compile_switched_files_alone(${name})
endfunction()

# GoogleTest: the system's package, or, for a build for Windows, the one
# tests/CMakeLists.txt builds from its sources.
macro(tavrin_find_gtest)
    if(NOT TARGET GTest::gtest)
        find_package(GTest REQUIRED)
    endif()
endmacro()

# tavrin_add_tests(name SOURCES a.cpp ... LINKS dep ... [TIER tier] [LABELS l ...] [TAKES_FOCUS] [RESOURCE_LOCK r])
# One GoogleTest executable; every test in it becomes a CTest test. Tests that
# take the keyboard focus (TAKES_FOCUS) run one at a time on each of two
# displays (tests/on-focus-display.sh): those that drive the real program
# (label "program") on the second, so only one copy of it ever runs, the
# others on the first, which splits their time about evenly. Tests that share
# a resource lock (RESOURCE_LOCK) never run at the same time. The tests of a library (tests/<its folder>) compile against its
# tier unless TIER names another.
function(tavrin_add_tests name)
    cmake_parse_arguments(ARG "TAKES_FOCUS" "RESOURCE_LOCK;TIER" "SOURCES;LINKS;LABELS" ${ARGN})
    tavrin_find_gtest()
    set(tier ${ARG_TIER})
    if(NOT tier)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
        tavrin_stack_folder_of(${PROJECT_SOURCE_DIR}/${relative} folder)
        if(NOT folder)
            message(FATAL_ERROR "${name}: tests/${relative} mirrors no library of ${TAVRIN_STACK_FILE}; give it a TIER")
        endif()
        tavrin_stack_key(${folder} key)
        set(tier ${TAVRIN_STACK_TIER_${key}})
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
    tavrin_configure_target(${name})
    tavrin_use_tier(${name} ${tier})
    tavrin_precompile_tier(${name} ${tier})
    tavrin_compile_switched_files_alone(${name})
    # ALSA reads the tests' own configuration (tests/support/alsa.conf), so
    # that no test's device listing depends on the machine's sound cards or
    # ALSA plugins.
    set(properties TIMEOUT 600 ENVIRONMENT_MODIFICATION ALSA_CONFIG_PATH=set:${PROJECT_SOURCE_DIR}/tests/support/alsa.conf)
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    if(ARG_TAKES_FOCUS)
        # The display's lock is the test's one lock: the test discovery cannot
        # hand on a list of them.
        if(ARG_RESOURCE_LOCK)
            message(FATAL_ERROR "${name}: a test that takes the focus holds its display's lock only")
        endif()
        set(display 0)
        if("program" IN_LIST ARG_LABELS)
            set(display 1)
        endif()
        list(APPEND properties RESOURCE_LOCK tavrin_focus_display_${display} ENVIRONMENT TAVRIN_FOCUS_DISPLAY=${display})
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/on-focus-display.sh)
    elseif(ARG_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 120
        PROPERTIES ${properties})
endfunction()

# The library of one source folder: every .cpp in it and in the subfolders it
# names (SUBFOLDERS). Nothing is made while the folder has no sources yet.
function(tavrin_add_folder_library name)
    cmake_parse_arguments(ARG "" "TIER" "LINKS;SUBFOLDERS" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(subfolder ${ARG_SUBFOLDERS})
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${subfolder}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    if(sources)
        tavrin_add_library(${name} SOURCES ${sources} LINKS ${ARG_LINKS} TIER ${ARG_TIER})
    endif()
endfunction()

# The test executable of one test folder: every .cpp in it and in its
# subfolders named as platform/'s folders for this system (posix, linux or
# windows), which hold the cases of that system alone.
function(tavrin_add_folder_tests name)
    cmake_parse_arguments(ARG "" "RESOURCE_LOCK;TIER" "LINKS;LABELS" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(folder IN LISTS TAVRIN_PLATFORM_FOLDERS)
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    if(sources)
        tavrin_add_tests(${name} SOURCES ${sources} LINKS ${ARG_LINKS} LABELS ${ARG_LABELS} RESOURCE_LOCK ${ARG_RESOURCE_LOCK} TIER ${ARG_TIER})
    endif()
endfunction()
