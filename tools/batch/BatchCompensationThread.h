#pragma once

#include "ir/core/IRBatchLoader.h"
#include "ir/core/ReferenceCompensator.h"
#include "tools/batch/BatchWorker.h"
#include "tools/batch/DeviceImageMaker.h"

#include <vector>

/** Removes a reference IR's colour from every IR of a job: each channel is
    divided by the reference's spectrum, normalised and written as a device
    .syx image for model 7 (names ending "_c"), with an .ir beside it when
    the application's format is Lumaspan. Failures go to the
    "Tavrin-Ref-IR-Batch-Errors" log. Counts channels. */
class BatchCompensationThread : public BatchWorker
{
public:
    BatchCompensationThread (BatchJob job, BatchReport& report);
    ~BatchCompensationThread() override;

    static constexpr const char* logName = "Tavrin-Ref-IR-Batch-Errors";

private:
    juce::StringArray getOutputSubFolders() const override { return { "SYX", "IR" }; }
    std::vector<OutputPlace> getOutputPlaces (const juce::File& source) const override;
    bool prepareRun() override;
    FileResult convertFile (int index, const juce::File& file) override;
    bool convertChannel (const IRRecord& record, int channel, const juce::File& file);

    IRBatchLoader loader;
    IRRecord record;
    ReferenceCompensator compensator;
    DeviceImageMaker maker;
    std::vector<double> refSamples, refReal, refImag;
};
