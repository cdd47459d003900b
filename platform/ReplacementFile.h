#pragma once

#include "platform/ReplacedFile.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// A new file written in a folder to take the place of another. It is made
// exclusively under a short hidden name of its own (so a name as long as the
// system allows can still be replaced, and no IR pattern takes a left-over
// one for an IR), readable and writable by its owner alone until finish()
// gives it its final mode. Unless moved into place it is removed when it
// goes. One owner, one thread.
class ReplacementFile
{
public:
    explicit ReplacementFile (const juce::File& folder);
    ~ReplacementFile();

    // Whether it was made, and else why not.
    const juce::Result& getStatus() const noexcept { return status; }
    // True when it could not be made because the folder may not be written.
    bool wasRefusedByFolder() const noexcept { return refusedByFolder; }
    const juce::File& getFile() const noexcept { return file; }

    // Gives the file the owner and group of the file it replaces, before
    // anything is written to it; false when the system refuses (only root
    // gives a file away, and only a group's member gives a file that group).
    bool takeOwner (const FileOwner& owner);
    // Appends size bytes; fails when any of them could not be written.
    juce::Result write (const void* data, size_t size);
    // Gives the file its final mode (its ACL too, or none where the mode has
    // none, whatever the folder gave it; on a file system that keeps no
    // modes, the one it gives) and, when sync is set, puts its content on the
    // storage device; then closes it.
    juce::Result finish (const FileMode& mode, bool sync);
    // Renames it over target, which need not exist.
    juce::Result moveOver (const juce::File& target);
    // Gives it the name target only while nobody has that name: fails, and
    // taken is set, when the name is there, even from an instant before.
    juce::Result moveToNewName (const juce::File& target, bool& taken);

private:
    juce::File file;
    // The file open for writing, in the system's own form: a descriptor, or
    // a handle on Windows; -1 when none is open.
    std::intptr_t handle = -1;
    juce::Result status = juce::Result::ok();
    bool refusedByFolder = false;
    bool moved = false;

    JUCE_DECLARE_NON_COPYABLE (ReplacementFile)
};

// True for the name of a replacement file, such as a write cut short by a
// crash leaves behind: walks over a user's folders skip these.
bool isReplacementFileName (const juce::String& fileName);

// Makes folder and every folder above it that is missing, whatever the
// path's length. Ok when it is there, also when another program (another
// user's run) made it at the same moment.
juce::Result makeFolders (const juce::File& folder);

// Writes size bytes over the whole content of the existing regular file at
// path, in place, keeping its mode, owner and group: for a file that cannot
// be replaced by another. Nothing is written unless the file system has room
// for the new bytes and for the old ones put back (a copy-on-write file
// system needs new blocks for both); space is claimed before the first byte,
// and the old bytes the write covers are kept: a write that fails part-way
// puts them back, so the failure says the file is unchanged, or that it may be
// incomplete only when putting them back failed too.
juce::Result writeFileInPlace (const juce::File& file, const void* data, size_t size);
