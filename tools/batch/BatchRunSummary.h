#pragma once

#include "tools/batch/BatchReport.h"

/** The box a batch run ends with beyond its count: where a failure stopped
    it and how many files it left, that a Cancel ended it and after how many
    files, every failure it went on past (one line each, naming its file),
    the tool's log when it wrote one, the files already in the destination
    it replaced, and each output it gave a name of its own. Empty when the
    run has nothing more
    to say. activity names the tool's work in the texts ("converting").
    Pure text; any thread. */
namespace BatchRunSummary
{
juce::String describe (const BatchOutcome& outcome, const juce::String& activity, const juce::String& logPath);

/** The count line of a run: count ("12 IRs converted."), after how many
    files it was cancelled when it was. */
juce::String describeCount (const BatchOutcome& outcome, const juce::String& count);

/** The box's title: "Error" when something failed, else "Cancelled", or
    "Outputs renamed" or "Files replaced" when that is what the box says. */
juce::String getTitle (const BatchOutcome& outcome, const juce::String& logPath);
bool reportsFailure (const BatchOutcome& outcome, const juce::String& logPath);

/** The question a run asks before it writes over count files already in
    its destination, under this title, answered "Replace", "Keep both" or
    "Cancel". */
static constexpr const char* existingFilesTitle = "Files already there";
juce::String describeExistingFiles (int count);
} // namespace BatchRunSummary
