#include "ir/core/FilesTogether.h"

#include "ir/core/FileData.h"
#include "platform/FileRead.h"
#include "platform/ReplacedFile.h"

namespace
{
// What a file held before it was written, to give it back when a later file fails.
struct Previous
{
    juce::File path;
    bool existed = false;
    juce::MemoryBlock data;
};

juce::Result keepPrevious (const juce::File& path, Previous& previous)
{
    previous = { path, path.exists(), {} };
    if (previous.existed && ! readRegularFile (path, (size_t) path.getSize(), previous.data))
        return juce::Result::fail ("Could not write " + path.getFullPathName() + ": it is not a file that can be read, so it could not be kept should the save fail.");
    return juce::Result::ok();
}

void restore (const std::vector<Previous>& written)
{
    for (auto it = written.rbegin(); it != written.rend(); ++it)
    {
        if (it->existed)
            replaceFileContents (it->path, it->data.getData(), it->data.getSize());
        else
            it->path.deleteFile();
    }
}
} // namespace

juce::Result checkWritable (const juce::File& path)
{
    juce::File target;
    if (const auto followed = followLinks (path, target); followed.failed())
        return followed;
    if (isReadOnlyFile (target))
        return juce::Result::fail (readOnlyFileText (target));

    const auto folder = target.getParentDirectory();
    if (folder.exists() && ! folder.isDirectory())
        return juce::Result::fail ("Could not write " + target.getFullPathName() + ": " + folder.getFullPathName() + " is not a folder.");
    // A file that exists can be written in place when its folder is locked; a new one cannot.
    if (! target.exists() && folder.isDirectory() && ! mayWrite (folder))
        return juce::Result::fail ("Could not write " + target.getFullPathName() + ": its folder is read-only.");
    return juce::Result::ok();
}

juce::Result writeFilesTogether (const std::vector<FileToWrite>& files)
{
    std::vector<Previous> previous (files.size());
    for (size_t i = 0; i < files.size(); ++i)
    {
        if (const auto writable = checkWritable (files[i].path); writable.failed())
            return writable;
        if (const auto kept = keepPrevious (files[i].path, previous[i]); kept.failed())
            return kept;
    }

    std::vector<Previous> written;
    for (size_t i = 0; i < files.size(); ++i)
    {
        if (const auto result = replaceFileContents (files[i].path, files[i].data.getData(), files[i].data.getSize()); result.failed())
        {
            restore (written);
            return result;
        }
        written.push_back (std::move (previous[i]));
    }
    return juce::Result::ok();
}
