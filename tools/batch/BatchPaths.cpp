#include "tools/batch/BatchPaths.h"

#include "ir/core/IRSyxImage.h"
#include "platform/FileRead.h"
#include "platform/RealPath.h"
#include "platform/ReplacementFile.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace
{
// IRs come from systems whose file names ignore case, so X.WAV is a WAV here too.
bool matchesAny (const juce::String& name, const juce::StringArray& wildcards)
{
    for (const auto& wildcard : wildcards)
        if (name.matchesWildcard (wildcard, true))
            return true;
    return false;
}

bool isBelowAny (const juce::File& file, const juce::Array<juce::File>& folders)
{
    for (const auto& folder : folders)
        if (file.isAChildOf (folder))
            return true;
    return false;
}

bool isBelowAny (const std::string& path, const std::vector<std::string>& folders)
{
    for (const auto& folder : folders)
        if (path.size() > folder.size() && path.compare (0, folder.size(), folder) == 0 && path[folder.size()] == (char) juce::File::getSeparatorChar())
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

// Where the files of a search really lie, for many files in a few folders:
// each folder is resolved once for all the files in it, and a file itself
// only when it is a link, where resolving every file's whole path would read
// each folder along it again and again.
class RealPaths
{
public:
    // As BatchPaths::placeKey.
    std::string of (const juce::File& file)
    {
        if (file.isSymbolicLink())
            return BatchPaths::placeKey (file);
        const auto folder = file.getParentDirectory();
        auto found = folders.find (folder.getFullPathName());
        if (found == folders.end())
            found = folders.emplace (folder.getFullPathName(), realPath (folder)).first;
        if (found->second.isEmpty())
            return {};
        return pathKey (juce::File (found->second).getChildFile (file.getFileName()).getFullPathName()).toStdString();
    }

private:
    std::map<juce::String, juce::String> folders;
};
} // namespace

namespace BatchPaths
{
std::string placeKey (const juce::File& file)
{
    const auto real = realPath (file);
    return real.isNotEmpty() ? pathKey (real).toStdString() : std::string();
}

std::string plannedPlaceKey (const juce::File& file)
{
    // The names below the nearest folder that exists, from the top down.
    juce::StringArray planned;
    auto existing = file;
    auto real = realPath (existing);
    while (real.isEmpty() && existing != existing.getParentDirectory())
    {
        planned.insert (0, existing.getFileName());
        existing = existing.getParentDirectory();
        real = realPath (existing);
    }
    const auto place = real.isNotEmpty() ? juce::File (real).getChildFile (planned.joinIntoString (juce::File::getSeparatorString())) : file;
    return pathKey (place.getFullPathName()).toStdString();
}

std::optional<juce::Array<juce::File>> findFiles (const juce::File& folder, const juce::String& pattern, const juce::Array<juce::File>& excludedFolders, const KeepSearching& keepSearching, std::vector<UnsearchedFolder>* unsearched)
{
    const auto keepGoing = [&keepSearching] (int found)
    { return ! keepSearching || keepSearching (found); };

    const auto wildcards = juce::StringArray::fromTokens (pattern, ";", {});
    juce::Array<juce::File> matching;
    std::set<std::string> namedUnsearched;
    // The folders from the top down to the one being walked: a linked folder
    // that leads back to one of them would never end.
    std::vector<FolderReader::Identity> walking;

    const std::function<bool (FolderReader&)> walk = [&] (FolderReader& reader)
    {
        if (! reader.isOpen())
        {
            // A folder reached along two ways is named once, where it lies.
            const auto& path = reader.getFolder();
            if (unsearched != nullptr && ! isBelowAny (path, excludedFolders) && namedUnsearched.insert (plannedPlaceKey (path)).second)
                unsearched->push_back ({ whereItLies (path), reader.getOpenError() });
            return true;
        }
        if (std::find (walking.begin(), walking.end(), reader.getIdentity()) != walking.end())
            return true;
        walking.push_back (reader.getIdentity());
        for (FolderReader::Entry entry; reader.nextEntry (entry);)
        {
            if (! keepGoing (matching.size()))
                return false;
            if (entry.type == FolderReader::EntryType::folder)
            {
                FolderReader subfolder (reader, entry);
                if (! walk (subfolder))
                    return false;
            }
            // A FIFO, a device or a link that leads nowhere is listed, so
            // the run can say why it took none of them. A write cut short
            // leaves its temporary file; it is never an IR.
            else if (matchesAny (entry.name, wildcards) && ! isReplacementFileName (entry.name))
                matching.add (reader.getFile (entry));
        }
        walking.pop_back();
        return true;
    };

    FolderReader top (folder);
    if (! walk (top))
        return std::nullopt;
    matching.sort();

    std::vector<std::string> excluded;
    for (const auto& excludedFolder : excludedFolders)
        if (const auto path = placeKey (excludedFolder); ! path.empty())
            excluded.push_back (path);

    juce::Array<juce::File> files;
    std::set<std::string> seen;
    RealPaths realPaths;
    for (const auto& file : matching)
    {
        if (! keepGoing (files.size()))
            return std::nullopt;
        auto real = realPaths.of (file);
        if (real.empty())
            real = pathKey (file.getFullPathName()).toStdString();
        if (isBelowAny (file, excludedFolders) || isBelowAny (real, excluded))
            continue;
        if (seen.insert (real).second)
            files.add (file);
    }
    return files;
}

juce::Array<juce::File> getOutputFoldersInSource (const juce::File& sourceFolder, const juce::File& destFolder, const juce::StringArray& outputSubFolders)
{
    // Either folder may be named through a link, so only where they really
    // lie tells whether one holds the other.
    const auto source = plannedPlaceKey (sourceFolder);
    const auto dest = plannedPlaceKey (destFolder);
    if (isBelowAny (dest, { source }))
        return { destFolder };
    juce::Array<juce::File> folders;
    if (dest == source)
        for (const auto& subFolder : outputSubFolders)
            folders.add (destFolder.getChildFile (subFolder));
    return folders;
}

juce::File makeOutputFile (const juce::File& source, const juce::String& outputName, const juce::File& sourceFolder, const juce::File& destFolder, const juce::String& subFolder)
{
    const auto relative = relativePath (source.getParentDirectory().getChildFile (outputName), sourceFolder);
    const auto base = subFolder.isEmpty() ? destFolder : destFolder.getChildFile (subFolder);
    const auto output = base.getChildFile (relative);
    return output.isAChildOf (destFolder) ? output : juce::File();
}

juce::String makeOutputName (const juce::String& stem, const juce::String& tail, int copy)
{
    const auto end = (copy > 1 ? "_" + juce::String (copy) : juce::String()) + tail;
    const auto room = maxFileNameBytes - (int) end.getNumBytesAsUTF8();
    int bytes = 0, characters = 0;
    for (auto character = stem.getCharPointer(); ! character.isEmpty(); ++characters)
    {
        bytes += (int) juce::CharPointer_UTF8::getBytesRequiredFor (character.getAndAdvance());
        if (bytes > room)
            break;
    }
    return stem.substring (0, characters) + end;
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
