#include "tools/batch/BatchRunSummary.h"

#include <gtest/gtest.h>

TEST (BatchRunSummary, SaysWhereARunStoppedWhatItLeftAndWhatFailed)
{
    BatchOutcome stopped;
    stopped.stoppedAt = juce::File ("/irs/b.ir");
    stopped.stopReason = "it could not be read";

    const struct
    {
        int left;
        const char* text;
    } stops[] = {
        { 0, "The run stopped early at /irs/b.ir: it could not be read.\nIt was the last file." },
        { 1, "The run stopped early at /irs/b.ir: it could not be read.\n1 file after it was left untouched." },
        { 11, "The run stopped early at /irs/b.ir: it could not be read.\n11 files after it were left untouched." },
    };
    for (const auto& c : stops)
    {
        stopped.filesLeft = c.left;
        EXPECT_EQ (BatchRunSummary::describe (stopped, "converting", {}), c.text) << c.left;
    }

    // A hundred failures make one box that lists the first few.
    BatchOutcome failed;
    for (int i = 0; i < 102; ++i)
        failed.problems.add ("/out/" + juce::String (i) + ".ir failed.");
    const auto text = BatchRunSummary::describe (failed, "renaming", {});
    EXPECT_TRUE (text.startsWith ("Errors were encountered while renaming the specified IRs:\n\n/out/0.ir failed.\n/out/1.ir failed.\n")) << text;
    EXPECT_TRUE (text.endsWith ("\n/out/9.ir failed.\n...and 92 more.")) << text;

    EXPECT_EQ (BatchRunSummary::describe ({}, "converting", "/home/u/Desktop/x.log"),
               "Errors were encountered while converting the specified IRs.\n\nPlease see the file /home/u/Desktop/x.log for a listing of errors.");
    EXPECT_EQ (BatchRunSummary::describe ({}, "converting", {}), "") << "a run that went through says nothing beyond its count";
}
