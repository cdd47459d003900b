#pragma once

#include <juce_core/juce_core.h>

// Asks the operating system to put what has been written to a file (or the
// entries of a folder) on the storage device before returning. A file that
// replaces another by a rename is synced first, and its folder after, so a
// power cut leaves either the old file or the new one, never an empty one.
bool syncToStorage (const juce::File& fileOrFolder);
