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

// The settings folder of the test's own home, whatever the environment names.
class ScopedConfigHome
{
public:
    explicit ScopedConfigHome (const juce::File& folder) : previous (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
    {
        setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedConfigHome()
    {
        if (previous.isEmpty())
            unsetenv ("XDG_CONFIG_HOME");
        else
            setenv ("XDG_CONFIG_HOME", previous.toRawUTF8(), 1);
    }

private:
    juce::String previous;
};
