#pragma once

#include "tools/browser/BrowseDialogThread.h"

#include <gtest/gtest.h>

// Runs one scan of the folder to its end and gives the entries' names in list order.
inline juce::StringArray scan (BrowseDialogThread& thread, const juce::String& folder)
{
    thread.setFolder (folder);
    thread.startThread();
    EXPECT_TRUE (thread.waitForThreadToExit (60000));
    BrowseDialogThread::Entries entries;
    thread.takeResults (entries);
    juce::StringArray names;
    for (auto& entry : entries)
        names.add (entry->name);
    return names;
}
