# Shared settings for the project's own targets: strict warnings, the root as
# include path, and the sanitizers chosen for this build tree.

include(GoogleTest)

function(tavrin_configure_target target)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    if(TAVRIN_SANITIZERS)
        target_compile_options(${target} PUBLIC
            -fsanitize=${TAVRIN_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
        target_link_options(${target} PUBLIC -fsanitize=${TAVRIN_SANITIZERS})
    endif()
endfunction()

# tavrin_add_library(name SOURCES a.cpp ... LINKS dep ...)
function(tavrin_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    tavrin_configure_target(${name})
endfunction()

# tavrin_add_tests(name SOURCES a.cpp ... LINKS dep ... [LABELS l ...] [RESOURCE_LOCK r])
# One GoogleTest executable; every test in it becomes a CTest test. Tests that
# share a resource lock never run at the same time.
function(tavrin_add_tests name)
    cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;LINKS;LABELS" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
    tavrin_configure_target(${name})
    set(properties TIMEOUT 600)
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    if(ARG_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 120
        PROPERTIES ${properties})
endfunction()

# The library of one source folder: every .cpp in it. Nothing is made while the
# folder has no sources yet.
function(tavrin_add_folder_library name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        tavrin_add_library(${name} SOURCES ${sources} LINKS ${ARG_LINKS})
    endif()
endfunction()

# The test executable of one test folder: every .cpp in it.
function(tavrin_add_folder_tests name)
    cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "LINKS;LABELS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        tavrin_add_tests(${name} SOURCES ${sources} LINKS ${ARG_LINKS} LABELS ${ARG_LABELS} RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
endfunction()
