#pragma once

#include "tools/batch/BatchReport.h"

/** The box a batch run ends with beyond its count: where a failure stopped
    it and how many files it left, the failures it went on past (the first
    few, one line each), and the tool's log when it wrote one. Empty when the
    run has nothing more to say. activity names the tool's work in the texts
    ("converting"). Pure text; any thread. */
namespace BatchRunSummary
{
juce::String describe (const BatchOutcome& outcome, const juce::String& activity, const juce::String& logPath);

/** The most failures the box lists; the rest are counted. */
static constexpr int listedProblems = 10;
} // namespace BatchRunSummary
