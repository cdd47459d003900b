#pragma once

#include "ir/core/IRRecord.h"

/** Why a file of a batch run gave no IR, in the words a run's log and end
    use ("it has 6 channels; only mono and stereo IRs are read"). Reads at
    most the file's header, through the program's regular-file reader. Any
    thread. */
namespace SourceFailure
{
/** Why file cannot be read at all (gone, no regular file, empty, or its bits
    let nobody read it: they decide for root too, as they do for writes), or
    empty when it can. */
juce::String whyUnreadable (const juce::File& file);

/** Why file, once read into record, gave no IR. */
juce::String whyNotLoaded (const juce::File& file, const IRRecord& record);

/** Why file, a reference the program refused, is no IR it can use: it is
    read once more to find out. */
juce::String whyUnusable (const juce::File& file);
} // namespace SourceFailure
