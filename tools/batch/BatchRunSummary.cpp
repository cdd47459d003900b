/*
 * Turns a BatchOutcome into the words a user reads when a run ends, and words the question about
 * existing files. describe() gathers one paragraph for each thing worth telling and gives an empty
 * text when there is none, which tells the caller to open no box. getTitle() names the box from
 * the same outcome and log path, asking reportsFailure() first so that a failure outranks a
 * Cancel, and a Cancel outranks renamed or replaced files.
 */
#include "tools/batch/BatchRunSummary.h"

namespace
{
juce::String countFiles (int count)
{
    return count == 1 ? juce::String ("1 file") : juce::String (count) + " files";
}

juce::String describeStop (const BatchOutcome& outcome)
{
    const auto left = outcome.filesLeft;
    // Zero, one and several need different sentences, not just a different number: 0 gives "It was
    // the last file.", 3 gives "3 files after it were left untouched."
    const auto rest = left == 0   ? juce::String ("It was the last file.")
                      : left == 1 ? juce::String ("1 file after it was left untouched.")
                                  : juce::String (left) + " files after it were left untouched.";
    return "The run stopped early at " + outcome.stoppedAt.getFullPathName() + ": " + outcome.stopReason + ".\n" + rest;
}

juce::String describeCancel (const BatchOutcome& outcome)
{
    // A search cut short leaves filesFound at -1, which must not reach the sentence below as a
    // count.
    if (outcome.filesFound < 0)
        return "The run was cancelled while it searched the source folder; no file was converted.";
    const auto left = outcome.filesLeft;
    return "The run was cancelled after " + juce::String (outcome.filesDone) + " of " + countFiles (outcome.filesFound) + "; "
           + countFiles (left) + (left == 1 ? " was" : " were") + " left untouched.";
}

// The folder that refused every write of the run, when there were several
// and one folder refused them all.
juce::File findSoleRefusingFolder (const BatchOutcome& outcome)
{
    // The two lists run in step, one folder beside each problem, so lists of different lengths
    // name no folder. Folders A, A, A give A; A, A and an empty one give an empty File, since one
    // of the failures was not a refused write.
    const auto& folders = outcome.refusingFolders;
    if (outcome.problems.size() < 2 || folders.size() != outcome.problems.size())
        return {};
    for (const auto& folder : folders)
        if (folder == juce::File() || folder != folders.getFirst())
            return {};
    return folders.getFirst();
}

juce::String describeProblems (const BatchOutcome& outcome, const juce::String& activity)
{
    juce::String text;
    if (outcome.unwritableLog != juce::File())
        text << "The log " << outcome.unwritableLog.getFullPathName() << " could not be written, so the errors are listed here.\n\n";
    text << "Errors were encountered while " << activity << " the specified IRs:\n\n";
    // One shared cause takes the place of the whole list: five refused writes to one folder become
    // a single sentence naming it, not five lines that differ only by file.
    if (const auto folder = findSoleRefusingFolder (outcome); folder != juce::File())
        return text + "None of the " + juce::String (outcome.problems.size()) + " files could be written: the folder " + folder.getFullPathName() + " is read-only.";
    return text + outcome.problems.joinIntoString ("\n");
}

juce::String describeUnsearched (int count)
{
    return (count == 1 ? juce::String ("1 folder below the source could not be searched")
                       : juce::String (count) + " folders below the source could not be searched")
           + ", so any IRs in " + (count == 1 ? "it" : "them") + " were left out.";
}

juce::String describeReplaced (const juce::StringArray& replaced)
{
    return "These files were already in the destination and were replaced, as chosen:\n\n" + replaced.joinIntoString ("\n");
}

juce::String describeRenamed (const juce::StringArray& renamed)
{
    return "These outputs would have replaced other files, so they were given names of their own:\n\n" + renamed.joinIntoString ("\n");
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
    // The order here is the order in the box: what ended the run or kept it from working, then the
    // failures, then what happened to files in the destination. The tests are independent, so a
    // cancelled run that also renamed outputs gets both paragraphs.
    juce::StringArray parts;
    if (outcome.runProblem.isNotEmpty())
        parts.add (outcome.runProblem);
    if (outcome.cancelled)
        parts.add (describeCancel (outcome));
    if (outcome.stoppedEarly())
        parts.add (describeStop (outcome));
    if (! outcome.problems.isEmpty())
        parts.add (describeProblems (outcome, activity));
    if (logPath.isNotEmpty())
        parts.add (describeLog (logPath, activity));
    if (outcome.unsearchedFolders > 0)
        parts.add (describeUnsearched (outcome.unsearchedFolders));
    if (! outcome.replacedFiles.isEmpty())
        parts.add (describeReplaced (outcome.replacedFiles));
    if (! outcome.renamedOutputs.isEmpty())
        parts.add (describeRenamed (outcome.renamedOutputs));
    return parts.joinIntoString ("\n\n");
}

juce::String describeCount (const BatchOutcome& outcome, const juce::String& count)
{
    if (! outcome.cancelled)
        return count;
    if (outcome.filesFound < 0)
        return "Cancelled while searching the source folder.";
    // With filesDone 3, filesFound 12 and a count of "5 IRs converted." this reads "Cancelled
    // after 3 of 12 files: 5 IRs converted."
    return "Cancelled after " + juce::String (outcome.filesDone) + " of " + countFiles (outcome.filesFound) + ": " + count;
}

bool reportsFailure (const BatchOutcome& outcome, const juce::String& logPath)
{
    // A Cancel, a replaced file and a renamed output are left out, as the user chose them or lost
    // nothing by them. Any log path counts as a failure, so callers pass an empty one when no
    // errors were logged.
    return outcome.stoppedEarly() || outcome.runProblem.isNotEmpty() || ! outcome.problems.isEmpty() || logPath.isNotEmpty()
           || outcome.unsearchedFolders > 0;
}

juce::String getTitle (const BatchOutcome& outcome, const juce::String& logPath)
{
    if (reportsFailure (outcome, logPath))
        return "Error";
    if (outcome.cancelled)
        return "Cancelled";
    // Reached only without a failure or a Cancel, when describe() has just renamed or replaced
    // files to tell of. With both, the title speaks of the renamed ones.
    return outcome.renamedOutputs.isEmpty() ? "Files replaced" : "Outputs renamed";
}

juce::String describeExistingFiles (int count)
{
    return (count == 1 ? juce::String ("1 file in the destination already exists.")
                       : juce::String (count) + " files in the destination already exist.")
           + "\n\nReplace writes over " + (count == 1 ? "it" : "them") + "; Keep both gives each new file a copy number (cab_2.syx).";
}

} // namespace BatchRunSummary
