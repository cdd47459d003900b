#pragma once

#include "tests/tools/StandInToolHost.h"

#include <juce_core/juce_core.h>

// A home of the test's own for its life, so the desktop logs land there.
class ScopedHome
{
public:
    ScopedHome() : previous (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
    {
        home.getFile().createDirectory();
        setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedHome() { setenv ("HOME", previous.toRawUTF8(), 1); }

    juce::File getDesktop() const { return juce::File::getSpecialLocation (juce::File::userDesktopDirectory); }

private:
    juce::TemporaryFile home { "home" };
    juce::String previous;
};
