#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What a file written in place of another must keep: the place a path's
// links finally lead to, so the file the link names is the one replaced and
// the link stays, and the mode, owner and group of the file replaced.

// The path a chain of symbolic links at path finally names, or path itself
// when it is no link, or when the chain ends on a device or a FIFO (the link
// is then what gets replaced). The result need not exist (a dangling link). Fails for
// a link that cannot be read and for a loop or a chain longer than the
// system itself follows.
juce::Result followLinks (const juce::File& path, juce::File& finalPath);

// Who may use a file beyond its owner: its permission bits (owner, group,
// others, and the set-id and sticky bits) and its access ACL, in the system's
// own form, empty when the bits say all.
struct FileMode
{
    unsigned permissionBits = 0;
    juce::MemoryBlock acl;
};

// Whom a file belongs to: its owner and its group.
struct FileOwner
{
    unsigned user = 0;
    unsigned group = 0;
};

// The mode of the regular file at path itself; nothing when there is none.
// Nothing for a link, whose own bits mean nothing and whose target's are not
// its own, nor for a device or a FIFO: the file that takes its place is a new
// file.
std::optional<FileMode> getFileMode (const juce::File& file);

// The owner and group of the regular file at path; nothing when there is none.
std::optional<FileOwner> getFileOwner (const juce::File& file);

// The mode the system gives a file made now in folder: what the folder's
// default ACL gives a new file, or, where it has none, 0666 less the
// process's umask.
FileMode getNewFileMode (const juce::File& folder);

// While one lives, getNewFileMode on its thread takes the umask as it was
// when the snapshot was taken, so a run of many new files reads it once:
// reading it costs about as much as writing a small file. A umask changed
// meanwhile reaches only the files made after the snapshot goes. One owner,
// one thread; snapshots nest.
class UmaskSnapshot
{
public:
    UmaskSnapshot();
    ~UmaskSnapshot();

private:
    std::optional<unsigned> outer;

    JUCE_DECLARE_NON_COPYABLE (UmaskSnapshot)
};

// Whether the user may change the existing file or folder at path. Its bits
// decide, for root too: a file nobody may write was made read-only on
// purpose, and root is not let past that.
bool mayWrite (const juce::File& file);
