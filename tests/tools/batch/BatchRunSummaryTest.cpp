/*
 * Pins the exact wording and title of the summary shown after a batch run, for runs that stopped
 * early, failed, were cancelled or went through. Each case fills a BatchOutcome by hand and passes
 * it to describe and getTitle with an action word and the path of an error log, which may be
 * empty. No batch is run and no file is touched.
 */
#include "tools/batch/BatchRunSummary.h"

#include <gtest/gtest.h>

TEST (BatchRunSummary, SaysWhereARunStoppedWhatItLeftAndWhatFailed)
{
    BatchOutcome stopped;
    stopped.stoppedAt = juce::File::getCurrentWorkingDirectory().getChildFile ("irs/b.ir");
    // Given without a full stop, which the summary adds after it.
    stopped.stopReason = "it could not be read";
    const auto stop = "The run stopped early at " + stopped.stoppedAt.getFullPathName() + ": it could not be read.\n";

    // The counts cover the three forms of the sentence: none left, one with "file" and "was",
    // several with "files" and "were".
    const struct
    {
        int left;
        const char* text;
    } stops[] = {
        { 0, "It was the last file." },
        { 1, "1 file after it was left untouched." },
        { 11, "11 files after it were left untouched." },
    };
    for (const auto& c : stops)
    {
        stopped.filesLeft = c.left;
        EXPECT_EQ (BatchRunSummary::describe (stopped, "converting", {}), stop + c.text) << c.left;
    }

    // A hundred failures make one box that names every file.
    BatchOutcome failed;
    for (int i = 0; i < 102; ++i)
        failed.problems.add ("/out/" + juce::String (i) + ".ir failed.");
    const auto text = BatchRunSummary::describe (failed, "renaming", {});
    // The first two and last two of the 102 entries are compared, so a list cut short at the end
    // would fail, as would a line break after the last entry.
    EXPECT_TRUE (text.startsWith ("Errors were encountered while renaming the specified IRs:\n\n/out/0.ir failed.\n/out/1.ir failed.\n")) << text;
    EXPECT_TRUE (text.endsWith ("\n/out/100.ir failed.\n/out/101.ir failed.")) << text;
    EXPECT_EQ (BatchRunSummary::getTitle (failed, {}), "Error");

    // The outcome holds no problems here: the path of a log is enough to make the summary speak of
    // errors and point to it.
    EXPECT_EQ (BatchRunSummary::describe ({}, "converting", "/home/u/Desktop/x.log"),
               "Errors were encountered while converting the specified IRs.\n\nPlease see the file /home/u/Desktop/x.log for a listing of errors.");
    EXPECT_EQ (BatchRunSummary::describe ({}, "converting", {}), "") << "a run that went through says nothing beyond its count";
}

TEST (BatchRunSummary, SaysThatARunWasCancelledAfterHowManyFilesAndHowManyWereLeft)
{
    const struct
    {
        // A found count of -1 means the search had not finished, so the text gives no totals.
        int found, done;
        const char* text;
    } cases[] = {
        { -1, 0, "The run was cancelled while it searched the source folder; no file was converted." },
        { 48, 12, "The run was cancelled after 12 of 48 files; 36 files were left untouched." },
        { 2, 1, "The run was cancelled after 1 of 2 files; 1 file was left untouched." },
        { 1, 0, "The run was cancelled after 0 of 1 file; 1 file was left untouched." },
    };
    for (const auto& c : cases)
    {
        BatchOutcome cancelled;
        cancelled.cancelled = true;
        cancelled.filesFound = c.found;
        cancelled.filesDone = c.done;
        // Kept consistent with the other counts: 48 found and 12 done leave 36. An unfinished
        // search leaves 0, as subtracting from -1 would give a negative count.
        cancelled.filesLeft = c.found < 0 ? 0 : c.found - c.done;
        EXPECT_EQ (BatchRunSummary::describe (cancelled, "converting", {}), c.text) << c.text;
        EXPECT_EQ (BatchRunSummary::getTitle (cancelled, {}), "Cancelled");
    }

    // A cancelled run that had failed before says both, under the failure's title.
    BatchOutcome both;
    both.cancelled = true;
    both.filesFound = 3;
    both.filesDone = 2;
    both.filesLeft = 1;
    both.problems.add ("/irs/a.ir was skipped: it could not be read as an .ir file.");
    // The cancellation comes first, then a blank line and the list of problems. The noun follows
    // the total in "2 of 3 files" and the number left in "1 file was".
    EXPECT_EQ (BatchRunSummary::describe (both, "converting", {}),
               "The run was cancelled after 2 of 3 files; 1 file was left untouched.\n\n"
               "Errors were encountered while converting the specified IRs:\n\n/irs/a.ir was skipped: it could not be read as an .ir file.");
    // Without the problem the same outcome would be titled "Cancelled", as in the cases above.
    EXPECT_EQ (BatchRunSummary::getTitle (both, {}), "Error");
}
