#pragma once

#include "ir/core/IRConditioner.h"
#include "ir/core/LumaspanConverter.h"
#include "tools/batch/BatchWorker.h"

#include <vector>

/** Exports the samples of every .ir file of a job as plain-text lists: the
    full buffer (".irdat") and the unit's length (".dat", or ".udat" in the
    Lumaspan form). The run ends at a file it cannot read; a list it cannot
    write is reported with a box and the file is not counted. */
class IR2RawDataThread : public BatchWorker
{
public:
    IR2RawDataThread (BatchJob job, BatchReport& report);
    ~IR2RawDataThread() override;

    /** Reads an .ir file's 8192 samples into samples, the rest zero. */
    static bool readIrSamples (const juce::File& file, double* samples);

    /** Writes count values as "%e" followed by ",\n" each, whatever the
        locale, replacing the file whole. */
    bool writeValueList (const juce::File& file, const double* data, int count);

    /** Values of a ".dat" or ".udat" list: the block's 2040 and padding. */
    static constexpr int deviceListLength = 2048;

private:
    FileResult convertFile (int index, const juce::File& file) override;
    bool writeList (const juce::File& file, const juce::String& extension, const double* data, int count);

    IRConditioner conditioner;
    LumaspanConverter converter;
    std::vector<double> samples, work, values;
    std::vector<char> text;
};
