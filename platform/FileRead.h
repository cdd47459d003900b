#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>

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

// A folder opened once, for walks over many files: its entries are listed
// with their types and read by name relative to it, so no entry's full path
// is looked up again and again. Links are followed. The same rules hold as
// above: only regular files are opened, never blocking, capped in size.
// One owner, one thread; it holds the folder open until it goes.
class FolderReader
{
public:
    enum class EntryType
    {
        regularFile,
        folder,
        other, // a FIFO, a device, a socket, a broken link
    };

    struct Entry
    {
        juce::String name;
        EntryType type = EntryType::other;
    };

    // Tells folders apart whatever path leads to them: a folder and a link to
    // it have the same identity.
    using Identity = std::pair<juce::uint64, juce::uint64>;

    explicit FolderReader (const juce::File& folder);
    // The subfolder that entry, listed by parent, names.
    FolderReader (const FolderReader& parent, const Entry& entry);
    ~FolderReader();

    bool isOpen() const noexcept { return listing != nullptr; }
    // Why a folder could not be opened, in the system's words ("Permission
    // denied"); empty when it is open. A folder whose bits let nobody read or
    // search it is not opened, for root too: the bits decide, as for files.
    const juce::String& getOpenError() const noexcept { return openError; }
    Identity getIdentity() const noexcept { return identity; }
    // The folder, by the path it was opened through.
    const juce::File& getFolder() const noexcept { return folder; }
    // The path of one of this folder's entries, through the path it was opened by.
    juce::File getFile (const Entry& entry) const;

    // The next entry but "." and ".."; false at the end or when not open.
    // The type is the listing's own where it gives one; a link, or an entry
    // the listing gives no type for, is looked up.
    bool nextEntry (Entry& entry);

    // As the functions above for an entry of this folder. One not listed as
    // a regular file is never opened.
    bool readRegularFile (const Entry& entry, size_t maxBytes, juce::MemoryBlock& out) const;
    bool readRegularFileStart (const Entry& entry, size_t count, juce::MemoryBlock& out) const;

private:
    // The open folder, in the system's own form.
    struct Listing;

    juce::File folder;
    std::unique_ptr<Listing> listing;
    Identity identity;
    juce::String openError;

    JUCE_DECLARE_NON_COPYABLE (FolderReader)
};
