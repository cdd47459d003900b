#pragma once

#include "tools/searchpaths/IRSearchThread.h"

#include <juce_core/juce_core.h>

// A fresh folder tree per test, removed afterwards, and the list of the
// session's entries a search starts from.
struct SearchFolders
{
    juce::TemporaryFile root { "search" };

    SearchFolders() { root.getFile().createDirectory(); }
    ~SearchFolders() { root.getFile().deleteRecursively(); }

    juce::File file (const juce::String& relative) const
    {
        auto f = root.getFile().getChildFile (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText ("ir");
        return f;
    }

    juce::File folder (const juce::String& relative) const
    {
        auto f = root.getFile().getChildFile (relative);
        f.createDirectory();
        return f;
    }
};

inline juce::StringArray nineEntries()
{
    juce::StringArray paths;
    for (int i = 0; i < IRSearchThread::numEntries; ++i)
        paths.add ({});
    return paths;
}
