// A file far larger than any IR below a source folder.
#include "OddSourceFiles.h"

using namespace oddsources;

namespace
{
// 4 GB, sparse where the file system can be: it takes no room there.
void makeHugeFile (const juce::File& file)
{
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    ASSERT_TRUE (stream.setPosition ((juce::int64) 4 << 30));
    ASSERT_TRUE (stream.truncate().wasOk());
}

// Runs the worker, but fails rather than hangs when it is stuck on the file.
bool runBounded (BatchWorker& worker, const juce::File&)
{
    worker.startThread();
    if (worker.waitForThreadToExit (20000))
        return true;
    worker.cancel();
    return false;
}
} // namespace

TEST (BatchOddSourceFiles, AHugeFileEndsTheRunUnderTheToolsRule)
{
    expectEachToolEndsItsRunAtTheOddFile (makeHugeFile, runBounded);
}
