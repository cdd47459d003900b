#include "ir/core/FileData.h"

#include "platform/FileSync.h"
#include "platform/ReplacedFile.h"

namespace
{
// Writes the whole of data to a new file in one unbuffered write, so the
// write's own error is what fails it. Nothing is synced here: JUCE's stream
// flush would put every file on the disk, new ones too.
juce::Result writeNewFile (const juce::File& file, const void* data, size_t size, std::optional<unsigned> permissions)
{
    {
        juce::FileOutputStream out (file, 0);

        if (out.failedToOpen())
            return out.getStatus();

        // Before the first byte, so content the old file kept private is
        // never readable by others here.
        if (permissions && ! setPermissionBits (file, *permissions))
            return juce::Result::fail ("Could not set the permissions of " + file.getFullPathName());

        if (size > 0 && ! out.write (data, size))
            return out.getStatus().failed() ? out.getStatus() : juce::Result::fail ("Could not write " + file.getFullPathName());
    }

    // A write cut short (a full disk, a size limit) may still report success,
    // so the length on disk is what says the whole file is there.
    if (file.getSize() != (juce::int64) size)
        return juce::Result::fail ("Could not write " + file.getFullPathName());

    return juce::Result::ok();
}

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
} // namespace

juce::Result replaceFileContents (const juce::File& path, const void* data, size_t size)
{
    juce::File target;
    const auto found = findFileToReplace (path, target);
    if (found.failed())
        return found;

    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory())
    {
        const auto created = folder.createDirectory();

        if (created.failed())
            return created;
    }

    // Only a file that replaces another is synced before the rename: there
    // a crash could otherwise leave the old name on an empty file. A new
    // file can at worst be left incomplete, never cost an old one.
    const auto replacing = target.existsAsFile();
    juce::TemporaryFile temporary (target);

    const auto written = writeNewFile (temporary.getFile(), data, size, replacing ? getPermissionBits (target) : std::nullopt);

    if (written.failed())
        return written;

    if (replacing && ! syncToStorage (temporary.getFile()))
        return juce::Result::fail ("Could not write " + temporary.getFile().getFullPathName());

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Could not replace " + target.getFullPathName());

    // The rename itself lives in the folder's entries. The new file is whole
    // either way; a failure here only leaves the old name's fate to the next sync.
    if (replacing)
        syncToStorage (folder);
    return juce::Result::ok();
}

juce::String writeFileData (const juce::String& path, const juce::MemoryBlock& data)
{
    if (! juce::File::isAbsolutePath (path))
        return "Not a file path: " + path;

    const auto result = replaceFileContents (juce::File (path), data.getData(), data.getSize());
    return result.wasOk() ? juce::String() : result.getErrorMessage();
}
