// What a run says of each file it could not take: one line per file, naming
// it once with its own reason.
#include "RunFailures.h"

#include "tools/batch/BatchRunSummary.h"

using namespace runfailures;

TEST (BatchRunFailures, TheLogGivesEachFileItsOwnReason)
{
    expectEachFileLoggedWithItsReason (madeSources, makeMadeSources);
}

TEST (BatchRunFailures, TheLogNamesEachEncodingThatIsNotRead)
{
    TAVRIN_SKIP_UNLESS_SOX_RUNS();
    expectEachFileLoggedWithItsReason (soxSources, makeSoxSources);
}

// A reference the tool cannot use ends the run before its first file, and
// the box itself says why.
TEST (BatchRunFailures, AnUnusableReferenceIsExplainedInTheBox)
{
    const struct
    {
        const char* name;
        const char* content;
        const char* reason;
    } cases[] = {
        { "bad.syx", "no IR here", "it holds no IR image that can be decoded" },
        { "empty.ir", "", "it is empty" },
        { "cab.txt", "text", "it is not a .syx, .wav, .ir or .irx file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestFolder folder;
        folder.file ("source").createDirectory();
        folder.writeWav ("source/a.wav", { decay (2000, 300) }, 48000, 16);
        const auto reference = folder.file (c.name);
        reference.replaceWithText (c.content);
        auto job = makeJob (folder, "*.wav");
        job.referenceIR = reference;

        RecordingReport report;
        BatchCompensationThread worker (job, report);
        runToEnd (worker);

        const auto expected = "The reference IR " + reference.getFullPathName() + " cannot be used: " + c.reason + ".";
        EXPECT_EQ (BatchRunSummary::describe (report.outcome, "compensating", {}), expected);
        EXPECT_EQ (BatchRunSummary::getTitle (report.outcome, {}), "Error");
        EXPECT_FALSE (folder.file ("dest").exists());
    }
}
