#pragma once

#include "tools/batch/BatchWorker.h"

#include <vector>

/** Inverts the polarity of every .ir file of a job, keeping its name and
    minimum-phase flag, into the same place below the destination. The run
    ends at a file it cannot read; a failed write is reported with a box. */
class IRPhaseInvertThread : public BatchWorker
{
public:
    IRPhaseInvertThread (BatchJob job, BatchReport& report);
    ~IRPhaseInvertThread() override;

    /** The file's 8192 samples, IR name and minimum-phase flag. */
    static bool readIrFile (const juce::File& file, double* samples, juce::String& irName, bool& minPhaseFlag);

private:
    FileResult convertFile (int index, const juce::File& file) override;
    std::vector<OutputPlace> getOutputPlaces (const juce::File& source) const override { return { { source.getFileExtension(), {} } }; }

    std::vector<double> samples;
    std::vector<float> floatSamples; // as the file stores them
    juce::String irName;
    bool minPhaseFlag = false;
};
