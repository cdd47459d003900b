#include "tools/batch/BatchPaths.h"

#include "ir/core/IRSyxImage.h"
#include "platform/ReplacementFile.h"

#include <filesystem>
#include <set>

namespace
{
// IRs come from systems whose file names ignore case, so X.WAV is a WAV here too.
bool matchesAny (const juce::File& file, const juce::StringArray& wildcards)
{
    const auto name = file.getFileName();
    for (const auto& wildcard : wildcards)
        if (name.matchesWildcard (wildcard, true))
            return true;
    return false;
}

// The path of file from folder. A file below the folder needs no look at the
// disk for that, which the library's general form always takes.
juce::String relativePath (const juce::File& file, const juce::File& folder)
{
    if (! file.isAChildOf (folder))
        return file.getRelativePathFrom (folder);
    const auto folderPath = juce::File::addTrailingSeparator (folder.getFullPathName());
    return file.getFullPathName().substring (folderPath.length());
}
} // namespace

namespace BatchPaths
{
juce::Array<juce::File> findFiles (const juce::File& folder, const juce::String& pattern)
{
    auto found = folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::noCycles);
    found.sort();

    const auto wildcards = juce::StringArray::fromTokens (pattern, ";", {});
    juce::Array<juce::File> files;
    std::set<std::string> seen;
    for (const auto& file : found)
    {
        // A write cut short leaves its temporary file; it is never an IR.
        if (! matchesAny (file, wildcards) || isReplacementFileName (file.getFileName()))
            continue;
        std::error_code error;
        const auto real = std::filesystem::canonical (file.getFullPathName().toStdString(), error);
        if (seen.insert (error ? file.getFullPathName().toStdString() : real.string()).second)
            files.add (file);
    }
    return files;
}

juce::File makeOutputFile (const juce::File& source, const juce::String& outputName, const juce::File& sourceFolder, const juce::File& destFolder, const juce::String& subFolder)
{
    const auto relative = relativePath (source.getParentDirectory().getChildFile (outputName), sourceFolder);
    const auto base = subFolder.isEmpty() ? destFolder : destFolder.getChildFile (subFolder);
    const auto output = base.getChildFile (relative);
    return output.isAChildOf (destFolder) ? output : juce::File();
}

juce::String getDeviceSubFolder (int model)
{
    return getSyxImageSize (model) > 0 ? "SYX" : "IR";
}

juce::String outsideDestinationText (const juce::File& source)
{
    return "The output of " + source.getFullPathName() + " would lie outside the destination folder; it was skipped.";
}
} // namespace BatchPaths
