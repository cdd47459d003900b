#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// A home of the benchmark's own while it builds the program's windows: HOME
// and XDG_CONFIG_HOME point into it, so the settings read and written are its
// own, and it is removed with the object.
class BenchHome
{
public:
    BenchHome()
    {
        folder.getFile().getChildFile (".config").createDirectory();
        setenv ("HOME", folder.getFile().getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", folder.getFile().getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    ~BenchHome() { folder.getFile().deleteRecursively(); }

private:
    juce::TemporaryFile folder { "home" };
};
