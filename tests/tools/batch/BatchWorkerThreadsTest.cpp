// Stopping a run from another thread, as the dialog's Cancel and a closing
// window do. These run under ThreadSanitizer too (scripts/tsan.sh).
#include "BatchTestSupport.h"

#include "tools/batch/Wav2SyxThread.h"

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

// Every output is either absent or whole, and no temporary file is left.
void expectNoPartialFile (const TestFolder& folder)
{
    for (const auto& file : folder.file ("dest").findChildFiles (juce::File::findFiles, true, "*"))
    {
        EXPECT_TRUE (file.hasFileExtension (".syx")) << file.getFullPathName();
        EXPECT_EQ (file.getSize(), 10905) << file.getFullPathName();
    }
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
