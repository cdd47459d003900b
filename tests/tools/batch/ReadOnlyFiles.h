#pragma once

#include "BatchTestSupport.h"

#include "ir/core/IrFile.h"
#include "tools/batch/CopyFilenameToIRNameThread.h"
#include "tools/batch/IRPhaseInvertThread.h"

// The tools that rewrite IRs in place, and the IR files they meet.
namespace readonlyfiles
{
inline juce::MemoryBlock irImage (const char* name)
{
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    return makeIrFileImage (name, samples.data(), false);
}

struct Tool
{
    const char* name;
    std::unique_ptr<BatchWorker> (*make) (BatchJob, BatchReport&);
};

inline const Tool tools[] = {
    { "copy file name", makeBatchWorker<CopyFilenameToIRNameThread> },
    { "phase invert in place", makeBatchWorker<IRPhaseInvertThread> },
};

// Runs the tool over every IR below the folder's source, in place.
inline void runInPlace (const Tool& tool, const TestFolder& folder, RecordingReport& report)
{
    auto job = makeJob (folder, "*.ir");
    job.destFolder = job.sourceFolder;
    auto worker = tool.make (job, report);
    runToEnd (*worker);
}
} // namespace readonlyfiles
