#include "ir/core/FileData.h"

#include "platform/FileSync.h"
#include "platform/ReplacedFile.h"
#include "platform/ReplacementFile.h"

namespace
{
// The file a write to path replaces: where its links lead, so the link stays
// and the file it names takes the new content.
juce::Result findFileToReplace (const juce::File& path, juce::File& target)
{
    if (path == juce::File())
        return juce::Result::fail ("Not a file path: " + path.getFullPathName());

    const auto followed = followLinks (path, target);
    if (followed.failed())
        return followed;

    if (target.isDirectory())
        return juce::Result::fail ("Not a file path: " + path.getFullPathName());

    // A folder is made for a new file, not for a link that points nowhere:
    // that is more likely a library moved away than a place to fill.
    if (target != path && ! target.getParentDirectory().isDirectory())
        return juce::Result::fail ("The link " + path.getFullPathName() + " points into a missing folder: " + target.getFullPathName());

    return juce::Result::ok();
}

juce::Result writeFailure (const juce::File& target, const juce::Result& reason)
{
    return juce::Result::fail ("Could not write " + target.getFullPathName() + ": " + reason.getErrorMessage());
}

// Writes a new file beside target and renames it over target. Only a file
// that replaces another is synced before the rename: there a crash could
// otherwise leave the old name on an empty file. A new file can at worst be
// left incomplete, never cost an old one.
juce::Result writeBeside (const juce::File& target, ReplacementFile& replacement, const void* data, size_t size, const FileMode& mode, bool replacing)
{
    if (const auto written = replacement.write (data, size); written.failed())
        return writeFailure (target, written);
    if (const auto finished = replacement.finish (mode, replacing); finished.failed())
        return writeFailure (target, finished);
    if (const auto moved = replacement.moveOver (target); moved.failed())
        return juce::Result::fail ("Could not replace " + target.getFullPathName() + ": " + moved.getErrorMessage());

    // The rename itself lives in the folder's entries. The new file is whole
    // either way; a failure here only leaves the old name's fate to the next sync.
    if (replacing)
        syncToStorage (target.getParentDirectory());
    return juce::Result::ok();
}

} // namespace

juce::Result replaceFileContents (const juce::File& path, const void* data, size_t size)
{
    juce::File target;
    const auto found = findFileToReplace (path, target);
    if (found.failed())
        return found;

    // A file replaced keeps its mode, owner and group. A device or a FIFO,
    // named or linked to, has none a file should take: the new file gets a
    // new file's, never the device's read-and-write-for-all.
    const auto existingMode = getFileMode (target);
    if (existingMode && ! mayWrite (target))
        return juce::Result::fail (readOnlyFileText (target));
    const auto replacing = target.exists() || target.isSymbolicLink();

    if (const auto made = makeFolders (target.getParentDirectory()); made.failed())
        return made;

    // A file the user may write is saved in place where nothing can take its
    // place: in a folder they may not write, or where the file beside it
    // cannot be given the owner and group (another user's file, in a shared
    // or a sticky folder), as editors do.
    const auto folder = target.getParentDirectory();
    if (! mayWrite (folder))
    {
        if (existingMode)
            return writeFileInPlace (target, data, size);
        return juce::Result::fail ("Could not write " + target.getFullPathName() + ": its folder is read-only.");
    }

    ReplacementFile replacement (folder);
    if (replacement.getStatus().failed())
    {
        if (existingMode && replacement.wasRefusedByFolder())
            return writeFileInPlace (target, data, size);
        return writeFailure (target, replacement.getStatus());
    }
    if (const auto owner = getFileOwner (target); owner && ! replacement.takeOwner (*owner))
        return writeFileInPlace (target, data, size);
    return writeBeside (target, replacement, data, size, existingMode ? *existingMode : getNewFileMode (folder), replacing);
}

juce::Result writeNewFile (const juce::File& path, const void* data, size_t size, bool& taken)
{
    taken = false;
    if (path == juce::File() || path.isDirectory())
        return juce::Result::fail ("Not a file path: " + path.getFullPathName());
    taken = path.exists() || path.isSymbolicLink();
    if (taken)
        return juce::Result::fail ("Could not write " + path.getFullPathName() + ": it already exists.");
    if (const auto made = makeFolders (path.getParentDirectory()); made.failed())
        return made;

    const auto folder = path.getParentDirectory();
    if (! mayWrite (folder))
        return juce::Result::fail ("Could not write " + path.getFullPathName() + ": its folder is read-only.");
    ReplacementFile replacement (folder);
    if (const auto written = replacement.write (data, size); written.failed())
        return writeFailure (path, written);
    if (const auto finished = replacement.finish (getNewFileMode (folder), false); finished.failed())
        return writeFailure (path, finished);
    if (const auto moved = replacement.moveToNewName (path, taken); moved.failed())
        return writeFailure (path, moved);
    return juce::Result::ok();
}

bool isReadOnlyFile (const juce::File& path)
{
    juce::File target;
    return followLinks (path, target).wasOk() && getFileMode (target) && ! mayWrite (target);
}

juce::String readOnlyFileText (const juce::File& file)
{
    return file.getFullPathName() + " is read-only; it was left unchanged.";
}

juce::String writeFileData (const juce::String& path, const juce::MemoryBlock& data)
{
    if (! juce::File::isAbsolutePath (path))
        return "Not a file path: " + path;

    const auto result = replaceFileContents (juce::File (path), data.getData(), data.getSize());
    return result.wasOk() ? juce::String() : result.getErrorMessage();
}
