/*
 * Sets up one sandbox and config folder per process, then traps on any input that fails.
 */
#include "SettingsMeaningFuzzInputs.h"

#include <cstdlib>

namespace
{
juce::File sandbox;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tavrin-settings-fuzz-" + juce::String (::getpid()));
    // Leftovers from an earlier process with this id would make mkfifo and symlink fail.
    root.deleteRecursively();
    // Kept beside config, because each input deletes the settings file's folder.
    sandbox = root.getChildFile ("things");
    settingsfuzz::makeSandbox (sandbox);
    ::setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    // A write that loosened a mode would hide behind a wider umask.
    ::umask (022);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (! settingsfuzz::exerciseSettingsMeaning (data, size, sandbox))
        __builtin_trap();
    return 0;
}
