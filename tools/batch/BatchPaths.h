#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

/** Where the batch tools look and where they write. Outputs are placed by
    path logic, never by searching a path's text, and only names of files the
    user has (never text read from inside a file) enter an output path.
    Stateless; any thread. */
namespace BatchPaths
{
/** Where a file really lies, as a key equal to another file's only where
    both are one place: every link followed, and names taken without regard
    to case where the system finds them so. Empty when it does not exist. */
std::string placeKey (const juce::File& file);

/** As placeKey for a file that exists; for one that does not yet, where it
    will lie: its nearest existing folder's place, the rest as named. */
std::string plannedPlaceKey (const juce::File& file);

/** Asked before every entry a search visits, with the number of files it
    has found so far; false stops the search. */
using KeepSearching = std::function<bool (int filesFound)>;

/** A folder a search could not look into, and why ("Permission denied"). */
struct UnsearchedFolder
{
    juce::File folder;
    juce::String reason;
};

/** Every file below folder whose name matches pattern ("*.wav", "*.syx;*.ir")
    without regard to case, hidden ones too, sorted by path so a run visits them in a stable order.
    Linked folders are followed (never back into a folder the walk is in), and
    a file reached along two ways (a link to a folder that is also below
    folder, say) is listed once. Files below one of the excluded folders, by
    their path or where their links lead, are left out. Each folder that
    could not be opened (folder itself too) is added to unsearched once, when
    given. Nothing when keepSearching stopped the search. */
std::optional<juce::Array<juce::File>> findFiles (const juce::File& folder,
                                                  const juce::String& pattern,
                                                  const juce::Array<juce::File>& excludedFolders = {},
                                                  const KeepSearching& keepSearching = {},
                                                  std::vector<UnsearchedFolder>* unsearched = nullptr);

/** The folders a run's search leaves out so that it never takes what a run
    writes as its input: the destination when it lies inside the source, or
    the output sub-folders of a destination that is the source itself (where
    the source's other files are the user's own). The two are compared where
    they really lie, whatever links name them. */
juce::Array<juce::File> getOutputFoldersInSource (const juce::File& sourceFolder, const juce::File& destFolder, const juce::StringArray& outputSubFolders);

/** The output of source: its folder's place relative to sourceFolder, under
    destFolder/subFolder (or destFolder itself for an empty subFolder), with
    outputName as the file's name. An empty file when that place would lie
    outside the destination, which the caller skips and reports. */
juce::File makeOutputFile (const juce::File& source, const juce::String& outputName, const juce::File& sourceFolder, const juce::File& destFolder, const juce::String& subFolder = {});

/** The longest file name, in bytes, that the file systems IRs are kept on
    take (Linux's, and those of the unit's own media). */
static constexpr int maxFileNameBytes = 255;

/** The name of an output made from stem, with tail (a channel's suffix and
    the extension) at its end: the copy number after the stem for a second
    and later output that would otherwise share a name ("cab_2.syx"), and the
    stem cut, between characters, so that the name fits maxFileNameBytes. */
juce::String makeOutputName (const juce::String& stem, const juce::String& tail, int copy = 1);

/** The sub-folder of a device image: "SYX" for the models that take an IR
    image, "IR" for any other. */
juce::String getDeviceSubFolder (int model);

/** The message a tool reports for a source whose output would leave the
    destination. */
juce::String outsideDestinationText (const juce::File& source);
} // namespace BatchPaths
