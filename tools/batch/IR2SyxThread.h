#pragma once

#include "ir/core/IRBatchLoader.h"
#include "tools/batch/BatchWorker.h"

/** Converts every .ir file of a job into a device .syx image for the unit the
    job names, through the loader's own export step. Failures are only missing
    from the count; the bar moves past every file. */
class IR2SyxThread : public BatchWorker
{
public:
    IR2SyxThread (BatchJob job, BatchReport& report);
    ~IR2SyxThread() override;

private:
    juce::StringArray getOutputSubFolders() const override;
    std::vector<OutputPlace> getOutputPlaces (const juce::File&) const override { return { { ".syx", getOutputSubFolders()[0] } }; }
    bool prepareRun() override;
    FileResult convertFile (int index, const juce::File& file) override;

    IRBatchLoader loader;
    IRRecord record;
    juce::MemoryBlock block, image;
};
