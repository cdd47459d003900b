// Files below a source folder that no IR could be: a FIFO, a link to a
// device, a file far larger than any IR. Each tool treats one as a file it
// cannot read, under its own rule, without waiting on it, and says where its
// run stopped.
#include "BatchTestSupport.h"

#include "../../ir/core/SyxTestImages.h"
#include "ir/core/IrFile.h"
#include "tools/batch/CopyFilenameToIRNameThread.h"
#include "tools/batch/IR2RawDataThread.h"
#include "tools/batch/IRPhaseInvertThread.h"
#include "tools/batch/RawSyx2IRThread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace syxtest;

namespace
{
enum class Oddity
{
    fifo,
    linkToZero,
    huge,
};

const char* describe (Oddity oddity)
{
    return oddity == Oddity::fifo ? "FIFO" : oddity == Oddity::linkToZero ? "link to /dev/zero"
                                                                          : "4 GB file";
}

void makeOdd (const juce::File& file, Oddity oddity)
{
    const auto* path = file.getFullPathName().toRawUTF8();
    if (oddity == Oddity::fifo)
        ASSERT_EQ (::mkfifo (path, 0600), 0);
    else if (oddity == Oddity::linkToZero)
        ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, false));
    else
    {
        // Sparse: it takes no room on the disk.
        ASSERT_TRUE (file.create());
        ASSERT_EQ (::truncate (path, (off_t) 4 << 30), 0);
    }
}

// Runs the worker, but fails rather than hangs when it is stuck on the odd file.
bool runBounded (BatchWorker& worker, const juce::File& odd)
{
    worker.startThread();
    if (worker.waitForThreadToExit (20000))
        return true;

    // A reader blocked on a FIFO sees its end once a writer has come and gone.
    worker.cancel();
    const int writer = ::open (odd.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close (writer);
    return false;
}

juce::MemoryBlock irFile()
{
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    return makeIrFileImage ("IR", samples.data(), false);
}

struct Tool
{
    const char* name;
    const char* extension;
    std::unique_ptr<BatchWorker> (*make) (BatchJob, BatchReport&);
    juce::MemoryBlock (*goodFile)();
    const char* stopReason;
};

const Tool tools[] = {
    { "phase invert", ".ir", makeBatchWorker<IRPhaseInvertThread>, irFile, "it could not be read as an .ir file" },
    { "raw data", ".ir", makeBatchWorker<IR2RawDataThread>, irFile, "it could not be read as an .ir file" },
    { "copy file name", ".ir", makeBatchWorker<CopyFilenameToIRNameThread>, irFile, "it could not be read" },
    { "raw SysEx", ".syx", makeBatchWorker<RawSyx2IRThread>, []
      { return rawDump (rawSamples(), 7); },
      "it could not be read" },
};
} // namespace

TEST (BatchOddSourceFiles, EndTheRunAtThatFileUnderTheToolsRuleAndSaySo)
{
    for (const auto& tool : tools)
    {
        for (const auto oddity : { Oddity::fifo, Oddity::linkToZero, Oddity::huge })
        {
            SCOPED_TRACE (juce::String (tool.name) + ", " + describe (oddity));
            TestFolder folder;
            folder.writeBytes (juce::String ("source/a") + tool.extension, tool.goodFile());
            const auto odd = folder.file (juce::String ("source/b") + tool.extension);
            makeOdd (odd, oddity);
            const auto last = folder.writeBytes (juce::String ("source/c") + tool.extension, tool.goodFile());
            folder.file ("dest").createDirectory();

            RecordingReport report;
            auto worker = tool.make (makeJob (folder, juce::String ("*") + tool.extension), report);
            ASSERT_TRUE (runBounded (*worker, odd)) << "the run waits on the odd file";

            EXPECT_EQ (report.outcome.converted, 1);
            EXPECT_EQ (report.outcome.stoppedAt, odd);
            EXPECT_EQ (report.outcome.stopReason, tool.stopReason);
            EXPECT_EQ (report.outcome.filesLeft, 1);
            EXPECT_EQ (loadBytes (last), tool.goodFile()) << "the file after it is untouched";
            EXPECT_TRUE (folder.file ("dest").findChildFiles (juce::File::findFiles, true, "c.*").isEmpty());
        }
    }
}
