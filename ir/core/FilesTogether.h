#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Files that only mean something together (a mix's .syx and its .ir): either
// every one of them is written or none is changed. Callable from any thread;
// touches nothing but the file system.

struct FileToWrite
{
    juce::File path;
    juce::MemoryBlock data;
};

// Why path could not be written, found before anything is written: a file
// the user may not write, a new file in a folder they may not write, or a
// folder that is a file.
// Ok when nothing is known to stop the write.
juce::Result checkWritable (const juce::File& path);

// Checks every file before writing any, then writes them in order through
// replaceFileContents. When one fails, those already written get back what
// they held (or are removed where they were made, a link to one staying),
// and the result names the file that failed and why, and on a line each
// every file that could not be given back what it held.
juce::Result writeFilesTogether (const std::vector<FileToWrite>& files);
