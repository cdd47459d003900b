#pragma once

#include "ir/core/IRBatchLoader.h"
#include "tools/batch/BatchWorker.h"
#include "tools/batch/DeviceImageMaker.h"

/** Converts every WAV IR of a job into device .syx files for model 7, one per
    channel, under the destination's "SYX" folder; failures go to the
    "Tavrin-Wav2Syx-Batch-Errors" log. Counts channels. */
class Wav2SyxThread : public BatchWorker
{
public:
    Wav2SyxThread (BatchJob job, BatchReport& report);
    ~Wav2SyxThread() override;

    static constexpr const char* logName = "Tavrin-Wav2Syx-Batch-Errors";

private:
    juce::StringArray getOutputSubFolders() const override { return { "SYX" }; }
    // A WAV's channels are known once it is read: every name it may give.
    std::vector<OutputPlace> getOutputPlaces (const juce::File&) const override { return { { ".syx", "SYX" }, { "_L.syx", "SYX" }, { "_R.syx", "SYX" } }; }
    bool prepareRun() override;
    FileResult convertFile (int index, const juce::File& file) override;
    bool convertChannel (const IRRecord& record, int channel, const juce::File& file);

    IRBatchLoader loader;
    IRRecord record;
    DeviceImageMaker maker;
};
