#pragma once

#include <juce_core/juce_core.h>

// A new folder in the temporary folder for a test's files, removed with all
// it holds when the test is done.
struct Folder
{
    Folder() { folder.createDirectory(); }
    ~Folder() { folder.deleteRecursively(); }

    juce::TemporaryFile holder;
    juce::File folder = holder.getFile();
};
