#pragma once

#include "ir/core/IRConditioner.h"
#include "tools/batch/BatchWorker.h"

#include <vector>

/** Turns raw IR dumps saved from a unit (.syx) into the program's .ir files,
    mirroring the source tree below the destination. The run ends at the first
    file that is not a good dump or cannot be written. */
class RawSyx2IRThread : public BatchWorker
{
public:
    RawSyx2IRThread (BatchJob job, BatchReport& report);
    ~RawSyx2IRThread() override;

    /** The most sample words a dump may carry; a dump announcing more is refused. */
    static constexpr int maxWords = IRGeometry::bufferLength;

private:
    FileResult convertFile (int index, const juce::File& file) override;
    std::vector<OutputPlace> getOutputPlaces (const juce::File&) const override { return { { ".ir", {} } }; }

    IRConditioner conditioner;
    std::vector<juce::uint32> words;
    std::vector<float> floatSamples;
    std::vector<double> doubleSamples;
};
