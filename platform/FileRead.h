#pragma once

#include <juce_core/juce_core.h>

// Whole-file reading for files that come from outside (IRs, sessions). Only
// regular files are read: a device, a FIFO or a socket under a plausible name
// could block for ever or never end, and their sizes say nothing. A link is
// followed to what it names.

// True when the path names a regular file.
bool isRegularFile (const juce::File& file);

// Replaces out with the whole content of a regular file of at most maxBytes.
// False, with out empty, for anything else: no such file, not a regular file,
// unreadable, or longer than maxBytes (the read stops there, whatever size the
// file claims).
bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& out);

// Replaces out with the first count bytes of a regular file, or the whole file
// when it is shorter: for checks that need only a file's header. False, with
// out empty, for anything that is no readable regular file.
bool readRegularFileStart (const juce::File& file, size_t count, juce::MemoryBlock& out);
