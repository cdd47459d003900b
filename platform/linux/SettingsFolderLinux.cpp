#include "platform/SettingsFolder.h"

juce::File getUserSettingsFolder()
{
    // The desktop's base-directory rule: a relative value is to be ignored.
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    if (juce::File::isAbsolutePath (configHome))
        return juce::File (configHome);
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
}
