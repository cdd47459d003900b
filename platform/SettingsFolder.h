#pragma once

#include <juce_core/juce_core.h>

/** The folder under which this user's program settings live: on Linux
    $XDG_CONFIG_HOME when it names an absolute path, else ~/.config. */
juce::File getUserSettingsFolder();
