#include "ir/core/FilesTogether.h"

#include "ir/core/FileData.h"
#include "platform/FileRead.h"
#include "platform/ReplacedFile.h"

namespace
{
// What a file held before it was written, to give it back when a later file
// fails: the file itself, where the path's links lead, so a file made
// through a link is removed there and the link stays.
struct Previous
{
    juce::File target;
    bool existed = false;
    juce::MemoryBlock data;
};

juce::Result keepPrevious (const juce::File& path, Previous& previous)
{
    juce::File target;
    if (const auto followed = followLinks (path, target); followed.failed())
        return followed;
    previous = { target, target.exists(), {} };
    if (previous.existed && ! readRegularFile (target, (size_t) target.getSize(), previous.data))
        return juce::Result::fail ("Could not write " + path.getFullPathName() + ": it is not a file that can be read, so it could not be kept should the save fail.");
    return juce::Result::ok();
}

// Gives each file written back what it held, last first; one line for each
// that could not be, as it then holds the new content (a write is whole or
// not at all), or is a new file that is still there.
juce::StringArray restore (const std::vector<Previous>& written)
{
    juce::StringArray changed;
    for (auto it = written.rbegin(); it != written.rend(); ++it)
    {
        if (it->existed)
        {
            if (const auto back = replaceFileContents (it->target, it->data.getData(), it->data.getSize()); back.failed())
                changed.add (it->target.getFullPathName() + " was written and could not be put back as it was, so it holds the new content: " + back.getErrorMessage());
        }
        else if (! it->target.deleteFile())
            changed.add (it->target.getFullPathName() + " was written and could not be removed again.");
    }
    return changed;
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
            auto lines = restore (written);
            if (lines.isEmpty())
                return result;
            lines.insert (0, result.getErrorMessage());
            return juce::Result::fail (lines.joinIntoString ("\n"));
        }
        written.push_back (std::move (previous[i]));
    }
    return juce::Result::ok();
}
