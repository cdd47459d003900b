#pragma once

#include <juce_core/juce_core.h>

// Where a user's files really lie, for telling whether two paths name one
// place. Any thread.

// The path at which an existing file or folder lies once every link is
// followed (on Windows every junction too), in the names the file system
// keeps. Empty when nothing is there or it cannot be reached.
juce::String realPath (const juce::File& file);

// For showing a file: where it really lies, or the path as named when that
// cannot be told.
inline juce::File whereItLies (const juce::File& file)
{
    const auto real = realPath (file);
    return real.isNotEmpty() ? juce::File (real) : file;
}

// The form of a path in which two spellings of one place are equal: the path
// as it stands where the file system tells names apart by case, in one case
// where it finds them without regard to case (Windows). For comparing, never
// for showing.
juce::String pathKey (const juce::String& path);
