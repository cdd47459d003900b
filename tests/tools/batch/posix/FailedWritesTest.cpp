// Writes that fail part-way, as on a full disk: a cap on the size of this
// process's files makes the system refuse them, for root too.
#include "../BatchTestSupport.h"

#include "../../../ir/core/FileSizeLimit.h"
#include "../../../ir/core/SyxTestImages.h"
#include "ir/core/IRSyxImage.h"
#include "tools/batch/CopyFilenameToIRNameThread.h"
#include "tools/batch/Wav2SyxThread.h"

using namespace syxtest;

// A write that fails (here a full disk, as a size limit makes it for root
// too) ends the run at that file, which stays whole, and says what the
// system gave as the reason.
TEST (CopyFilenameToIRNameThread, AFailedWriteEndsTheRunWithTheSystemsReason)
{
    TestFolder folder;
    folder.file ("source").createDirectory();
    const auto first = folder.writeBytes ("source/a.syx", cabImage ("old", decayingTone (2040), 7));
    const auto firstBefore = loadBytes (first);

    RecordingReport report;
    CopyFilenameToIRNameThread worker (makeJob (folder, "*.syx"), report);
    {
        const FileSizeLimit limit (1024);
        runToEnd (worker);
    }

    EXPECT_EQ (report.endedCount, 0);
    EXPECT_EQ (report.outcome.stoppedAt, first);
    EXPECT_TRUE (report.outcome.stopReason.startsWith ("an error was encountered while renaming it: ")) << report.outcome.stopReason;
    EXPECT_TRUE (report.outcome.stopReason.endsWith (": File too large")) << report.outcome.stopReason;
    EXPECT_EQ (loadBytes (first), firstBefore);
}

TEST (Wav2SyxThread, AFailedWriteLeavesTheOldImageWholeAndIsLogged)
{
    TestFolder folder;
    folder.file ("source").createDirectory();
    folder.writeWav ("source/a.wav", { decay (2000, 300) }, 48000, 16);
    const auto old = folder.file ("dest/SYX/a.syx");
    old.getParentDirectory().createDirectory();
    juce::MemoryBlock oldBytes (10905);
    oldBytes.fillWith (0x5A);
    old.replaceWithData (oldBytes.getData(), oldBytes.getSize());

    RecordingReport report;
    Wav2SyxThread worker (makeJob (folder, "*.wav"), report);
    {
        const FileSizeLimit limit (1024); // the log's banner still fits
        runToEnd (worker);
    }

    EXPECT_EQ (report.endedCount, 0);
    EXPECT_EQ (loadBytes (old), oldBytes);
    const auto log = folder.file ("desktop/Tavrin-Wav2Syx-Batch-Errors.log").loadFileAsString();
    EXPECT_TRUE (log.endsWith ("\r\n" + folder.file ("source/a.wav").getFullPathName() + ": Could not write " + old.getFullPathName() + ": File too large.\r\n")) << log;
}
