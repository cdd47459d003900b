#pragma once

#include <juce_core/juce_core.h>

// A file's access ACL and a folder's default ACL, as the system stores them
// (a version word, then one tag, permission and id per entry). Each system
// that uses the POSIX file code supplies them.

// The access ACL of the file at path; empty when it has none or the file
// system keeps none.
juce::MemoryBlock readAccessAcl (const char* path);

// The default ACL of the folder at path, which files made in it inherit;
// empty when it has none.
juce::MemoryBlock readDefaultAcl (const char* path);

// Gives the open file acl as its access ACL, or takes away any it has when
// acl is empty; 0, or the error that stopped it.
int writeAccessAcl (int descriptor, const juce::MemoryBlock& acl);
