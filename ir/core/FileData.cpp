#include "ir/core/FileData.h"

#include "platform/FileSync.h"

namespace
{
// Writes the whole of data to a new file in one unbuffered write, so the
// write's own error is what fails it. Nothing is synced here: JUCE's stream
// flush would put every file on the disk, new ones too.
juce::Result writeNewFile (const juce::File& file, const void* data, size_t size)
{
    {
        juce::FileOutputStream out (file, 0);

        if (out.failedToOpen())
            return out.getStatus();

        if (size > 0 && ! out.write (data, size))
            return out.getStatus().failed() ? out.getStatus() : juce::Result::fail ("Could not write " + file.getFullPathName());
    }

    // A write cut short (a full disk, a size limit) may still report success,
    // so the length on disk is what says the whole file is there.
    if (file.getSize() != (juce::int64) size)
        return juce::Result::fail ("Could not write " + file.getFullPathName());

    return juce::Result::ok();
}
} // namespace

juce::Result replaceFileContents (const juce::File& target, const void* data, size_t size)
{
    if (target == juce::File() || target.isDirectory())
        return juce::Result::fail ("Not a file path: " + target.getFullPathName());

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

    const auto written = writeNewFile (temporary.getFile(), data, size);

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
