#pragma once

#include <juce_core/juce_core.h>

// Whole-file writers. A file is written to a temporary sibling (private to
// the user until it is whole, see platform/ReplacementFile.h) and renamed
// over the target only when the write succeeded, so a failed write leaves the
// old file whole. A file that replaces another is put on the storage device
// (file, then folder) before the writer returns, so a power cut leaves the
// old file or the new one; a brand-new file is left to the system's own
// write-back. Missing parent folders are created. Callable from any thread;
// they touch nothing but the file system.

// Writes size bytes as the whole content of the file at path. When path is a
// symbolic link (or a chain of them), the file it finally names is replaced
// and the link stays; a link into a folder that does not exist fails. A file
// replaced keeps its permission bits, its ACL, its owner and its group; a new
// file, and a device or a FIFO replaced (the link that names one, or itself
// when named directly), gets what the system gives a new file in its folder
// (its default ACL, else the umask). A file the user may not write is not
// replaced (readOnlyFileText says why). A file they may write is written in
// place where nothing can be put in its place: in a folder they may not
// write, or where the new file could not have the old one's owner and group
// (another user's file, in a shared or a sticky folder). A write in place
// that fails puts the old bytes back, and says the file may be incomplete
// only when that failed too.
juce::Result replaceFileContents (const juce::File& path, const void* data, size_t size);

// Writes size bytes as a new file at path, as replaceFileContents writes a
// new file, but never in place of another: when the name is taken, even by a
// file made an instant before the new one is put there, nothing changes and
// taken is set.
juce::Result writeNewFile (const juce::File& path, const void* data, size_t size, bool& taken);

// True when replaceFileContents would refuse path as read-only.
bool isReadOnlyFile (const juce::File& path);

// What a writer says of a file it did not replace because the user may not write it.
juce::String readOnlyFileText (const juce::File& file);

// Writes data to the file at path; the result is empty on success, else the
// reason the write failed.
juce::String writeFileData (const juce::String& path, const juce::MemoryBlock& data);
