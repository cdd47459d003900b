// Stopping a run from another thread, as the dialog's Cancel and a closing
// window do. These run under ThreadSanitizer too (scripts/tsan.sh).
#include "StoppedRunSupport.h"

#include "tools/batch/Wav2SyxThread.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace
{
TestFolder& tenWavs (TestFolder& folder)
{
    folder.file ("source").createDirectory();
    std::vector<float> samples (4000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (float) std::exp (-(double) i / 400.0);
    for (int i = 0; i < 10; ++i)
        folder.writeWav ("source/ir" + juce::String (i) + ".wav", { samples, samples }, 44100, 24);
    return folder;
}
} // namespace

TEST (BatchWorkerThreads, CancelFromAnotherThreadStopsBeforeTheNextFile)
{
    TestFolder folder;
    RecordingReport report;
    std::atomic<bool> firstWritten { false };
    report.onItem = [&]
    { firstWritten = true; };
    Wav2SyxThread worker (makeJob (tenWavs (folder), "*.wav"), report);

    worker.startThread();
    while (! firstWritten)
        juce::Thread::sleep (1);
    worker.cancel();
    ASSERT_TRUE (worker.waitForThreadToExit (60000));

    // The file in work when Cancel came is finished; at most one more had begun.
    EXPECT_GE (worker.getNumConverted(), 2);
    EXPECT_LE (worker.getNumConverted(), 4);
    EXPECT_EQ (report.endedCount, worker.getNumConverted());
    expectNoPartialFile (folder);
}

TEST (BatchWorkerThreads, DeletingARunningWorkerWaitsForItsFileAndLeavesNoPartialOutput)
{
    TestFolder folder;
    RecordingReport report;
    {
        Wav2SyxThread worker (makeJob (tenWavs (folder), "*.wav"), report);
        worker.startThread();
        juce::Thread::sleep (30);
    }
    EXPECT_GE (report.endedCount, 0) << "the run ended before the worker went";
    EXPECT_LT (report.endedCount, 20);
    expectNoPartialFile (folder);
}

// The search below the source runs on the worker's thread and stops at a
// Cancel like the files do.
TEST (BatchWorkerThreads, TheSearchRunsOnTheWorkerAndCancelStopsIt)
{
    // The test's thread is the message thread, as the program's first one is.
    juce::MessageManager::getInstance();
    TestFolder folder;
    longRunOfWavs (folder);
    RecordingReport report;
    Wav2SyxThread worker (makeJob (folder, "*.wav"), report);
    std::atomic<bool> onMessageThread { false };
    report.onSearching = [&]
    {
        onMessageThread = onMessageThread || juce::MessageManager::getInstance()->isThisTheMessageThread();
        worker.cancel();
    };
    runToEnd (worker);

    EXPECT_FALSE (onMessageThread);
    EXPECT_TRUE (report.outcome.cancelled);
    EXPECT_EQ (report.outcome.filesFound, -1);
    EXPECT_EQ (report.endedCount, 0);
    EXPECT_FALSE (folder.file ("dest/SYX").exists());
}
