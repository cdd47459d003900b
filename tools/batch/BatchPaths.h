#pragma once

#include <juce_core/juce_core.h>

/** Where the batch tools look and where they write. Outputs are placed by
    path logic, never by searching a path's text, and only names of files the
    user has (never text read from inside a file) enter an output path.
    Stateless; any thread. */
namespace BatchPaths
{
/** Every file below folder whose name matches pattern ("*.wav", "*.syx;*.ir")
    without regard to case, hidden ones too, sorted by path so a run visits them in a stable order.
    Linked folders are followed, and a file reached along two ways (a link to
    a folder that is also below folder, say) is listed once. */
juce::Array<juce::File> findFiles (const juce::File& folder, const juce::String& pattern);

/** The output of source: its folder's place relative to sourceFolder, under
    destFolder/subFolder (or destFolder itself for an empty subFolder), with
    outputName as the file's name. An empty file when that place would lie
    outside the destination, which the caller skips and reports. */
juce::File makeOutputFile (const juce::File& source, const juce::String& outputName, const juce::File& sourceFolder, const juce::File& destFolder, const juce::String& subFolder = {});

/** The sub-folder of a device image: "SYX" for the models that take an IR
    image, "IR" for any other. */
juce::String getDeviceSubFolder (int model);

/** The message a tool reports for a source whose output would leave the
    destination. */
juce::String outsideDestinationText (const juce::File& source);
} // namespace BatchPaths
