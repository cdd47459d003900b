#pragma once

#include "BatchTestSupport.h"

#include "../../ir/core/SyxTestImages.h"
#include "ir/core/IrFile.h"
#include "tools/batch/CopyFilenameToIRNameThread.h"
#include "tools/batch/IR2RawDataThread.h"
#include "tools/batch/IRPhaseInvertThread.h"
#include "tools/batch/RawSyx2IRThread.h"

// Files below a source folder that no IR could be. Each tool treats one as a
// file it cannot read, under its own rule, without waiting on it, and says
// where its run stopped.
namespace oddsources
{
inline juce::MemoryBlock irFile()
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

inline const Tool tools[] = {
    { "phase invert", ".ir", makeBatchWorker<IRPhaseInvertThread>, irFile, "it could not be read as an .ir file" },
    { "raw data", ".ir", makeBatchWorker<IR2RawDataThread>, irFile, "it could not be read as an .ir file" },
    { "copy file name", ".ir", makeBatchWorker<CopyFilenameToIRNameThread>, irFile, "it could not be read" },
    { "raw SysEx", ".syx", makeBatchWorker<RawSyx2IRThread>, []
      { return syxtest::rawDump (syxtest::rawSamples(), 7); },
      "it could not be read" },
};

// Each tool over a good file, the odd file makeOdd makes and a good file
// after it: the run ends at the odd one, under the tool's rule. Run starts
// the worker and says whether it ended rather than waiting on the odd file.
template <typename MakeOdd, typename Run>
void expectEachToolEndsItsRunAtTheOddFile (MakeOdd&& makeOdd, Run&& run)
{
    for (const auto& tool : tools)
    {
        SCOPED_TRACE (tool.name);
        TestFolder folder;
        folder.writeBytes (juce::String ("source/a") + tool.extension, tool.goodFile());
        const auto odd = folder.file (juce::String ("source/b") + tool.extension);
        makeOdd (odd);
        const auto last = folder.writeBytes (juce::String ("source/c") + tool.extension, tool.goodFile());
        folder.file ("dest").createDirectory();

        RecordingReport report;
        auto worker = tool.make (makeJob (folder, juce::String ("*") + tool.extension), report);
        ASSERT_TRUE (run (*worker, odd)) << "the run waits on the odd file";

        EXPECT_EQ (report.outcome.converted, 1);
        EXPECT_EQ (report.outcome.stoppedAt, odd);
        EXPECT_EQ (report.outcome.stopReason, tool.stopReason);
        EXPECT_EQ (report.outcome.filesLeft, 1);
        EXPECT_EQ (loadBytes (last), tool.goodFile()) << "the file after it is untouched";
        EXPECT_TRUE (folder.file ("dest").findChildFiles (juce::File::findFiles, true, "c.*").isEmpty());
    }
}
} // namespace oddsources
