#include "tools/batch/BatchRunSummary.h"

namespace
{
juce::String describeStop (const BatchOutcome& outcome)
{
    const auto left = outcome.filesLeft;
    const auto rest = left == 0   ? juce::String ("It was the last file.")
                      : left == 1 ? juce::String ("1 file after it was left untouched.")
                                  : juce::String (left) + " files after it were left untouched.";
    return "The run stopped early at " + outcome.stoppedAt.getFullPathName() + ": " + outcome.stopReason + ".\n" + rest;
}

juce::String describeProblems (const juce::StringArray& problems, const juce::String& activity)
{
    constexpr auto listed = BatchRunSummary::listedProblems;
    auto text = "Errors were encountered while " + activity + " the specified IRs:\n\n" + juce::StringArray (problems.begin(), juce::jmin (problems.size(), listed)).joinIntoString ("\n");
    if (problems.size() > listed)
        text << "\n...and " << (problems.size() - listed) << " more.";
    return text;
}

juce::String describeLog (const juce::String& logPath, const juce::String& activity)
{
    return "Errors were encountered while " + activity + " the specified IRs.\n\nPlease see the file " + logPath + " for a listing of errors.";
}
} // namespace

namespace BatchRunSummary
{
juce::String describe (const BatchOutcome& outcome, const juce::String& activity, const juce::String& logPath)
{
    juce::StringArray parts;
    if (outcome.stoppedEarly())
        parts.add (describeStop (outcome));
    if (! outcome.problems.isEmpty())
        parts.add (describeProblems (outcome.problems, activity));
    if (logPath.isNotEmpty())
        parts.add (describeLog (logPath, activity));
    return parts.joinIntoString ("\n\n");
}
} // namespace BatchRunSummary
