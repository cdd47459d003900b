# JUCE's modules are compiled once, into one static library that the program,
# the tests and the benchmarks all link. Every JUCE switch lives here.

set(TAVRIN_JUCE_MODULES
    juce_core
    juce_events
    juce_data_structures
    juce_graphics
    juce_gui_basics
    juce_gui_extra
    juce_audio_basics
    juce_audio_devices
    juce_audio_formats
    juce_audio_processors
    juce_audio_utils)

add_library(tavrin_juce STATIC)

foreach(module IN LISTS TAVRIN_JUCE_MODULES)
    target_link_libraries(tavrin_juce PRIVATE juce::${module})
endforeach()

target_compile_definitions(tavrin_juce PUBLIC
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_CAMERA=0
    JUCE_PLUGINHOST_VST3=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_ALSA=1
    JUCE_JACK=1
    JUCE_MODAL_LOOPS_PERMITTED=1)

# Debian's JUCE uses the system's zlib, libpng and libjpeg in place of its own copies.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TAVRIN_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib)

target_link_libraries(tavrin_juce PUBLIC
    PkgConfig::TAVRIN_IMAGE_LIBS
    juce::juce_recommended_config_flags
    juce::juce_recommended_lto_flags)

# The module targets are interface libraries that add their sources to whoever
# links them; re-export only their include paths and definitions so that the
# sources are compiled here and nowhere else.
target_compile_definitions(tavrin_juce INTERFACE
    $<TARGET_PROPERTY:tavrin_juce,COMPILE_DEFINITIONS>)
target_include_directories(tavrin_juce SYSTEM INTERFACE
    $<TARGET_PROPERTY:tavrin_juce,INCLUDE_DIRECTORIES>)

set_target_properties(tavrin_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON)

# ThreadSanitizer must see JUCE's own threads and locks, or it reports their
# hand-offs as races. The other sanitizers only need the project's code.
if(TAVRIN_SANITIZERS MATCHES "thread")
    target_compile_options(tavrin_juce PRIVATE -fsanitize=thread)
endif()
