#pragma once

#include <juce_core/juce_core.h>

// A temporary folder removed with the object.
struct TemporaryFolder
{
    TemporaryFolder() { folder.createDirectory(); }
    ~TemporaryFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::createTempFile ("skin");
};
